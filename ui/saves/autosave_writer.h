#pragma once

#include "core/autosave_rules.h"
#include "ui/saves/save_files.h"

#include <QByteArray>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vostal::ui {

// One autosave to write: the game's bytes for a session of the game.
struct AutosaveJob {
    uint64_t session = 0;
    QByteArray folder; // the saves folder, the system's bytes
    LocalTime started; // names the session's file at its first write
    QByteArray bytes;
};

struct AutosaveOutcome {
    uint64_t session = 0;
    int error = 0;   // 0: written whole, the oldest beyond the kept ones deleted
    QByteArray path; // the file written, or the one that failed
};

// Writes autosaves on a thread of its own, so the flush to disk (tens of
// milliseconds on a busy disk) never holds the window's thread, whose clock
// ticks every 5 ms at the fastest speed. Jobs run in order; a job still waiting
// gives way to a newer one of the same session, which holds everything it did.
// Each session writes one file of its own, named at its first write under a name
// no other session has, and holds it until the next session writes; older
// autosaves are deleted only after that write is whole, and never one that a
// running copy of the game holds.
class AutosaveWriter {
public:
    // outcomesWaiting runs on the writer's thread after each job.
    AutosaveWriter(SaveFiles& disk, std::function<void()> outcomesWaiting);
    // Finishes the jobs given, then stops.
    ~AutosaveWriter();

    void submit(AutosaveJob job);
    // Returns once every job given is done.
    void waitUntilIdle();
    std::vector<AutosaveOutcome> takeOutcomes();

private:
    void run();
    AutosaveOutcome write(const AutosaveJob& job);
    void deleteOldest(const QByteArray& folder, const QByteArray& current);

    SaveFiles& disk_;
    std::function<void()> outcomesWaiting_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<AutosaveJob> jobs_;
    std::vector<AutosaveOutcome> outcomes_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
    // The writer's thread alone touches these: the session it last wrote, where,
    // and the hold on that file that keeps other copies from deleting it.
    uint64_t session_ = 0;
    QByteArray sessionPath_;
    FileHold sessionHold_;
};

} // namespace vostal::ui
