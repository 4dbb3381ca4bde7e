#include "ui/platform/quit_signals.h"

#include "ui/platform/quit_signal_set.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <utility>
#include <sys/socket.h>
#include <unistd.h>

namespace vostal::ui {

namespace {

// The one thing a handler may reach: the socket's writing end.
volatile sig_atomic_t signalSocket = -1;

extern "C" void writeSignalNumber(int number)
{
    const int savedErrno = errno;
    const char byte = char(number);
    // Non-blocking: with the socket full, a quit is already on its way.
    [[maybe_unused]] const ssize_t written = ::write(signalSocket, &byte, 1);
    errno = savedErrno;
}

// The pair catchQuitSignals made, until a QuitOnSignals takes it.
int caughtSockets[2] = {-1, -1};

} // namespace

void catchQuitSignals()
{
    if (caughtSockets[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, caughtSockets) == 0) {
            signalSocket = caughtSockets[0];
            struct sigaction action {};
            action.sa_handler = writeSignalNumber;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            for (const int number : kQuitSignals)
                ::sigaction(number, &action, nullptr);
        } else {
            std::fputs("vostal: нет сокета для сигналов; SIGTERM закроет игру без сохранения\n", stderr);
            caughtSockets[0] = caughtSockets[1] = -1;
        }
    }
    // The program held them while the libraries loaded (holdQuitSignals): one that
    // came then is delivered now, to the handler, or without one as before.
    const sigset_t held = quitSignalSet();
    ::pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

QuitOnSignals::QuitOnSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal))
{
    catchQuitSignals();
    if (caughtSockets[0] < 0)
        return;
    sockets_[0] = std::exchange(caughtSockets[0], -1);
    sockets_[1] = std::exchange(caughtSockets[1], -1);
    // A signal that came before is in the socket already: the notifier sees it at once.
    notifier_ = new QSocketNotifier(sockets_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitOnSignals::readSignal);
}

QuitOnSignals::~QuitOnSignals()
{
    // The handlers stay, writing nowhere: the ending is already under way, and a
    // signal arriving now (timeout(1) and session managers send a second one to the
    // whole group) must not kill the program before it returns its exit status.
    signalSocket = -1;
    delete notifier_;
    for (const int fd : sockets_)
        if (fd >= 0)
            ::close(fd);
}

void QuitOnSignals::readSignal()
{
    char bytes[16];
    while (::read(sockets_[1], bytes, sizeof bytes) > 0) {}
    if (onSignal_)
        onSignal_();
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace vostal::ui
