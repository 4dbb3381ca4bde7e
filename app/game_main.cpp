#include "app/display.h"
#include "app/game_module.h"
#include "ui/main/game_launcher.h"
#include "ui/platform/application.h"
#include "ui/platform/quit_signals.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>

#include <optional>

extern "C" __attribute__((visibility("default"))) int vostal_play(int argc, char* argv[], const char* savedGameName)
{
    // From here on, SIGTERM, SIGHUP and SIGINT end the game as its close box does;
    // one held while the libraries loaded arrives now, into the handler's socket.
    vostal::ui::catchQuitSignals();
    if (!vostal::app::chooseDisplay())
        return 1;

    // The name's own bytes, taken before Qt reads the arguments: one that is not
    // valid UTF-8 would not survive a QString.
    const QByteArray savedGame = savedGameName ? QByteArray(savedGameName) : QByteArray();

    std::optional<vostal::app::DisplayFailureGuard> guard(std::in_place);
    QApplication app(argc, argv);
    vostal::app::releaseDisplayCheck();
    guard.reset();
    vostal::app::explainLostDisplay();
    vostal::ui::setUpApplication(app);
    return vostal::ui::runGame(QCoreApplication::applicationDirPath(), savedGame);
}

// The program calls it through this type: a signature that drifts from it fails here.
[[maybe_unused]] constexpr vostal::app::PlayFunction kPlay = &vostal_play;
