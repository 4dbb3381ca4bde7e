// startup: the game's start-up against a bare Qt Widgets program with the same
// widgets. Runs startup_bare and startup_game (beside this program) alternately
// as separate processes, each quitting at its first paint, and prints the
// medians of the wall time from fork to the first paint, of the CPU time and of
// the peak resident memory, the ratios game/bare and the median of the ratios of
// each game run to the bare run before it, for each platform asked.

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Run {
    double wallMs;
    double cpuMs;
    double maxRssMiB;
};

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double ms(const timeval& tv)
{
    return double(tv.tv_sec) * 1e3 + double(tv.tv_usec) / 1e3;
}

// Starts the program, waits for its report of the first paint and for its exit.
bool runOnce(const std::string& program, Run& run)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // Only the write end reaches the program; its chatter (Qt's warnings) is
        // no figure. Run a program by hand to read it.
        fcntl(fds[1], F_SETFD, 0);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        execl(program.c_str(), program.c_str(), fd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    pollfd wait{fds[0], POLLIN, 0};
    char painted = 0;
    bool reported = false;
    if (poll(&wait, 1, 60'000) == 1 && read(fds[0], &painted, 1) == 1) {
        run.wallMs = nowMs() - start;
        reported = true;
    }
    close(fds[0]);
    if (!reported)
        kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.maxRssMiB = double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: no first paint reported, or it failed (status %d)\n", program.c_str(), status);
        return false;
    }
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Medians {
    double wallMs, cpuMs, maxRssMiB;
};

Medians medians(const std::vector<Run>& runs)
{
    std::vector<double> wall, cpu, rss;
    for (const Run& r : runs) {
        wall.push_back(r.wallMs);
        cpu.push_back(r.cpuMs);
        rss.push_back(r.maxRssMiB);
    }
    return {median(wall), median(cpu), median(rss)};
}

std::string folderOfThisProgram()
{
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        return ".";
    path.resize(std::size_t(length));
    return path.substr(0, path.rfind('/'));
}

constexpr const char* kUsage = "Usage: startup [--platform NAME[,NAME]] [RUNS]\n"
                               "Times the game's start-up to its first paint, its CPU time and its peak memory\n"
                               "against a bare Qt Widgets program, RUNS times each (default 20), alternating.\n"
                               "\n"
                               "  --platform NAME  the Qt platform to start both on: offscreen (the default, or\n"
                               "                   QT_QPA_PLATFORM when set) or xcb, the X server in DISPLAY;\n"
                               "                   offscreen,xcb runs both and ends with both ratios\n"
                               "  -h, --help       print this help and exit\n"
                               "\n"
                               "Under xcb, run it in a desktop session or under dbus-run-session: without a\n"
                               "session bus every Qt program starts dbus-launch, which swamps the figures.\n";

struct Options {
    std::vector<std::string> platforms;
    int runs = 20;
};

std::vector<std::string> splitAtCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t comma; (comma = text.find(',', from)) != std::string::npos; from = comma + 1)
        parts.push_back(text.substr(from, comma - from));
    parts.push_back(text.substr(from));
    return parts;
}

// Returns the exit code for a wrong or help command line, or -1 to run.
int readOptions(int argc, char* argv[], Options& options)
{
    const auto wrong = [](const std::string& what) {
        std::fprintf(stderr, "startup: %s\n%s", what.c_str(), kUsage);
        return 2;
    };
    bool runsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--platform" || arg.rfind("--platform=", 0) == 0) {
            std::string names;
            if (arg != "--platform")
                names = arg.substr(std::strlen("--platform="));
            else if (i + 1 < argc)
                names = argv[++i];
            for (const std::string& name : splitAtCommas(names)) {
                if (name != "offscreen" && name != "xcb")
                    return wrong("unknown platform '" + name + "' (offscreen or xcb)");
                options.platforms.push_back(name);
            }
            continue;
        }
        char* end = nullptr;
        const long runs = std::strtol(arg.c_str(), &end, 10);
        if (arg[0] == '-' || *end != '\0' || runs < 1 || runs > 10'000 || runsGiven)
            return wrong(arg[0] == '-' ? "unknown option '" + arg + "'" : "not a number of runs: '" + arg + "'");
        options.runs = int(runs);
        runsGiven = true;
    }
    if (options.platforms.empty()) {
        const char* asked = std::getenv("QT_QPA_PLATFORM");
        options.platforms.push_back(asked && *asked ? asked : "offscreen");
    }
    for (const std::string& name : options.platforms) {
        const char* display = std::getenv("DISPLAY");
        if (name == "xcb" && (!display || !*display)) {
            std::fputs("startup: the xcb platform needs an X server: set DISPLAY (Xvfb :9 & DISPLAY=:9 ...)\n", stderr);
            return 2;
        }
        if (name == "xcb" && !std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            std::fputs("startup: no session bus (DBUS_SESSION_BUS_ADDRESS): the xcb figures include dbus-launch\n",
                       stderr);
    }
    return -1;
}

struct Ratios {
    double time, cpu, memory;
};

// Runs both programs on the platform and prints its table; false when a run failed.
bool measure(const std::string& platform, int runs, const std::string& folder, Ratios& ratios)
{
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    const std::string bare = folder + "/startup_bare";
    const std::string game = folder + "/startup_game";

    // One unmeasured run each fills the page and font caches.
    Run warmUp{};
    if (!runOnce(bare, warmUp) || !runOnce(game, warmUp))
        return false;
    std::vector<Run> bareRuns, gameRuns;
    for (int i = 0; i < runs; ++i) {
        Run b{}, g{};
        // Alternating, so a change in the machine's load falls on both alike.
        if (!runOnce(bare, b) || !runOnce(game, g))
            return false;
        bareRuns.push_back(b);
        gameRuns.push_back(g);
    }

    const Medians b = medians(bareRuns), g = medians(gameRuns);
    ratios = {g.wallMs / b.wallMs, g.cpuMs / b.cpuMs, g.maxRssMiB / b.maxRssMiB};
    std::printf("platform %s, %d runs of each, medians\n", platform.c_str(), runs);
    std::printf("%-6s %14s %10s %13s\n", "", "first paint", "CPU", "peak memory");
    std::printf("%-6s %11.1f ms %7.1f ms %9.1f MiB\n", "bare", b.wallMs, b.cpuMs, b.maxRssMiB);
    std::printf("%-6s %11.1f ms %7.1f ms %9.1f MiB\n", "game", g.wallMs, g.cpuMs, g.maxRssMiB);
    std::printf("%-6s %14.3f %10.3f %13.3f\n", "ratio", ratios.time, ratios.cpu, ratios.memory);
    // Each game run against the bare run just before it: the machine's load drifts
    // less within a pair than across the whole series.
    std::vector<double> paired;
    for (std::size_t i = 0; i < gameRuns.size(); ++i)
        paired.push_back(gameRuns[i].wallMs / bareRuns[i].wallMs);
    std::printf("first paint, median of the %d paired ratios: %.3f\n", runs, median(paired));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    Options options;
    if (const int code = readOptions(argc, argv, options); code >= 0)
        return code;
    const std::string folder = folderOfThisProgram();

    std::vector<Ratios> all;
    for (const std::string& platform : options.platforms) {
        Ratios ratios{};
        if (!measure(platform, options.runs, folder, ratios))
            return 1;
        all.push_back(ratios);
        std::printf("\n");
    }
    constexpr double kTimeTarget = 1.05, kMemoryTarget = 1.05;
    for (std::size_t i = 0; i < all.size(); ++i) {
        std::printf("%-9s time %.3f (target <= %.2f: %s), memory %.3f (target <= %.2f: %s)\n",
                    options.platforms[i].c_str(), all[i].time, kTimeTarget,
                    all[i].time <= kTimeTarget ? "met" : "missed", all[i].memory, kMemoryTarget,
                    all[i].memory <= kMemoryTarget ? "met" : "missed");
    }
    return 0;
}
