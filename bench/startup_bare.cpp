// startup_bare: a bare Qt Widgets program with the main window's widgets (5 group
// boxes, 6 lists of 14 rows, 8 buttons, 16 labels, a picture box, a hidden menu
// bar, a tiled background), Qt's own look, quitting at its first paint.
// Run by bench/startup: startup_bare FD.

#include "first_paint.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

// Loads the tile once in the constructor, so each repaint only draws the stored pixmap across the
// whole widget.
class TiledSurface final : public QWidget {
public:
    explicit TiledSurface(QWidget* parent) : QWidget(parent), tile_(QStringLiteral(":/pictures/tile.png")) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawTiledPixmap(rect(), tile_);
    }

private:
    QPixmap tile_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FirstPaintReport report(argc > 1 ? argv[1] : nullptr);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    // Every widget made with new below has a parent in the chain up to window, so destroying
    // window on the stack frees them all. The window is declared after app and therefore goes
    // first, while app still exists.
    auto* surface = new TiledSurface(&window);
    surface->setFixedSize(640, 512);
    window.setCentralWidget(surface);
    window.menuBar()->addMenu(QStringLiteral("Game"))->addAction(QStringLiteral("Exit"));
    window.menuBar()->addMenu(QStringLiteral("Time"))->addAction(QStringLiteral("Clock"));
    window.menuBar()->setVisible(false);

    auto* picture = new QWidget(surface);
    picture->setGeometry(280, 300, 345, 197);
    picture->setAutoFillBackground(true);

    const QRect frames[] = {
        {16, 8, 249, 225}, {280, 8, 345, 177}, {16, 240, 249, 137}, {16, 384, 249, 113}, {280, 192, 345, 97}};
    QGroupBox* boxes[5];
    for (int i = 0; i < 5; ++i) {
        boxes[i] = new QGroupBox(QStringLiteral("Frame %1").arg(i + 1), surface);
        boxes[i]->setGeometry(frames[i]);
    }
    for (int i = 0; i < 6; ++i) {
        // Two lists go to each of boxes 0, 1 and 3: i = 4 and 5 give i / 2 == 2, which is turned
        // into 3 because box 2 holds buttons.
        auto* list = new QListWidget(boxes[i / 2 == 2 ? 3 : i / 2]);
        list->setGeometry(8 + (i % 2) * 110, 24, 100, 80);
        for (int row = 0; row < 14; ++row)
            list->addItem(QStringLiteral("Row %1").arg(row + 1));
    }
    for (int i = 0; i < 8; ++i) {
        auto* button = new QPushButton(QStringLiteral("Button %1").arg(i + 1), boxes[i < 4 ? 2 : 4]);
        // The % 4 restarts the rows for the second box: button i = 6 is in box 4 at x = 16, y = 24
        // + 1 * 28 = 52.
        button->setGeometry(16 + (i % 2) * 120, 24 + (i % 4 / 2) * 28, 110, 25);
    }
    for (int i = 0; i < 16; ++i) {
        auto* label = new QLabel(QStringLiteral("Label %1").arg(i + 1), picture);
        // Four columns by four rows: i = 6 lands at x = 168, y = 48.
        label->setGeometry(8 + (i % 4) * 80, 8 + (i / 4) * 40, 70, 20);
    }

    window.show();
    return QApplication::exec();
}
