#include "tab_strip.h"

#include <QKeyEvent>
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

// One header: a classic tab, bevelled on three sides, open towards the panel
// when selected, its caption bold then so the choice reads at a glance.
class TabHeader final : public QAbstractButton {
public:
    TabHeader(const QString& caption, QWidget* parent) : QAbstractButton(parent)
    {
        setText(caption);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(caption);
    }

    int naturalWidth() const
    {
        QFont bold = font();
        bold.setBold(true);
        return QFontMetrics(bold).horizontalAdvance(text()) + kCaptionPadding;
    }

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
        p.fillRect(face.adjusted(0, 0, 0, on ? 0 : -1), pal.color(QPalette::Button));

        const int l = face.left(), r = face.right(), t = face.top(), b = face.bottom();
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(l, b, l, t + 2);
        p.drawLine(l + 1, t + 1, l + 1, t + 1);
        p.drawLine(l + 2, t, r - 2, t);
        p.setPen(pal.color(QPalette::Shadow));
        p.drawLine(r - 1, t + 1, r - 1, t + 1);
        p.drawLine(r, t + 2, r, b);
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(r - 1, t + 2, r - 1, b);
        if (!on) {
            // The panel's lit edge runs under an unselected header.
            p.setPen(pal.color(QPalette::Light));
            p.drawLine(rect().left(), rect().bottom(), rect().right(), rect().bottom());
        }

        QFont captionFont = font();
        captionFont.setBold(on);
        p.setFont(captionFont);
        p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        const QRect captionRect = face.adjusted(2, 1, -2, 0);
        p.drawText(captionRect, Qt::AlignCenter | Qt::TextSingleLine, text());
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = captionRect.adjusted(1, 1, -1, -1);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }
};

} // namespace

TabStrip::TabStrip(const QStringList& captions, int bandHeight, QWidget* parent)
    : QWidget(parent), bandHeight_(bandHeight)
{
    for (const QString& caption : captions) {
        auto* header = new TabHeader(caption, this);
        const int tab = static_cast<int>(headers_.size()) + 1;
        header->setObjectName(QStringLiteral("tab(%1)").arg(tab));
        header->installEventFilter(this);
        connect(header, &QAbstractButton::pressed, this, [this, tab] { choose(tab); });
        headers_ << header;
    }
    setSelectedTab(1);

    // Anywhere in the window, as the era's property sheets did.
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    next->setContext(Qt::WindowShortcut);
    connect(next, &QShortcut::activated, this, [this] { choose(selected_ % tabCount() + 1); });
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
    previous->setContext(Qt::WindowShortcut);
    connect(previous, &QShortcut::activated, this, [this] { choose((selected_ + tabCount() - 2) % tabCount() + 1); });
    auto* backtab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Backtab), this);
    backtab->setContext(Qt::WindowShortcut);
    connect(backtab, &QShortcut::activated, previous, &QShortcut::activated);
}

void TabStrip::setSelectedTab(int tab)
{
    if (tab < 1 || tab > tabCount())
        return;
    selected_ = tab;
    for (int i = 0; i < tabCount(); ++i)
        headers_[i]->setChecked(i + 1 == tab);
}

QRect TabStrip::headerRect(int tab) const
{
    if (tab < 1 || tab > tabCount())
        return {};
    return headers_[tab - 1]->geometry();
}

void TabStrip::choose(int tab)
{
    const bool changed = tab != selected_;
    setSelectedTab(tab);
    if (headers_[tab - 1] != focusWidget() && headers_.contains(focusWidget()))
        headers_[tab - 1]->setFocus(Qt::TabFocusReason);
    if (changed)
        emit clicked(tab);
}

void TabStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutHeaders();
}

// Fills rows in tab order, each as far as it goes, then stretches every row to
// the strip's width; the rows share the band's height.
void TabStrip::layOutHeaders()
{
    const int width = this->width();
    QList<QList<QAbstractButton*>> rows{{}};
    int used = 0;
    for (QAbstractButton* header : headers_) {
        const int natural = static_cast<TabHeader*>(header)->naturalWidth();
        if (!rows.last().isEmpty() && used + natural > width) {
            rows.append(QList<QAbstractButton*>());
            used = 0;
        }
        rows.last() << header;
        used += natural;
    }
    const int rowHeight = bandHeight_ / static_cast<int>(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        int natural = 0;
        for (QAbstractButton* header : rows[r])
            natural += static_cast<TabHeader*>(header)->naturalWidth();
        const int spare = width - natural;
        int x = 0;
        for (int i = 0; i < rows[r].size(); ++i) {
            TabHeader* header = static_cast<TabHeader*>(rows[r][i]);
            // Share the spare width out evenly; the last header takes the rest.
            const int share =
                i + 1 == rows[r].size() ? width - x - header->naturalWidth() : spare / static_cast<int>(rows[r].size());
            const int w = header->naturalWidth() + share;
            header->setGeometry(x, r * rowHeight, w, rowHeight);
            x += w;
        }
    }
}

void TabStrip::paintEvent(QPaintEvent*)
{
    // The raised panel the pages lie on, below the headers.
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect panel(0, bandHeight_ - 1, width(), height() - bandHeight_ + 1);
    p.fillRect(panel, pal.color(QPalette::Button));
    const int l = panel.left(), t = panel.top(), r = panel.right(), b = panel.bottom();
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(l, t, r, t);
    p.drawLine(l, t, l, b);
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(l, b, r, b);
    p.drawLine(r, t, r, b);
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(l + 1, b - 1, r - 1, b - 1);
    p.drawLine(r - 1, t + 1, r - 1, b - 1);
}

bool TabStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down) {
                choose(selected_ % tabCount() + 1);
                return true;
            }
            if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up) {
                choose((selected_ + tabCount() - 2) % tabCount() + 1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vostal::ui
