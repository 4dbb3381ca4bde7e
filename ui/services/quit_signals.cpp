#include "quit_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace vostal::ui {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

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

} // namespace

QuitOnSignals::QuitOnSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets_) != 0) {
        qWarning("vostal: no socket for signals; SIGTERM will end the game without saving");
        return;
    }
    signalSocket = sockets_[0];
    notifier_ = new QSocketNotifier(sockets_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitOnSignals::readSignal);
    struct sigaction action {};
    action.sa_handler = writeSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals)
        ::sigaction(number, &action, nullptr);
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
