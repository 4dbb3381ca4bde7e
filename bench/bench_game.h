#pragma once

// The game as the whole-program benchmarks run it: the shipped catalogue read by
// the real start-up, the real services with sound left silent, and the main
// window with its timer stopped, so that each benchmark drives time itself.

#include "core/game_clock.h"
#include "core/startup.h"
#include "ui/main/frmComp.h"
#include "ui/platform/application.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/message_boxes.h"
#include "ui/platform/qt_system_access.h"
#include "ui/platform/sound_player.h"
#include "ui/saves/save_files.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace vostal::bench {

// Before the QApplication: offscreen unless the run has a display to show on.
inline void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// No dialog ever opens in a benchmark.
class BenchFileDialogs final : public ui::FileDialogs {
public:
    QString askSavePath(QWidget*, const QString&) override { return {}; }
    QString askOpenPath(QWidget*, const QString&) override { return {}; }
};

class BenchGame {
public:
    explicit BenchGame(RandomSource& random) : services_{messages_, random, sounds_, files_, disk_, ui::systemClock()} {}
    // On services of the benchmark's own, such as a clock it moves itself.
    explicit BenchGame(const ui::Services& services) : services_(services) {}

    // Reads the shipped catalogue and builds the main window; says why not on stderr.
    bool start()
    {
        ui::QtSystemAccess system(QStringLiteral(VOSTAL_SOURCE_DIR "/data"));
        if (const auto error = Main(catalogue, system)) {
            std::fprintf(stderr, "%s\n", error->message().c_str());
            return false;
        }
        window = std::make_unique<ui::frmComp>(catalogue, play, services_);
        window->Timer1->stop();
        return true;
    }

    ui::Services& services() { return services_; }

    GameCatalogue catalogue;
    PlayState play = openingPlay();
    std::unique_ptr<ui::frmComp> window;

private:
    ui::QtMessageBoxes messages_;
    ui::QtSoundPlayer sounds_{QString{}, QString{}};
    BenchFileDialogs files_;
    // The real disk; a save goes to the temporary folder.
    ui::DiskSaveFiles disk_{true, ui::systemDiskCalls(), QDir::temp().filePath(QStringLiteral("vostal-bench-saves"))};
    ui::Services services_;
};

} // namespace vostal::bench
