#include "app/display.h"
#include "ui/main/game_launcher.h"
#include "ui/platform/application.h"
#include "ui/platform/quit_signals.h"

#include <QApplication>
#include <QByteArray>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr const char* kUsage = "Usage: vostal [-h | --help | -v | --version | FILE]\n"
                               "A life simulation of a computer enthusiast (the game is in Russian).\n"
                               "Started without options, it opens the game window;\n"
                               "with FILE, a saved game (.vostal), it opens with that game loaded;\n"
                               "a FILE whose name starts with '-' is given after --: vostal -- FILE.\n"
                               "\n"
                               "  -h, --help     print this help and exit\n"
                               "  -v, --version  print the version and exit\n";

// The saved game named on the command line: after "--" whatever it is, else
// any argument that is no option; nullptr when none is named.
const char* savedGameArgument(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--") == 0 && argv[2][0] != '\0')
        return argv[2];
    if (argc == 2 && argv[1][0] != '-' && argv[1][0] != '\0')
        return argv[1];
    return nullptr;
}

// The options are answered before QApplication exists, so they work with no display.
// Returns the exit code, or -1 to start the game.
int answerOptions(int argc, char* argv[])
{
    if (argc == 1 || savedGameArgument(argc, argv))
        return -1;
    const char* option = argv[1];
    if (argc == 2 && (std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && (std::strcmp(option, "--version") == 0 || std::strcmp(option, "-v") == 0)) {
        std::puts("vostal " VOSTAL_VERSION);
        return 0;
    }
    if (argc == 2 && option[0] == '-')
        std::fprintf(stderr, "vostal: unknown option '%s'\n", option);
    else if (argc == 2)
        std::fprintf(stderr, "vostal: unexpected argument '%s'\n", option);
    else
        std::fputs("vostal: too many arguments\n", stderr);
    std::fputs("Try 'vostal --help' for more information.\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const int code = answerOptions(argc, argv); code >= 0)
        return code;
    // From here on, SIGTERM, SIGHUP and SIGINT end the game as its close box does.
    vostal::ui::catchQuitSignals();
    if (!vostal::app::chooseDisplay())
        return 1;

    // The name's own bytes, taken before Qt reads the arguments: one that is not
    // valid UTF-8 would not survive a QString.
    const char* named = savedGameArgument(argc, argv);
    const QByteArray savedGame = named ? QByteArray(named) : QByteArray();

    std::optional<vostal::app::DisplayFailureGuard> guard(std::in_place);
    QApplication app(argc, argv);
    guard.reset();
    vostal::app::explainLostDisplay();
    vostal::ui::setUpApplication(app);
    return vostal::ui::runGame(QCoreApplication::applicationDirPath(), savedGame);
}
