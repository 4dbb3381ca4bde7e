#include "controls.h"

#include <QMouseEvent>
#include <QPainter>

namespace vostal::ui {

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

void ClickableLabel::setFlatBorder(bool on)
{
    flatBorder_ = on;
    // The text keeps clear of the border line.
    setContentsMargins(on ? QMargins(1, 1, 1, 1) : QMargins());
    update();
}

void ClickableLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!flatBorder_)
        return;
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = true;
    event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = pressed_;
    pressed_ = false;
    event->accept();
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}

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
