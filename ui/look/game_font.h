#pragma once

// The game's UI font, in a header of its own so that the catalogue checker
// measures text in it with Qt Gui alone, linking no widgets.

#include <QFont>
#include <QString>

namespace vostal::ui {

// Set in pixels so that captions that fit at 96 DPI fit on any screen; the
// layouts were sized for an 11-pixel sans face. A narrow sans face (Arial
// metrics) keeps the long list rows inside their boxes.
inline QFont uiFont(int pixelSize = 11)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace vostal::ui
