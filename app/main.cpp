#include "app/display.h"
#include "ui/main/game_launcher.h"
#include "ui/services/application.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr const char* kUsage = "Usage: vostal [-h | --help | -v | --version | FILE]\n"
                               "A life simulation of a computer enthusiast (the game is in Russian).\n"
                               "Started without options, it opens the game window;\n"
                               "with FILE, a saved game (.vostal), it opens with that game loaded.\n"
                               "\n"
                               "  -h, --help     print this help and exit\n"
                               "  -v, --version  print the version and exit\n";

// The options are answered before QApplication exists, so they work with no display.
// Returns the exit code, or -1 to start the game.
int answerOptions(int argc, char* argv[])
{
    if (argc == 1)
        return -1;
    const char* option = argv[1];
    if (argc == 2 && option[0] != '-' && option[0] != '\0')
        return -1; // a saved game to open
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
    if (!vostal::app::chooseDisplay())
        return 1;

    std::optional<vostal::app::DisplayFailureGuard> guard(std::in_place);
    QApplication app(argc, argv);
    guard.reset();
    vostal::ui::setUpApplication(app);
    const QString savedGame = argc == 2 ? QFile::decodeName(argv[1]) : QString();
    return vostal::ui::runGame(QCoreApplication::applicationDirPath(), savedGame);
}
