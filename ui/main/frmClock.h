#pragma once

#include "core/game_state.h"
#include "ui/platform/services.h"

#include <QWidget>

class QLabel;

namespace vostal::ui {

class LabelButton;

// The clock window: the weekday, the time and the date of the play, redrawn
// from it whenever the main window's clock ticks; its own behaviour is the
// picture that plays a random system sound. The picture is a button for the
// keyboard (Space or Return) and a screen reader; Escape closes the window.
class frmClock : public QWidget {
    Q_OBJECT

public:
    // Loads hidden, showing the time and date of play at once. The names and
    // the sounds are the catalogue's.
    frmClock(const GameCatalogue& catalogue, const PlayState& play, Services& services, QWidget* owner);

    // Shows the play's time and date as they are now; only the texts that
    // changed are written.
    void showTime();

    // The weekday, time and date as a screen reader speaks them with the window:
    // "среда, 8:01, 2 января 2002 г.".
    QString spokenTime() const;

    // Makes it the active window, so keys and a screen reader go to it at once.
    void takeFocus();

    // The loudspeaker.
    LabelButton* Image1 = nullptr;
    QLabel* Label1 = nullptr; // weekday
    QLabel* Label2 = nullptr; // minutes
    QLabel* Label3 = nullptr; // long date
    QLabel* Label4 = nullptr; // hour

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onImage1Click();

    const GameCatalogue& catalogue_;
    const PlayState& play_;
    Services& services_;
};

} // namespace vostal::ui
