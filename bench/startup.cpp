// startup: the game's start-up against a bare Qt Widgets program with the same
// widgets. Runs startup_bare and startup_game (beside this program) alternately
// as separate processes, each quitting at its first paint, and prints the
// medians of the wall time from fork to the first paint, of the CPU time and of
// the peak resident memory, and the ratios game/bare.
//
//   startup [runs of each, default 20]
//
// Offscreen unless QT_QPA_PLATFORM says otherwise.

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

} // namespace

int main(int argc, char* argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string folder = folderOfThisProgram();
    const std::string bare = folder + "/startup_bare";
    const std::string game = folder + "/startup_game";

    // One unmeasured run each fills the page and font caches.
    Run warmUp{};
    if (!runOnce(bare, warmUp) || !runOnce(game, warmUp))
        return 1;
    std::vector<Run> bareRuns, gameRuns;
    for (int i = 0; i < runs; ++i) {
        Run b{}, g{};
        // Alternating, so a change in the machine's load falls on both alike.
        if (!runOnce(bare, b) || !runOnce(game, g))
            return 1;
        bareRuns.push_back(b);
        gameRuns.push_back(g);
    }

    const Medians b = medians(bareRuns), g = medians(gameRuns);
    std::printf("platform %s, %d runs of each, medians\n", std::getenv("QT_QPA_PLATFORM"), runs);
    std::printf("%-6s %14s %10s %13s\n", "", "first paint", "CPU", "peak memory");
    std::printf("%-6s %11.1f ms %7.1f ms %9.1f MiB\n", "bare", b.wallMs, b.cpuMs, b.maxRssMiB);
    std::printf("%-6s %11.1f ms %7.1f ms %9.1f MiB\n", "game", g.wallMs, g.cpuMs, g.maxRssMiB);
    const double timeRatio = g.wallMs / b.wallMs, memoryRatio = g.maxRssMiB / b.maxRssMiB;
    std::printf("%-6s %14.3f %10.3f %13.3f\n", "ratio", timeRatio, g.cpuMs / b.cpuMs, memoryRatio);
    std::printf("targets: time <= 1.10 (%s), memory <= 1.05 (%s)\n", timeRatio <= 1.10 ? "met" : "missed",
                memoryRatio <= 1.05 ? "met" : "missed");
    return 0;
}
