#include "app/game_module.h"
#include "ui/platform/quit_signal_set.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

// No Qt here, nor anything that would bring it: the game lives in its module (see
// app/game_module.h), loaded once the quit signals are held.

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

// The options are answered before the game is loaded, so they work with no display.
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

// The game's module: where an installed program keeps its modules, else beside the
// program, as in a build tree. False when the program's own path cannot be read.
bool findGameModule(char* path, std::size_t size)
{
    char program[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return false;
    program[length] = '\0';
    char* slash = std::strrchr(program, '/');
    if (!slash)
        return false;
    *slash = '\0';
    const char* relative = VOSTAL_MODULE_DIR_FROM_BINARY;
    if (relative[0] != '\0') {
        const int written = std::snprintf(path, size, "%s/%s/%s", program, relative, VOSTAL_GAME_MODULE);
        if (written > 0 && std::size_t(written) < size && ::access(path, F_OK) == 0)
            return true;
    }
    const int written = std::snprintf(path, size, "%s/%s", program, VOSTAL_GAME_MODULE);
    return written > 0 && std::size_t(written) < size;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const int code = answerOptions(argc, argv); code >= 0)
        return code;
    // Loading Qt and the libraries under it takes most of a start. A logout or a
    // Ctrl+C in that time waits, held, and ends the game as its close box does once
    // the game has set its handlers, instead of killing it (status 143).
    vostal::ui::holdQuitSignals();

    char module[PATH_MAX + 64];
    if (!findGameModule(module, sizeof module)) {
        std::fputs("vostal: не удаётся узнать папку программы (/proc/self/exe)\n", stderr);
        return 1;
    }
    void* game = ::dlopen(module, RTLD_NOW | RTLD_LOCAL);
    if (!game) {
        std::fprintf(stderr, "vostal: не удаётся загрузить игру: %s\n", ::dlerror());
        return 1;
    }
    const auto play = reinterpret_cast<vostal::app::PlayFunction>(::dlsym(game, vostal::app::kPlayFunction));
    if (!play) {
        std::fprintf(stderr, "vostal: в %s нет функции %s\n", module, vostal::app::kPlayFunction);
        return 1;
    }
    return play(argc, argv, savedGameArgument(argc, argv));
}
