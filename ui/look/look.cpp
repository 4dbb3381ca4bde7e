#include "ui/look/look.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QPalette>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

#include <utility>

namespace vostal::ui {

QColor windowTextColor()
{
    return QApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

QColor greyTextColor()
{
    return QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
}

QFont consoleFont(int pixelSize)
{
    const QString lucida = QStringLiteral("Lucida Console");
    // Fontconfig's monospace face, not the platform theme's fixed font: a desktop
    // theme may make that bold or wide, and the clock's digits would overflow.
    QFont font(QFontDatabase::hasFamily(lucida) ? lucida : QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    return font;
}

namespace {

// The system colours of the era's desktop: grey surfaces, black window text,
// #808080 grey text, white edit fields, navy selection.
QPalette classicPalette()
{
    const QColor grey(0xC0, 0xC0, 0xC0);
    QPalette palette(Qt::black, grey);
    palette.setColor(QPalette::Button, grey);
    // The bevels: white and light grey lit edges, grey and black shadowed ones.
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(0xDF, 0xDF, 0xDF));
    palette.setColor(QPalette::Mid, QColor(0xA0, 0xA0, 0xA0));
    palette.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::Light, Qt::white);
    return palette;
}

// The classic Windows look the layouts were drawn for (flat back colours, bevels),
// with list rows drawn closer to the list's edge: the layouts' lists were sized
// for rows whose text starts a pixel from the border.
class GameStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_FocusFrameHMargin && qobject_cast<const QAbstractItemView*>(widget))
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    // "Да" before "Нет", "OK" before "Отмена", on every desktop: the GTK theme
    // would put the answer that goes on last.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonLayout)
            return QDialogButtonBox::WinLayout;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // The message boxes show the game's own icons, with their @2x twins, the same
    // on every desktop (a platform theme would give its icon theme's).
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (icon) {
        case SP_MessageBoxInformation: return QIcon(QStringLiteral(":/pictures/information.png"));
        case SP_MessageBoxQuestion: return QIcon(QStringLiteral(":/pictures/question.png"));
        case SP_MessageBoxCritical: return QIcon(QStringLiteral(":/pictures/critical.png"));
        default: return QProxyStyle::standardIcon(icon, option, widget);
        }
    }
};

} // namespace

void applyGameLook(QApplication& app)
{
    // The layouts are drawn in the game's own font, colours and sizes. A desktop
    // that sets the fonts of every program (qt6ct puts its font in place once the
    // program runs, the GTK theme gives menus and lists fonts of their own) would
    // cut the captions and run the list rows together: the desktop's settings are
    // not taken.
    QGuiApplication::setDesktopSettingsAware(false);
    app.setStyle(new GameStyle(QStyleFactory::create(QStringLiteral("Windows"))));
    app.setPalette(classicPalette());
    app.setFont(uiFont());
}

// Decoded once for each density: the shop, the ticket and the clock window are
// built anew at each opening, and decoding the SCSI card again was a thirtieth
// of the shop's.
QPixmap gamePicture(const QString& path, qreal devicePixelRatio)
{
    const QString key = QStringLiteral("vostal:%1@%2").arg(path).arg(devicePixelRatio);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QIcon(path).pixmap(QImageReader(path).size(), devicePixelRatio);
        QPixmapCache::insert(key, picture);
    }
    return picture;
}

int captionWidth(const QFont& font, const QString& caption)
{
    // Read and written by the window thread only; a width, once measured,
    // never changes.
    static QHash<std::pair<QFont, QString>, int> widths;
    std::pair<QFont, QString> key{font, caption};
    auto width = widths.constFind(key);
    if (width == widths.cend())
        width = widths.insert(key, QFontMetrics(font).horizontalAdvance(caption));
    return *width;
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
