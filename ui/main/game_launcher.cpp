/*
 * Brings the game up in a fixed order: the services are built, the handler for signals is set, the
 * catalogue is filled, and only then is the window made and shown. A failed start, or an ending
 * asked for during start-up, gives the exit code directly; otherwise the event loop gives it.
 */
#include "game_launcher.h"

#include "core/game_clock.h"
#include "core/startup.h"
#include "ui/main/frmComp.h"
#include "ui/saves/save_commands.h"
#include "ui/saves/save_files.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/message_boxes.h"
#include "ui/platform/qt_system_access.h"
#include "ui/platform/quit_signals.h"
#include "ui/platform/sound_player.h"
#include "ui/platform/system_random.h"

#include <QApplication>
#include <QFile>

namespace vostal::ui {

GameLauncher::GameLauncher(SystemAccess& system, Services& services)
    : play_(openingPlay()), system_(system), services_(services)
{
}

// Defined here, where frmComp and QuitOnSignals are complete types, as deleting them through the
// unique_ptr members needs.
GameLauncher::~GameLauncher() = default;

bool GameLauncher::start(const QString& savedGame)
{
    return start(QFile::encodeName(savedGame));
}

bool GameLauncher::start(const QByteArray& savedGame)
{
    // Before anything can show a box: a signal to end is answered from the first
    // instant, by the window once it exists, else by ending start-up's box.
    quitOnSignals_ = std::make_unique<QuitOnSignals>([this] {
        if (mainWindow_)
            mainWindow_->endWithoutQuestion();
        else
            QCoreApplication::exit(1);
    });
    if (const auto error = Main(catalogue_, system_)) {
        services_.messages.show(nullptr, QString::fromStdString(error->message()), QString(), MessageButtons::Ok,
                                MessageIcon::Critical);
        return false;
    }
    // The window keeps references to the catalogue and the play, which are declared before
    // mainWindow_ and so are destroyed after it.
    mainWindow_ = std::make_unique<frmComp>(catalogue_, play_, services_);
    mainWindow_->show();
    if (!savedGame.isEmpty())
        mainWindow_->saveCommands().loadNative(savedGame);
    return true;
}

int runGame(const QString& applicationFolder, const QByteArray& savedGame)
{
    ignoreFileSizeSignal();
    QtSystemAccess system(applicationFolder);
    QtMessageBoxes messages;
    SystemRandom random;
    QtSoundPlayer sounds(system.soundFolder(), system.soundModulePath());
    sounds.setPlayerSoundFolder(system.playerSoundFolder());
    QtFileDialogs files;
    Services services{messages, random, sounds, files, diskSaveFiles(), systemClock()};

    // Declared after the services, so the launcher and its window go before the objects they refer
    // to.
    GameLauncher launcher(system, services);
    if (!launcher.start(savedGame))
        return 1;
    // The window has already closed: entering the event loop would wait for an ending that is
    // past.
    if (const auto status = launcher.mainWindow()->exitStatus())
        return *status;
    return QApplication::exec();
}

} // namespace vostal::ui
