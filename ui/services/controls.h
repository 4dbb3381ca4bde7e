#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace vostal::ui {

// A button that shows its back colour, which handlers read and write.
class GraphicalButton : public QPushButton {
    Q_OBJECT

public:
    GraphicalButton(const QString& caption, QWidget* parent);
    QColor backColor() const;
    void setBackColor(const QColor& color);
};

// A label that reports a click: a press and a release over it with any button.
class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // A flat one-pixel border in the window-frame colour, whatever the text's colour.
    void setFlatBorder(bool on);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pressed_ = false;
    bool flatBorder_ = false;
};

// A plain picture box that reports every mouse button press, with its place on screen.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

signals:
    void mouseDown(const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// A window's own surface: paints its background, a tile repeated from the top
// left corner, and reports clicks that land on the surface itself, not on one of
// its controls.
class WindowSurface : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    void setBackgroundTile(const QPixmap& tile);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap tile_;
    bool pressed_ = false;
};

} // namespace vostal::ui
