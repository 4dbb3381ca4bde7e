#pragma once

class QApplication;

namespace vostal::ui {

// Keeps Qt's active window with the window the window system gave the keyboard.
//
// Qt 6.4 takes no activation from the window system while one of its popups is
// open. The file dialog's list of completions is one, still open when Return
// takes the typed name ("вечер" for "вечер.vostal") and closes the dialog, and
// the window manager may give the keyboard back to the main window before Qt has
// closed the list. The main window then has the keyboard for the window system
// and is inactive for Qt: Tab moves no focus, a screen reader hears neither the
// window nor its control, until another window is activated. After a popup or a
// window hides, the window the system focused becomes Qt's active one again,
// where Qt holds none.
void keepActiveWindowWithFocus(QApplication& app);

} // namespace vostal::ui
