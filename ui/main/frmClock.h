#pragma once

#include "core/game_state.h"
#include "ui/platform/services.h"

#include <QWidget>

class QLabel;

namespace vostal::ui {

class LabelButton;

// The clock window. The main window's clock tick writes its labels; its own
// behaviour is the picture that plays a random system sound. The picture is a
// button for the keyboard (Space or Return) and a screen reader; Escape closes
// the window.
class frmClock : public QWidget {
    Q_OBJECT

public:
    // Loads hidden, showing the time and date of play at once; the owner writes
    // them afterwards. The names and the sounds are the catalogue's.
    frmClock(const GameCatalogue& catalogue, const PlayState& play, Services& services, QWidget* owner);

    // The labels size themselves to their text; the right-aligned ones keep
    // their right edge, so the hour stays flush with the minutes.
    void setWeekday(const QString& text);
    void setHourText(const QString& text);
    void setMinutes(const QString& text);
    void setLongDate(const QString& text);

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
    Services& services_;
};

} // namespace vostal::ui
