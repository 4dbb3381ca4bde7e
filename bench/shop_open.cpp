// How long the shop takes to open and close, against a bare dialog holding the
// same number and kinds of widgets: what the shop's own work (layout tables,
// restock, refresh, the tab strip) adds to what Qt needs anyway.
//
//   build/bench/shop_open [rounds [runs]]   (default 200 rounds, 5 runs; offscreen
//                                            unless a display is set)
//
// An opening counts from construction to the first complete paint; a closing is
// the close and the destruction. Rounds alternate between the two dialogs. The
// ratio of one run moves with the machine's load (by some 0.03 between an idle
// machine and one busy with other builds), so the program makes several runs in
// a row and judges by the median of their ratios, printing each run's so the
// spread shows.

#include "bench_game.h"
#include "ui/platform/system_random.h"
#include "ui/shop/frmUpgrade.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// What the shop holds, kind by kind: 13 pages and the tab strip's own widget,
// 53 buttons (the 13 tab headers among them), 21 lists, 21 labels, 8 one-line
// and 2 multi-line text boxes, one frame and one timer.
std::unique_ptr<QDialog> bareDialog(QWidget* parent)
{
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setFixedSize(402, 299);
    auto* strip = new QWidget(dialog.get());
    strip->setGeometry(8, 8, 385, 281);
    for (int i = 0; i < 13; ++i) {
        auto* header = new QPushButton(QStringLiteral("Вкладка %1").arg(i + 1), strip);
        header->setGeometry((i % 6) * 64, (i / 6) * 21, 64, 21);
    }
    std::vector<QWidget*> pages;
    for (int i = 0; i < 13; ++i) {
        auto* page = new QWidget(dialog.get());
        page->setGeometry(16, 72, 369, 209);
        page->setVisible(i == 0);
        pages.push_back(page);
    }
    const auto list = [](QWidget* page, int rows, QRect place) {
        auto* box = new QListWidget(page);
        box->setGeometry(place);
        for (int r = 0; r < rows; ++r)
            box->addItem(QStringLiteral("Строка списка %1").arg(r));
    };
    for (int k = 0; k < 8; ++k) {
        QWidget* page = pages[std::size_t(k)];
        new QLabel(QStringLiteral("Доступные в продаже"), page);
        new QLabel(QStringLiteral("Ваши мониторы"), page);
        list(page, k < 4 ? 4 : 0, QRect(8, 16, 169, 108));
        list(page, 0, QRect(192, 16, 169, 108));
        (new QLineEdit(page))->setGeometry(8, 136, 353, 19);
        (new QPushButton(QStringLiteral("Купить за $0"), page))->setGeometry(8, 168, 121, 25);
        (new QPushButton(QStringLiteral("Продать за $0"), page))->setGeometry(240, 168, 121, 25);
    }
    QWidget* casePage = pages[8];
    auto* frame = new QGroupBox(QStringLiteral("Контроллер SCSI"), casePage);
    frame->setGeometry(8, 80, 353, 121);
    new QPushButton(QStringLiteral("Купить Mylex AcceleRAID за $350"), frame);
    for (int i = 0; i < 3; ++i)
        new QLabel(QStringLiteral("У вас нет контроллера SCSI"), frame);
    for (int i = 0; i < 7; ++i)
        new QPushButton(QStringLiteral("Купить корпус AT за $18"), casePage);
    list(casePage, 2, QRect(232, 8, 129, 56));
    for (QWidget* page : {pages[9], pages[10]}) {
        new QLabel(QStringLiteral("Сейчас у вас нет материнской платы"), page);
        list(page, 17, QRect(8, 16, 153, 147));
        new QPushButton(QStringLiteral("Купить за $0"), page);
        new QPlainTextEdit(page);
    }
    for (QWidget* page : {pages[11], pages[12]}) {
        for (int i = 0; i < 7; ++i)
            new QPushButton(QStringLiteral("Купить мышь Key Mouse за $3"), page);
        list(page, 0, QRect(160, 80, 201, 121));
    }
    auto* timer = new QTimer(dialog.get());
    timer->start(5000);
    return dialog;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Milliseconds to build, show and paint a dialog, then to close and destroy it.
template <typename Make>
std::pair<double, double> openAndClose(Make make)
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QDialog> dialog = make();
    dialog->show();
    dialog->grab(); // the first complete paint
    const double opened = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    dialog->close();
    dialog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return {opened, static_cast<double>(clock.nsecsElapsed()) / 1e6};
}

} // namespace

int main(int argc, char* argv[])
{
    vostal::bench::preferOffscreen();
    QApplication app(argc, argv);
    vostal::ui::setUpApplication(app);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    vostal::ui::SystemRandom random;
    vostal::bench::BenchGame game(random);
    if (!game.start())
        return 1;
    game.window->show();

    const auto shop = [&] {
        return std::make_unique<vostal::ui::frmUpgrade>(game.catalogue, game.play, game.services(), *game.window);
    };
    const auto bare = [&] { return bareDialog(game.window.get()); };
    // One of each first, so fonts and styles are loaded before anything counts.
    openAndClose(shop);
    openAndClose(bare);

    struct Run {
        double shopOpen, bareOpen, shopClose, bareClose;
        double ratio() const { return shopOpen / bareOpen; }
    };
    const auto run = [&] {
        std::vector<double> shopOpen, shopClose, bareOpen, bareClose;
        for (int i = 0; i < rounds; ++i) {
            const auto [so, sc] = openAndClose(shop);
            const auto [bo, bc] = openAndClose(bare);
            shopOpen.push_back(so);
            shopClose.push_back(sc);
            bareOpen.push_back(bo);
            bareClose.push_back(bc);
        }
        return Run{median(shopOpen), median(bareOpen), median(shopClose), median(bareClose)};
    };

    std::printf("%d runs of %d rounds each, alternating\n", runs, rounds);
    std::printf("open (construct to first paint), median of each run:\n");
    std::vector<Run> done;
    for (int r = 0; r < runs; ++r) {
        done.push_back(run());
        const Run& last = done.back();
        std::printf("  run %d: shop %.2f ms, bare dialog %.2f ms, ratio %.3f\n", r + 1, last.shopOpen, last.bareOpen,
                    last.ratio());
    }
    const auto over = [&done](auto field) {
        std::vector<double> values;
        for (const Run& r : done)
            values.push_back(field(r));
        return median(values);
    };
    const double ratio = over([](const Run& r) { return r.ratio(); });
    const auto [low, high] = std::minmax_element(done.begin(), done.end(),
                                                 [](const Run& a, const Run& b) { return a.ratio() < b.ratio(); });
    const double shopMs = over([](const Run& r) { return r.shopOpen; });
    const double bareMs = over([](const Run& r) { return r.bareOpen; });
    std::printf("open, median of the runs: shop %.2f ms, bare dialog %.2f ms; ratio %.3f (runs %.3f to %.3f)\n",
                shopMs, bareMs, ratio, low->ratio(), high->ratio());
    std::printf("close and destroy, median of the runs: shop %.2f ms, bare dialog %.2f ms\n",
                over([](const Run& r) { return r.shopClose; }), over([](const Run& r) { return r.bareClose; }));
    std::printf("targets: median ratio at most 1.10, shop under 20 ms: %s\n",
                ratio <= 1.10 && shopMs < 20.0 ? "met" : "NOT met");
    return 0;
}
