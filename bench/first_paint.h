// Shared by the two programs bench/startup runs: reports the first paint of a
// window to the parent through a pipe, then quits.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>

#include <unistd.h>

#include <cstdlib>

class FirstPaintReport final : public QObject {
public:
    // fdText: the pipe's write end, as the parent passed it in argv.
    explicit FirstPaintReport(const char* fdText) : fd_(fdText ? std::atoi(fdText) : -1)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    // Qt paints every widget of a window and then flushes the window's backing
    // store in one go; a call queued at the first paint runs once that is done.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!seen_ && event->type() == QEvent::Paint) {
            seen_ = true;
            QMetaObject::invokeMethod(this, &FirstPaintReport::report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void report()
    {
        const char painted = 'p';
        if (fd_ >= 0 && write(fd_, &painted, 1) != 1)
            std::_Exit(3);
        QCoreApplication::quit();
    }

    int fd_;
    bool seen_ = false;
};
