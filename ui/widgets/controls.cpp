#include "ui/widgets/controls.h"

#include "ui/reader/reader.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace vostal::ui {

namespace {

// A list as a screen reader meets it. Qt tells a reader of the row it makes
// current on entering a list before it tells of the list, so the reader stays
// on the list and names no row; and a key that moves nowhere (Down in a list
// of one row) tells nothing. Here the row is told once the list has been, and
// again on such a key. Entering by Tab always makes a row current (the first,
// unselected, as Qt does on a list's first entry): without one, the first Down
// would go to the first row, which the player hears only then. A row selected
// after such a key is told where the reader then stands.
class ReaderList final : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        const bool byTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        if (byTab && !currentIndex().isValid() && count() > 0)
            selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
        QListWidget::focusInEvent(event);
        // Qt tells of the list itself once this returns.
        if (event->reason() != Qt::MouseFocusReason)
            QMetaObject::invokeMethod(this, [this] { tellCurrentRow(this); }, Qt::QueuedConnection);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const QModelIndex before = currentIndex();
        QListWidget::keyPressEvent(event);
        if (movesInList(event->key()) && before.isValid() && currentIndex() == before)
            retellFocus();
    }

    // After such a key the reader stands on a copy of the row, which hears
    // nothing of the row's own selection: Space taking the row is told to it.
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        QListWidget::selectionChanged(selected, deselected);
        tellRowSelection(this);
    }

private:
    static bool movesInList(int key)
    {
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: return true;
        default: return false;
        }
    }
};

} // namespace

QListWidget* makeList(QWidget* parent, const QString& name, const TwipsPlace& place)
{
    auto* list = new ReaderList(parent);
    list->setObjectName(name);
    list->setGeometry(place.pixels());
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    return list;
}

GraphicalButton::GraphicalButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

QColor GraphicalButton::backColor() const
{
    return palette().color(QPalette::Button);
}

void GraphicalButton::setBackColor(const QColor& color)
{
    QPalette shade = palette();
    shade.setColor(QPalette::Button, color);
    setPalette(shade);
}

LabelButton::LabelButton(QWidget* parent) : LabelButton(QString(), parent) {}

LabelButton::LabelButton(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    setText(text);
    // Coloured as a label is, so that a label's back and fore colours apply.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (settingChecked_)
            return;
        setCheckedState(!checked);
        click();
    });
}

void LabelButton::setCheckedState(bool checked)
{
    settingChecked_ = true;
    setChecked(checked);
    settingChecked_ = false;
}

void LabelButton::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void LabelButton::setFlatBorder(bool on)
{
    flatBorder_ = on;
    // The text keeps clear of the border line.
    setContentsMargins(on ? QMargins(1, 1, 1, 1) : QMargins());
    update();
}

void LabelButton::setPixmap(const QPixmap& pixmap)
{
    pixmap_ = pixmap;
    update();
}

bool LabelButton::showsFocus() const
{
    return hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

// Drawn as a label draws its text, so the ticket's numbers and captions keep
// their pixels; the focus mark comes on top.
void LabelButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!pixmap_.isNull()) {
        painter.drawPixmap(contentsRect(), pixmap_);
    } else {
        QStyleOption option;
        option.initFrom(this);
        const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment_)) | Qt::TextForceLeftToRight;
        style()->drawItemText(&painter, contentsRect(), flags, option.palette, isEnabled(), text(), foregroundRole());
    }
    if (flatBorder_) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (showsFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = flatBorder_ ? rect().adjusted(1, 1, -1, -1) : rect();
        focus.backgroundColor = palette().color(backgroundRole());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

// Any mouse button clicks, as on a label; the base class would take the left one only.
void LabelButton::mousePressEvent(QMouseEvent* event)
{
    pressed_ = true;
    event->accept();
}

void LabelButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = pressed_;
    pressed_ = false;
    event->accept();
    if (wasPressed && rect().contains(event->position().toPoint()))
        click();
}

// Movements pass on to the parent, as they do over a label.
void LabelButton::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

void LabelButton::keyPressEvent(QKeyEvent* event)
{
    // Once the player uses the keyboard here, they need to see where the focus is.
    if (!window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        update();
    }
    QAbstractButton::keyPressEvent(event);
}

void LabelButton::nextCheckState() {}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit mouseDown(event->globalPosition().toPoint());
}

void WindowSurface::setBackgroundTile(const QPixmap& tile)
{
    tile_ = tile;
    update();
}

// Tiled at paint time: a window-sized picture drawn once would cost more to make
// and to keep than the tile's few copies cost at each paint.
void WindowSurface::paintEvent(QPaintEvent* event)
{
    if (tile_.isNull())
        return;
    QPainter painter(this);
    painter.drawTiledPixmap(event->rect(), tile_, event->rect().topLeft());
}

// Presses on a control that ignores them (a frame, say) travel up to the surface;
// only one that lands on no control at all counts as a click on the surface.
void WindowSurface::mousePressEvent(QMouseEvent* event)
{
    pressed_ = childAt(event->position().toPoint()) == nullptr;
    event->accept();
}

void WindowSurface::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = pressed_;
    pressed_ = false;
    event->accept();
    if (wasPressed && rect().contains(event->position().toPoint()) && childAt(event->position().toPoint()) == nullptr)
        emit clicked();
}

} // namespace vostal::ui
