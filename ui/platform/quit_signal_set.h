#pragma once

// The signals that end the game as its close box does, without Qt: the program
// holds them (blocks them) before it loads the game's libraries, and
// catchQuitSignals lets them through once their handlers are set.

#include <csignal>

namespace vostal::ui {

// SIGTERM (a logout, a shutdown), SIGHUP (a closed terminal), SIGINT (Ctrl+C).
inline constexpr int kQuitSignals[] = {SIGTERM, SIGHUP, SIGINT};

inline sigset_t quitSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int number : kQuitSignals)
        sigaddset(&set, number);
    return set;
}

// A signal that comes from here on waits, pending, instead of ending the program.
inline void holdQuitSignals()
{
    const sigset_t set = quitSignalSet();
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

} // namespace vostal::ui
