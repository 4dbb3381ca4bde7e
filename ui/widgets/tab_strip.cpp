#include "ui/widgets/tab_strip.h"

#include "ui/look/look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace vostal::ui {

namespace {

// Room beside a caption inside its header.
constexpr int kCaptionPadding = 12;
// The selected header stands this much taller, joined to the panel below.
constexpr int kSelectedLift = 2;

// Bevels are drawn in device pixels, one pixel a line at any scale, as the
// style draws the edges of buttons and lists; places are given in the widget's
// own pixels. A painter scaled to device pixels for as long as this lives.
class DevicePixels {
public:
    // The ratio is the one of the surface painted on, the window's backing
    // store or a picture the widget is rendered into.
    explicit DevicePixels(QPainter& painter)
        : painter_(painter), ratio_(painter.paintEngine()->paintDevice()->devicePixelRatioF())
    {
        painter_.save();
        painter_.scale(1 / ratio_, 1 / ratio_);
    }
    ~DevicePixels() { painter_.restore(); }
    DevicePixels(const DevicePixels&) = delete;
    DevicePixels& operator=(const DevicePixels&) = delete;

    // The device pixels a rectangle of widget pixels covers.
    QRect covered(const QRect& r) const
    {
        const int left = qRound(r.left() * ratio_), top = qRound(r.top() * ratio_);
        return {left, top, qRound((r.left() + r.width()) * ratio_) - left,
                qRound((r.top() + r.height()) * ratio_) - top};
    }
    void line(const QColor& colour, int x1, int y1, int x2, int y2)
    {
        painter_.setPen(QPen(colour, 1));
        painter_.drawLine(x1, y1, x2, y2);
    }

private:
    QPainter& painter_;
    qreal ratio_;
};

} // namespace

// One header: a classic tab, bevelled on three sides, open towards the panel
// when selected, its caption bold then so the choice reads at a glance. It takes
// no focus itself: the strip holds it and marks the selected header.
class TabHeader final : public QAbstractButton {
    Q_OBJECT

public:
    TabHeader(const QString& caption, QWidget* parent) : QAbstractButton(parent)
    {
        setText(caption);
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(caption);
    }

    // Wide enough for the caption in bold, as it reads when selected; `bold`
    // is the header's font made bold.
    int naturalWidth(const QFont& bold) const { return captionWidth(bold, text()) + kCaptionPadding; }

    bool hasFocusMark() const { return isChecked() && parentWidget()->hasFocus(); }

protected:
    // Checked means selected; only the strip changes it, so a click on the
    // selected tab leaves it selected.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QPalette& pal = palette();
        const bool on = isChecked();
        // An unselected header sits a little lower than the selected one.
        QRect face = rect();
        if (!on)
            face.setTop(face.top() + kSelectedLift);
        p.fillRect(face, pal.color(QPalette::Button));
        {
            DevicePixels device(p);
            const QRect d = device.covered(face);
            const int l = d.left(), r = d.right(), t = d.top(), b = d.bottom();
            device.line(pal.color(QPalette::Light), l, b, l, t + 2);
            device.line(pal.color(QPalette::Light), l + 1, t + 1, l + 1, t + 1);
            device.line(pal.color(QPalette::Light), l + 2, t, r - 2, t);
            device.line(pal.color(QPalette::Shadow), r - 1, t + 1, r - 1, t + 1);
            device.line(pal.color(QPalette::Shadow), r, t + 2, r, b);
            device.line(pal.color(QPalette::Dark), r - 1, t + 2, r - 1, b);
            // The panel's lit edge runs under an unselected header.
            if (!on)
                device.line(pal.color(QPalette::Light), l, b, r, b);
        }

        QFont captionFont = font();
        captionFont.setBold(on);
        p.setFont(captionFont);
        p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        const QRect captionRect = face.adjusted(2, 1, -2, 0);
        p.drawText(captionRect, Qt::AlignCenter | Qt::TextSingleLine, text());
        if (hasFocusMark()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = captionRect.adjusted(1, 1, -1, -1);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }
};

namespace {

// The strip as a tab bar shows itself to assistive tools: a page tab list...
class TabStripAccessible final : public QAccessibleWidget {
public:
    explicit TabStripAccessible(QWidget* strip) : QAccessibleWidget(strip, QAccessible::PageTabList) {}

    // The focus stands on the selected tab, as on a tab bar's.
    QAccessibleInterface* focusChild() const override
    {
        const auto* strip = static_cast<TabStrip*>(widget());
        if (!strip->hasFocus())
            return nullptr;
        return QAccessible::queryAccessibleInterface(strip->header(strip->selectedTab()));
    }
};

// ... of page tabs, the selected one marked selected; pressing one selects it.
class TabHeaderAccessible final : public QAccessibleWidget {
public:
    explicit TabHeaderAccessible(QWidget* header) : QAccessibleWidget(header, QAccessible::PageTab) {}

    QAccessible::State state() const override
    {
        const auto* header = static_cast<TabHeader*>(widget());
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = false;
        s.checked = false;
        s.selectable = true;
        s.selected = header->isChecked();
        s.focusable = true;
        s.focused = header->hasFocusMark();
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<TabHeader*>(widget())->click();
    }
};

QAccessibleInterface* tabStripAccessibility(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String(TabStrip::staticMetaObject.className()))
        return new TabStripAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String(TabHeader::staticMetaObject.className()))
        return new TabHeaderAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

void reportSelected(QAbstractButton* header)
{
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(header, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

TabStrip::TabStrip(const QStringList& captions, int bandHeight, QWidget* parent)
    : QWidget(parent), bandHeight_(bandHeight)
{
    static const bool accessible = (QAccessible::installFactory(tabStripAccessibility), true);
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::StrongFocus);

    for (const QString& caption : captions) {
        auto* header = new TabHeader(caption, this);
        const int tab = static_cast<int>(headers_.size()) + 1;
        header->setObjectName(QLatin1String("tab(") + QString::number(tab) + QLatin1Char(')'));
        connect(header, &QAbstractButton::pressed, this, [this, tab] { choose(tab); });
        headers_ << header;
    }
    setSelectedTab(1);

    // Anywhere in the window, as the era's property sheets did. One key each:
    // X11 sends Ctrl+Shift+Tab as Backtab with Shift and Control, which the
    // shortcut map also tries as Ctrl+Shift+Tab; a second shortcut for
    // Ctrl+Backtab would match the same press and the two would cancel as
    // ambiguous.
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    next->setContext(Qt::WindowShortcut);
    connect(next, &QShortcut::activated, this, &TabStrip::chooseNext);
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
    previous->setContext(Qt::WindowShortcut);
    connect(previous, &QShortcut::activated, this, &TabStrip::choosePrevious);
}

void TabStrip::setSelectedTab(int tab)
{
    if (tab < 1 || tab > tabCount())
        return;
    const int was = selected_;
    selected_ = tab;
    for (int i = 0; i < tabCount(); ++i)
        headers_[i]->setChecked(i + 1 == tab);
    if (was != tab) {
        reportSelected(headers_[was - 1]);
        reportSelected(headers_[tab - 1]);
    }
}

QRect TabStrip::headerRect(int tab) const
{
    if (tab < 1 || tab > tabCount())
        return {};
    return headers_[tab - 1]->geometry();
}

QAbstractButton* TabStrip::header(int tab) const
{
    if (tab < 1 || tab > tabCount())
        return nullptr;
    return headers_[tab - 1];
}

void TabStrip::choose(int tab)
{
    const bool changed = tab != selected_;
    setSelectedTab(tab);
    announceFocus();
    if (changed)
        emit clicked(tab);
}

void TabStrip::chooseNext()
{
    choose(selected_ % tabCount() + 1);
}

void TabStrip::choosePrevious()
{
    choose((selected_ + tabCount() - 2) % tabCount() + 1);
}

// A screen reader follows the focus mark from tab to tab.
void TabStrip::announceFocus()
{
    if (!hasFocus())
        return;
    QAccessibleEvent event(headers_[selected_ - 1], QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void TabStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutHeaders();
}

// Fills rows in tab order, each as far as it goes, then stretches every row to
// the strip's width; the rows share the band's height. Each caption is measured
// once (captionWidth): shaping the thirteen bold captions again was most of the
// layout's work at each opening of the shop.
void TabStrip::layOutHeaders()
{
    const int width = this->width();
    if (headers_.isEmpty())
        return;
    // The headers share one font, the strip's unless a style gives buttons their own.
    QFont bold = headers_.first()->font();
    bold.setBold(true);
    struct Placed {
        QAbstractButton* header;
        int natural;
    };
    QList<QList<Placed>> rows{{}};
    int used = 0;
    for (QAbstractButton* header : headers_) {
        const int natural = static_cast<TabHeader*>(header)->naturalWidth(bold);
        if (!rows.last().isEmpty() && used + natural > width) {
            rows.append(QList<Placed>());
            used = 0;
        }
        rows.last().append({header, natural});
        used += natural;
    }
    const int rowHeight = bandHeight_ / static_cast<int>(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        int natural = 0;
        for (const Placed& placed : rows[r])
            natural += placed.natural;
        const int spare = width - natural;
        int x = 0;
        for (int i = 0; i < rows[r].size(); ++i) {
            const Placed& placed = rows[r][i];
            // Share the spare width out evenly; the last header takes the rest.
            const int share =
                i + 1 == rows[r].size() ? width - x - placed.natural : spare / static_cast<int>(rows[r].size());
            const int w = placed.natural + share;
            placed.header->setGeometry(x, r * rowHeight, w, rowHeight);
            x += w;
        }
    }
}

void TabStrip::paintEvent(QPaintEvent*)
{
    // The raised panel the pages lie on, below the headers; its lit top edge is
    // the last device row of the band, where the unselected headers draw theirs.
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(QRect(0, bandHeight_ - 1, width(), height() - bandHeight_ + 1), pal.color(QPalette::Button));
    DevicePixels device(p);
    const QRect whole = device.covered(rect());
    const int l = whole.left(), r = whole.right(), b = whole.bottom();
    const int t = device.covered(QRect(0, 0, 1, bandHeight_)).bottom();
    device.line(pal.color(QPalette::Light), l, t, r, t);
    device.line(pal.color(QPalette::Light), l, t, l, b);
    device.line(pal.color(QPalette::Shadow), l, b, r, b);
    device.line(pal.color(QPalette::Shadow), r, t, r, b);
    device.line(pal.color(QPalette::Dark), l + 1, b - 1, r - 1, b - 1);
    device.line(pal.color(QPalette::Dark), r - 1, t + 1, r - 1, b - 1);
}

void TabStrip::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down: chooseNext(); return;
        case Qt::Key_Left:
        case Qt::Key_Up: choosePrevious(); return;
        default: break;
        }
    }
    QWidget::keyPressEvent(event);
}

void TabStrip::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    headers_[selected_ - 1]->update();
    announceFocus();
}

void TabStrip::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    headers_[selected_ - 1]->update();
}

} // namespace vostal::ui

#include "tab_strip.moc"
