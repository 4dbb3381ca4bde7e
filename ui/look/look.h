#pragma once

// ui/look/: how every window looks: font, colours, pictures and twips.

#include "ui/look/game_font.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <cstdint>

class QApplication;
class QWidget;

namespace vostal::ui {

// Colours in the layouts are written &H00BBGGRR& (red in the low byte).
inline QColor bgrColor(uint32_t bgr)
{
    return QColor::fromRgb(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                           static_cast<int>((bgr >> 16) & 0xFF));
}

// The two system colours the windows use: window text and grey (disabled) text.
QColor windowTextColor();
QColor greyTextColor();

// "Lucida Console" where the system has it, otherwise the system's monospace face.
QFont consoleFont(int pixelSize);

// One look on every desktop: Qt's classic Windows style paints the flat back
// colours the layouts give buttons, with the era's system colours, and the UI
// font applies everywhere.
void applyGameLook(QApplication& app);

// A picture of the game at its own size, drawn from its "@2x" twin where the
// screen has the pixels for it (ratio 2): QIcon picks the twin, QPixmap(path)
// never does, and a picture scaled up by Qt is blurred. Each picture is decoded
// once for each density and shared afterwards (QPixmapCache).
QPixmap gamePicture(const QString& path, qreal devicePixelRatio);

// How many pixels wide a caption is in a font (QFontMetrics::horizontalAdvance),
// each caption measured once for each font while the game runs: the shop is
// built anew at each opening, and shaping its two dozen fixed captions again
// was a twentieth of the opening. Fonts are set in pixels, so a width holds on
// any screen.
int captionWidth(const QFont& font, const QString& caption);

// Fills the widget's background with the colour (frames, lists, labels).
void setBackColor(QWidget* widget, const QColor& color);
void setForeColor(QWidget* widget, const QColor& color);

} // namespace vostal::ui
