#include "ui/saves/autosave_writer.h"

#include <cerrno>

namespace vostal::ui {

namespace {

// Names a second is tried under before giving up: far more sessions than ever
// start in one second.
constexpr int kNameAttempts = 100;

} // namespace

AutosaveWriter::AutosaveWriter(SaveFiles& disk, std::function<void()> outcomesWaiting)
    : disk_(disk), outcomesWaiting_(std::move(outcomesWaiting))
{
}

AutosaveWriter::~AutosaveWriter()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void AutosaveWriter::submit(AutosaveJob job)
{
    {
        std::lock_guard lock(mutex_);
        if (!jobs_.empty() && jobs_.back().session == job.session)
            jobs_.back() = std::move(job);
        else
            jobs_.push_back(std::move(job));
        // The thread starts with the first autosave: a game that never writes one never starts it.
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void AutosaveWriter::waitUntilIdle()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::vector<AutosaveOutcome> AutosaveWriter::takeOutcomes()
{
    std::lock_guard lock(mutex_);
    return std::exchange(outcomes_, {});
}

void AutosaveWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty())
            return;
        const AutosaveJob job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        const AutosaveOutcome outcome = write(job);
        lock.lock();
        outcomes_.push_back(outcome);
        busy_ = false;
        lock.unlock();
        changed_.notify_all();
        outcomesWaiting_();
        lock.lock();
    }
}

AutosaveOutcome AutosaveWriter::write(const AutosaveJob& job)
{
    AutosaveOutcome outcome{job.session, disk_.makeFolder(job.folder), job.folder};
    if (outcome.error != 0)
        return outcome;
    FileHold hold;
    if (job.session == session_ && !sessionPath_.isEmpty()) {
        outcome.path = sessionPath_;
        outcome.error = disk_.write(sessionPath_, job.bytes, true, &hold);
    } else {
        // A name of its own: never one another session (or another copy of the game) wrote.
        for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
            outcome.path = job.folder + '/' + QByteArray::fromStdString(autosaveName(job.started, attempt));
            outcome.error = disk_.write(outcome.path, job.bytes, false, &hold);
            if (outcome.error != EEXIST)
                break;
        }
        if (outcome.error == 0) {
            session_ = job.session;
            sessionPath_ = outcome.path;
        }
    }
    // The new file was held before it took the name (even when the folder's flush
    // then failed, it stands there); the old one may go now.
    if (hold.holds())
        sessionHold_ = std::move(hold);
    if (outcome.error == 0)
        deleteOldest(job.folder, outcome.path);
    return outcome;
}

// Only after the newer file is whole: a failed write never costs an older one.
void AutosaveWriter::deleteOldest(const QByteArray& folder, const QByteArray& current)
{
    std::vector<FolderFile> files;
    if (disk_.list(folder, files) != 0)
        return;
    for (FolderFile& file : files)
        if (isAutosaveName(file.name))
            file.held = disk_.isHeld(folder + '/' + QByteArray::fromStdString(file.name));
    const std::string currentName = current.mid(folder.size() + 1).toStdString();
    for (const std::string& name : autosavesToDelete(files, currentName))
        disk_.remove(folder + '/' + QByteArray::fromStdString(name));
}

} // namespace vostal::ui
