#pragma once

#include "core/bounded_array.h"
#include "core/lottery.h"
#include "ui/platform/services.h"

#include <QDialog>
#include <cstdint>

class QFrame;
class QLabel;
class QTimer;

namespace vostal::ui {

class LabelButton;

// The lottery ticket: mark six of the numbers 1 to 39 and register it. The
// selection lives in the number labels: a number is selected when its text is
// bold (and struck through with it), and checked with it for the keyboard and a
// screen reader. The ticket changes no game state.
//
// By keyboard the numbers are one stop of the Tab order, followed by "?",
// "Авто" and "Зарегистрировать"; the arrows move within the numbers and Space
// marks the one in focus. A key press or a focus change by keyboard refreshes
// the register button's colour, as a mouse movement does.
class frmLoto : public QDialog {
    Q_OBJECT

public:
    frmLoto(Services& services, QWidget* parent);

    // How many numbers are selected, 0..6.
    uint8_t CyfrsSel() const;
    bool isSelected(int number) const;
    // Window text once six are selected, grey text otherwise.
    void Label3_Unsel();

    // The handlers, callable as well as reached by the mouse.
    void lblLoto_Click(int index);
    void Label1_Click();
    void Label2_Click();
    void Label3_Click();
    void Label1_MouseMove();
    void Label2_MouseMove();
    void Label3_MouseMove();
    void Timer1_Timer();

    // Registering is the only way out: Escape and the window manager's close do nothing.
    void reject() override;

    // The number the numbers' Tab stop stands on.
    int focusedNumber() const { return focusedNumber_; }

    // Controls, named as in the layout.
    QFrame* Frame1 = nullptr;
    QTimer* Timer1 = nullptr;
    BoundedArray<LabelButton*, 1, kLotteryHighest> lblLoto;
    LabelButton* Label1 = nullptr;
    LabelButton* Label2 = nullptr;
    LabelButton* Label3 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setSelected(int number, bool selected);
    // Where the numbers' Tab stop stands: the number in focus, or the one last in focus.
    void setFocusedNumber(int number);
    bool moveInNumbers(int key);
    // A key or a keyboard's focus change counts as a mouse movement for the
    // register button's colour, which otherwise waits for the mouse.
    void keyboardMoved();
    // What a screen reader hears on "Зарегистрировать": how many are marked.
    void describeCount();

    Services& services_;
    bool ShowPrizes = false;
    int focusedNumber_ = 1;
};

} // namespace vostal::ui
