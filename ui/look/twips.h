#pragma once

#include <QRect>
#include <QSize>

namespace vostal::ui {

// Layouts are written in twips. A constant 15 twips per device-independent
// pixel (96 DPI) keeps them exact; Qt's device pixel ratio scales the rest, so
// the screen's logical DPI must not be applied a second time here.
inline constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

constexpr int pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

inline QSize twipsSize(int width, int height)
{
    return {twipsToPixels(width), twipsToPixels(height)};
}

// A row of a window's layout table: a control's place as the layout gives it.
struct TwipsPlace {
    int left;
    int top;
    int width;
    int height;
    QRect pixels() const { return twipsRect(left, top, width, height); }
};

} // namespace vostal::ui
