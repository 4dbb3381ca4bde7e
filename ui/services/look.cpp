#include "look.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

namespace vostal::ui {

QColor windowTextColor()
{
    return QApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

QColor greyTextColor()
{
    return QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
}

QFont uiFont(int pixelSize)
{
    // A narrow sans face (Arial metrics) keeps the long list rows inside their boxes.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

QFont consoleFont(int pixelSize)
{
    const QString lucida = QStringLiteral("Lucida Console");
    QFont font = QFontDatabase::hasFamily(lucida) ? QFont(lucida) : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    return font;
}

namespace {

// Fusion with list rows drawn closer to the list's edge: the layouts' lists were
// sized for rows whose text starts a pixel from the border.
class GameStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_FocusFrameHMargin && qobject_cast<const QAbstractItemView*>(widget))
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

void applyGameLook(QApplication& app)
{
    app.setStyle(new GameStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    app.setFont(uiFont());
}

void setBackColor(QWidget* widget, const QColor& color)
{
    // A list paints its rows on the Base colour, every other control on Window;
    // setting only that role keeps the colour from spreading to the children.
    const bool list = qobject_cast<QAbstractScrollArea*>(widget) != nullptr;
    QPalette palette = widget->palette();
    palette.setColor(list ? QPalette::Base : QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(!list);
}

void setForeColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

} // namespace vostal::ui
