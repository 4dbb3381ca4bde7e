#pragma once

class QApplication;

namespace vostal::ui {

// Names the program to the desktop and gives it the game's look and keys: Return
// presses the focused button in every window. No application display name is
// set: Qt would append it to every window's title.
void setUpApplication(QApplication& app);

} // namespace vostal::ui
