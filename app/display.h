#pragma once

// The window system the game opens its window on, chosen and checked before QApplication
// exists: where Qt would abort with advice to reinstall, a player gets one line on standard
// error that names what is missing, and exit status 1.

namespace vostal::app {

// Picks Wayland when a Wayland display answers and Qt's Wayland plugin is installed (unless
// QT_QPA_PLATFORM names a platform), else X11, and checks that display answers. Returns
// false after printing the line when there is none to open.
bool chooseDisplay();

// Closes the X connection chooseDisplay's check kept open; once QApplication has its
// own, so the server never sees its last client leave in between.
void releaseDisplayCheck();

// While it lives, a fatal error from Qt (a display that cannot be opened for a reason the
// checks above cannot see) ends the game with one line and exit status 1, not an abort.
class DisplayFailureGuard {
public:
    DisplayFailureGuard();
    ~DisplayFailureGuard();
    DisplayFailureGuard(const DisplayFailureGuard&) = delete;
    DisplayFailureGuard& operator=(const DisplayFailureGuard&) = delete;
};

// From here on, Qt's own words when the display goes away while the game runs (the X
// server or the Wayland compositor ended, the connection cut) are followed by one
// line in Russian for the player: the game has ended, and the autosave holds the
// game as its last write left it. The exit status is 1.
void explainLostDisplay();

} // namespace vostal::app
