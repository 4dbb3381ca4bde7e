#pragma once

// Random play: a seeded stream of what a restless player does in the shop and
// the main window (tab switches, row clicks, presses of whatever button is seen
// at its place, closing and reopening the shop, saving and loading the game,
// game time passing), with the game's invariants checked after every action.
// Shared by the test and the long benchmark.

#include "core/game_state.h"
#include "core/random_source.h"
#include "core/saved_game.h"
#include "core/shop_rules.h"
#include "support/clicks.h"
#include "ui/main/frmComp.h"
#include "ui/saves/save_commands.h"
#include "ui/widgets/tab_strip.h"
#include "ui/shop/frmUpgrade.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vostal::test {

// A deterministic stand-in for the reseeded generator: the same seed gives
// the same game.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(uint32_t seed) : engine_(seed) {}
    void reseedFromTimeOfDay() override {}
    float nextUniform() override { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }

private:
    std::mt19937 engine_;
};

struct PlayCounts {
    long actions = 0;
    long presses = 0;
    long rowClicks = 0;
    long tabSwitches = 0;
    long reopenings = 0;
    long ticks = 0;
    long saveLoads = 0;
};

class RandomPlayer {
public:
    // The shop is opened from window, as the game opens it, on the same play.
    RandomPlayer(const GameCatalogue& catalogue, PlayState& play, ui::frmComp& window, uint32_t seed)
        : catalogue_(catalogue), state_(play), window_(window), choose_(seed)
    {
        reopen();
    }

    // One action; returns what went wrong after it, or an empty text.
    std::string step()
    {
        ++counts_.actions;
        const int pick = static_cast<int>(choose_() % 100);
        if (pick < 12)
            switchTab();
        else if (pick < 40)
            clickRow();
        else if (pick < 88)
            pressSeenButton();
        else if (pick < 91)
            reopen();
        else if (pick < 94)
            return saveAndLoad();
        else
            passTime();
        return violations();
    }

    const PlayCounts& counts() const { return counts_; }
    ui::frmUpgrade& shop() { return *shop_; }

private:
    void reopen()
    {
        shop_.reset();
        shop_ = window_.makeShop();
        shop_->show();
        ++counts_.reopenings;
    }

    void clickAt(QWidget* control, QPoint local) { test::clickAt(control, local); }

    QWidget* currentPage() const { return shop_->Upgrade[shop_->TabStrip1->selectedTab()]; }

    void switchTab()
    {
        const int tab = static_cast<int>(choose_() % 13) + 1;
        clickAt(shop_->TabStrip1, shop_->TabStrip1->headerRect(tab).center());
        ++counts_.tabSwitches;
    }

    void clickRow()
    {
        std::vector<QListWidget*> lists;
        for (QListWidget* list : currentPage()->findChildren<QListWidget*>())
            if (list->isVisible() && list->count() > 0)
                lists.push_back(list);
        if (lists.empty())
            return;
        QListWidget* list = lists[choose_() % lists.size()];
        const int row = static_cast<int>(choose_() % static_cast<unsigned>(list->count()));
        list->scrollToItem(list->item(row));
        test::clickRow(list, row);
        ++counts_.rowClicks;
    }

    // Any visible, enabled button of the page, pressed where it lies: what is
    // on top there takes the click, as it would for the player.
    void pressSeenButton()
    {
        std::vector<QPushButton*> buttons;
        for (QPushButton* button : currentPage()->findChildren<QPushButton*>())
            if (button->isVisible() && button->isEnabled())
                buttons.push_back(button);
        if (buttons.empty())
            return;
        QPushButton* button = buttons[choose_() % buttons.size()];
        clickAt(button, button->rect().center());
        ++counts_.presses;
    }

    void passTime()
    {
        const int minutes = static_cast<int>(choose_() % 180) + 1;
        for (int i = 0; i < minutes; ++i)
            window_.clockTick();
        shop_->Timer1_Timer();
        counts_.ticks += minutes;
    }

    // What the main window shows of the game, to see that a load changed nothing.
    QStringList shownByMainWindow() const
    {
        QStringList shown{window_.List5->item(1)->text(), window_.List5->item(3)->text(),
                          QString::number(window_.Timer1->interval())};
        for (const QAction* speed : window_.mnt)
            shown << (speed->isChecked() ? QStringLiteral("checked") : QStringLiteral("-"));
        return shown;
    }

    // From the main window, as the player does it: the shop closed, save, load
    // what was just saved, then back to the shop. Loading must change nothing.
    std::string saveAndLoad()
    {
        shop_.reset();
        const PlayState before = state_;
        const QStringList shownBefore = shownByMainWindow();
        const QString path = saves_.filePath(QStringLiteral("play.vostal"));
        if (!window_.saveCommands().save(path))
            return "the save failed";
        if (!window_.saveCommands().load(path))
            return "loading what was just saved was refused";
        ++counts_.saveLoads;
        if (!(play() == before))
            return "loading what was just saved changed the game";
        if (shownByMainWindow() != shownBefore)
            return "loading what was just saved changed what the main window shows: " +
                   shownByMainWindow().join(' ').toStdString();
        reopen();
        return violations();
    }

    const PlayState& play() const { return state_; }

    template <typename Buttons>
    static int visibleCount(const Buttons& buttons, long lower, long upper)
    {
        int visible = 0;
        for (long i = lower; i <= upper; ++i)
            visible += buttons[i]->isVisibleTo(buttons[i]->parentWidget()) ? 1 : 0;
        return visible;
    }

    std::string violations() const
    {
        if (state_.Money < 0)
            return "Money went below zero: " + std::to_string(state_.Money);
        const QString row = window_.List5->item(1)->text();
        if (row != QStringLiteral("$%1").arg(state_.Money))
            return "money row " + row.toStdString() + " but Money " + std::to_string(state_.Money);
        for (int k = 0; k < kShopCategoryCount; ++k) {
            std::vector<long> listed;
            for (int r = 0; r < shop_->List3[k]->count(); ++r)
                listed.push_back(shop_->List3[k]->item(r)->data(Qt::UserRole).toInt());
            std::vector<long> owned;
            for (long i = 0; i < long(categoryCatalogue(catalogue_, k).size()); ++i)
                if (isOwned(state_, k, i))
                    owned.push_back(i);
            if (listed != owned)
                return "owned list of category " + std::to_string(k) + " does not match the owned flags";
            for (int r = 0; r < shop_->List2[k]->count(); ++r)
                if (isOwned(state_, k, shop_->List2[k]->item(r)->data(Qt::UserRole).toInt()))
                    return "an owned entry is on offer in category " + std::to_string(k);
        }
        if (visibleCount(shop_->Command1, 0, 4) != 1)
            return "the case path shows " + std::to_string(visibleCount(shop_->Command1, 0, 4)) + " buttons";
        if (visibleCount(shop_->Command2, 0, 1) != 1)
            return "the floppy path does not show exactly one button";
        if (visibleCount(shop_->Command6, 0, 2) != 1)
            return "the keyboard path does not show exactly one button";
        if (visibleCount(shop_->Command7, 0, 3) != 1)
            return "the mouse path does not show exactly one button";
        return {};
    }

    const GameCatalogue& catalogue_;
    PlayState& state_;
    ui::frmComp& window_;
    std::mt19937 choose_;
    std::unique_ptr<ui::frmUpgrade> shop_;
    PlayCounts counts_;
    QTemporaryDir saves_;
};

} // namespace vostal::test
