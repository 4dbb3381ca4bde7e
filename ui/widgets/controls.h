#pragma once

// ui/widgets/: the game's own controls: buttons, labels that work as buttons, lists, the menu bar, the tab strip.

#include "ui/look/twips.h"

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

class QListWidget;

namespace vostal::ui {

// A list box as the game's windows draw it, at its place in the layout: one
// row selected at most, rows of one height, never scrolled sideways. A screen
// reader hears the row the keyboard stands on as the list is entered, and on a
// key that moves nowhere.
QListWidget* makeList(QWidget* parent, const QString& name, const TwipsPlace& place);

// A button that shows its back colour, which handlers read and write.
class GraphicalButton : public QPushButton {
    Q_OBJECT

public:
    GraphicalButton(const QString& caption, QWidget* parent);
    QColor backColor() const;
    void setBackColor(const QColor& color);
};

// A label that works as a button. It looks like a flat label (its back colour,
// its text or picture, an optional flat border) and takes a click from any mouse
// button, as a label does; the keyboard reaches it and Space presses it, and a
// screen reader hears a button, or a check box when it is made checkable. Its
// checked state is its owner's to set: a click never flips it by itself. The
// focus is marked only once the keyboard has been used in its window, so a
// mouse player sees the label exactly as laid out.
class LabelButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit LabelButton(QWidget* parent);
    LabelButton(const QString& text, QWidget* parent);

    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    // A flat one-pixel border in the window-frame colour, whatever the text's colour.
    void setFlatBorder(bool on);
    // Drawn over the whole button, in place of a text.
    QPixmap pixmap() const { return pixmap_; }
    void setPixmap(const QPixmap& pixmap);

    // Whether the focus mark is drawn: focused, in a window the keyboard has been used in.
    bool showsFocus() const;

    // The owner's way to check or uncheck it. A change from elsewhere (a screen
    // reader's "toggle") is taken back and made a click, so the owner's rule decides.
    void setCheckedState(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void nextCheckState() override;

private:
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    QPixmap pixmap_;
    bool pressed_ = false;
    bool flatBorder_ = false;
    bool settingChecked_ = false;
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
