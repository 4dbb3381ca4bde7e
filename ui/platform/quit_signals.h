#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace vostal::ui {

// Turns SIGTERM (a logout, a shutdown), SIGHUP (a closed terminal) and SIGINT
// (Ctrl+C) into an ordinary quit. The handler only writes the signal's number to
// a socket; the event loop reads it and calls onSignal, where the game ends as by
// its close box, so nothing is written from inside a signal handler.
// One at a time. The handlers stay when it goes, writing nowhere.
class QuitOnSignals final : public QObject {
    Q_OBJECT

public:
    explicit QuitOnSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~QuitOnSignals() override;

private:
    void readSignal();

    std::function<void()> onSignal_;
    int sockets_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

// Sets the handlers at once, before the window exists, then lets through the
// signals the program held while it loaded the game (holdQuitSignals): a signal
// from the start on waits in the socket until QuitOnSignals reads it, and the
// game ends as it says (status 0), not killed with 143. QuitOnSignals calls it
// when it was not called.
void catchQuitSignals();

// A write over the file size limit (ulimit -f) then fails with its reason, which
// the game shows, instead of the signal ending the game.
void ignoreFileSizeSignal();

} // namespace vostal::ui
