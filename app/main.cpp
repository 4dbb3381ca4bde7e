#include "core/game_state.h"
#include "ui/main/game_launcher.h"
#include "ui/services/application.h"
#include "ui/services/message_boxes.h"
#include "ui/services/qt_system_access.h"
#include "ui/services/sound_player.h"
#include "ui/services/system_random.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    vostal::ui::setUpApplication(app);

    vostal::ui::QtSystemAccess system(QCoreApplication::applicationDirPath());
    vostal::ui::QtMessageBoxes messages;
    vostal::ui::SystemRandom random;
    vostal::ui::QtSoundPlayer sounds(system.soundFolder());
    vostal::ui::Services services{messages, random, sounds};

    vostal::GameState state;
    vostal::ui::GameLauncher launcher(state, system, services);
    if (!launcher.start())
        return 1;
    return QApplication::exec();
}
