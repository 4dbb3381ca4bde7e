// startup_game: the game's real start-up (catalogue, sound listing, main window,
// first tick) as main() runs it, quitting at the main window's first paint.
// Run by bench/startup: startup_game FD.

#include "first_paint.h"
#include "ui/main/game_launcher.h"
#include "ui/platform/application.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    vostal::ui::setUpApplication(app);
    FirstPaintReport report(argc > 1 ? argv[1] : nullptr);
    // The build tree's program folder, where the game binary stands beside its data.
    return vostal::ui::runGame(QStringLiteral(VOSTAL_RUNTIME_DIR));
}
