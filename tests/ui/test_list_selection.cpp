// One highlighted row at most in every list of every window, however the
// player clicks: Shift+click and Ctrl+click must never highlight a second row,
// since the shop's buttons trade only one (with two highlighted, "Купить" bought
// the first and the player had meant both).

#include "support/clicks.h"
#include "support/offers.h"
#include "support/rows.h"
#include "support/shop.h"
#include "support/shown.h"
#include "ui/lottery/frmLoto.h"
#include "ui/main/frmClock.h"
#include "ui/main/frmComp.h"
#include "ui/platform/application.h"
#include "ui/widgets/tab_strip.h"
#include "ui/shop/frmUpgrade.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListWidget>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QtTest>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>

using namespace vostal;
using namespace vostal::ui;

namespace {

using test::offerOnly;

// A game whose lists hold rows: goods offered and owned in every category, a
// case, a floppy drive, a keyboard and a mouse on their paths.
struct FullLists : test::ShopOverMainWindow {
    FullLists()
    {
        test::WholeGame& s = game.state;
        offerOnly(s.Monitors, {1, 2, 3});
        offerOnly(s.Processors, {1, 2, 3});
        offerOnly(s.MemoryModules, {1, 2, 3});
        offerOnly(s.HardDisks, {1, 2, 3});
        for (long owned : {5, 6, 7}) {
            s.MonitorOwned[owned] = true;
            s.ProcessorOwned[owned] = true;
            s.MemoryOwned[owned] = true;
            s.HardDiskOwned[owned] = true;
        }
        s.CaseLevel = 1;
        s.FloppyOwned = true;
        s.KeyboardLevel = 1;
        s.MouseLevel = 1;
    }
};

// Clicks the rows of every list shown in the window as a player trying to
// highlight two would: a click, Shift+click on the next row, Ctrl+click back
// on the first and Ctrl+click on the next. A list the game leaves with fewer
// than two rows gets rows of the test's own, its handlers kept out. Returns
// the lists that ever showed two rows highlighted, and adds the lists tried.
QStringList listsHighlightingTwo(QWidget* window, QStringList& tried)
{
    QStringList faulty;
    for (QListWidget* list : window->findChildren<QListWidget*>()) {
        if (!list->isVisible() || tried.contains(list->objectName()))
            continue;
        tried << list->objectName();
        std::optional<QSignalBlocker> ownRows;
        const int gameRows = list->count();
        if (gameRows < 2) {
            ownRows.emplace(list);
            while (list->count() < 2)
                list->addItem(QStringLiteral("строка %1").arg(list->count() + 1));
        }
        // The test's rows go before the game's handlers see the list again.
        const auto removeOwnRows = qScopeGuard([list, gameRows] {
            while (list->count() > gameRows)
                delete list->takeItem(list->count() - 1);
        });
        const struct {
            int row;
            Qt::KeyboardModifiers modifiers;
        } clicks[] = {{0, Qt::NoModifier}, {1, Qt::ShiftModifier}, {0, Qt::ControlModifier}, {1, Qt::ControlModifier}};
        for (const auto& click : clicks) {
            test::clickRow(list, click.row, click.modifiers);
            if (test::selectedRows(list).size() > 1) {
                faulty << list->objectName();
                break;
            }
        }
    }
    return faulty;
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

QStringList listNames(QWidget* window)
{
    QStringList names;
    for (QListWidget* list : window->findChildren<QListWidget*>())
        names << list->objectName();
    return sorted(names);
}

} // namespace

class TestListSelection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplication(*qApp); }

    // Every item view of the game is a list box: the walk below sees them all.
    void everyItemViewIsAListBox()
    {
        FullLists f;
        frmUpgrade& shop = f.open();
        frmLoto ticket(f.game.fakes.services, &f.window);
        f.window.mnClock->trigger();
        for (QWidget* window : {static_cast<QWidget*>(&f.window), static_cast<QWidget*>(&shop),
                                static_cast<QWidget*>(&ticket), static_cast<QWidget*>(f.window.loadedClockWindow())}) {
            for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
                QVERIFY2(qobject_cast<QListWidget*>(view), qPrintable(view->objectName()));
        }
    }

    void oneHighlightedRowInTheMainWindow()
    {
        FullLists f;
        test::showActive(&f.window);
        QStringList tried;
        QCOMPARE(listsHighlightingTwo(&f.window, tried), QStringList());
        QCOMPARE(sorted(tried), (QStringList{"List1(0)", "List1(1)", "List2", "List3", "List4", "List5"}));
        QCOMPARE(listNames(&f.window), sorted(tried));
    }

    void oneHighlightedRowOnEveryShopPage()
    {
        FullLists f;
        frmUpgrade& shop = f.open();
        QStringList tried;
        QStringList faulty;
        for (int tab = 1; tab <= 13; ++tab) {
            f.clickTab(tab);
            QCOMPARE(shop.TabStrip1->selectedTab(), tab);
            faulty += listsHighlightingTwo(&shop, tried);
        }
        QCOMPARE(faulty, QStringList());
        // Every list of the shop was on some page and tried.
        QCOMPARE(sorted(tried), listNames(&shop));
        QCOMPARE(tried.size(), 21);
    }
};

QTEST_MAIN(TestListSelection)
#include "test_list_selection.moc"
