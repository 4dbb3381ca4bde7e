#pragma once

class QApplication;
class QWidget;

namespace vostal::ui {

// Names the program to the desktop and gives it the game's look and keys: Return
// presses the focused button in every window. No application display name is
// set: Qt would append it to every window's title.
void setUpApplication(QApplication& app);

// Whether the player's last press was a key's rather than a mouse button's:
// what the player did comes through the keyboard, and where the focus went
// must be seen. False where setUpApplication has not run.
bool lastPressWasKey();

// A window opened by a key shows its focus mark at once, as one the keyboard
// has moved in does; opened by a click, it keeps the layout's pixels until a
// key is used in it. Called once the window is shown: showing a window takes
// the mark away.
void markFocusIfOpenedByKey(QWidget* window);

} // namespace vostal::ui
