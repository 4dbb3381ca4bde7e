#include "game_launcher.h"

#include "core/startup.h"
#include "ui/main/frmComp.h"

namespace vostal::ui {

GameLauncher::GameLauncher(GameState& state, SystemAccess& system, Services& services)
    : state_(state), system_(system), services_(services)
{
}

GameLauncher::~GameLauncher() = default;

bool GameLauncher::start()
{
    if (const auto error = Main(state_, system_)) {
        services_.messages.show(nullptr, QString::fromStdString(error->message()), QString(), MessageButtons::Ok,
                                MessageIcon::Critical);
        return false;
    }
    mainWindow_ = std::make_unique<frmComp>(state_, services_);
    mainWindow_->show();
    return true;
}

} // namespace vostal::ui
