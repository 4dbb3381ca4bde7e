#pragma once

// Stand-ins for the platform services, shared by the window tests: they record
// what a window asked for and answer from a script, so no test ever waits on a
// modal box, a real sound or the time of day.

#include "core/random_source.h"
#include "ui/platform/clock.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/message_boxes.h"
#include "ui/saves/save_files.h"
#include "ui/platform/services.h"
#include "ui/platform/sound_player.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace vostal::test {

struct ShownMessage {
    QString text;
    QString title;
    ui::MessageButtons buttons;
    ui::MessageIcon icon;
};

class RecordingMessageBoxes final : public ui::MessageBoxes {
public:
    // Answers given in turn; when they run out, every box answers defaultAnswer.
    std::deque<int> answers;
    int defaultAnswer = ui::kMessageNo;
    std::vector<ShownMessage> shown;
    // Runs while a box is "open", for tests that act from inside a handler.
    std::function<void()> whileOpen;

    int show(QWidget*, const QString& text, const QString& title, ui::MessageButtons buttons,
             ui::MessageIcon icon) override
    {
        shown.push_back({text, title.isEmpty() ? ui::programTitle() : title, buttons, icon});
        if (whileOpen)
            whileOpen();
        if (answers.empty())
            return buttons == ui::MessageButtons::Ok ? ui::kMessageOk : defaultAnswer;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Returns the scripted numbers in turn, then repeats the last one.
class ScriptedRandom final : public RandomSource {
public:
    std::deque<float> numbers;
    int reseeds = 0;
    int draws = 0;

    void reseedFromTimeOfDay() override { ++reseeds; }
    float nextUniform() override
    {
        ++draws;
        if (numbers.empty())
            return last_;
        last_ = numbers.front();
        numbers.pop_front();
        return last_;
    }

private:
    float last_ = 0.0f;
};

class RecordingSoundPlayer final : public ui::SoundPlayer {
public:
    QStringList played;
    void playAsync(const std::string& listedName) override { played << QString::fromStdString(listedName); }
};

// Dialogs answered from a script: each ask takes the next answer (an empty
// text is a cancel). The answers are files in the test's own temporary home,
// which holds its saves folder too.
class FakeFileDialogs final : public ui::FileDialogs {
public:
    std::deque<QString> saveAnswers;
    std::deque<QString> openAnswers;
    QStringList askedIn; // the folder each dialog opened in
    QTemporaryDir home;
    // What the window system does while a dialog is open, when a test says.
    std::function<void()> whileOpen;

    QString askSavePath(QWidget*, const QString& folder) override { return answer(saveAnswers, folder); }
    QString askOpenPath(QWidget*, const QString& folder) override { return answer(openAnswers, folder); }

private:
    QString answer(std::deque<QString>& answers, const QString& folder)
    {
        askedIn << folder;
        if (whileOpen)
            whileOpen();
        if (answers.empty())
            return {};
        const QString path = answers.front();
        answers.pop_front();
        return path;
    }
};

// System calls as a file system without renameat2's RENAME_NOREPLACE and without
// hard links answers them (vfat, some network and FUSE file systems), when asked
// to; else the system's own.
class RefusingDiskCalls : public ui::DiskCalls {
public:
    std::atomic<bool> refuseNoReplaceAndLinks{false};

    int renameNoReplace(const char* from, const char* to) override
    {
        if (!refuseNoReplaceAndLinks)
            return DiskCalls::renameNoReplace(from, to);
        errno = EINVAL;
        return -1;
    }
    int link(const char* from, const char* to) override
    {
        if (!refuseNoReplaceAndLinks)
            return DiskCalls::link(from, to);
        errno = EPERM;
        return -1;
    }
};

// The saves folder of a test: real files in the test's temporary folder, not
// flushed to the disk (tests write thousands), and writes that fail on demand
// with the system's error number, as a full disk or a read-only one would.
// Called from the autosave's thread as well, hence the atomics.
class FakeSaveFiles final : public ui::SaveFiles {
public:
    explicit FakeSaveFiles(QString savesFolder) : savesFolder_(std::move(savesFolder)) {}

    std::atomic<int> failWritesWith{0};
    // When not empty, only writes under this folder fail. Set while no write is under way.
    QByteArray failOnlyUnder;
    std::atomic<int> writes{0}; // writes tried, failed ones too
    // The calls under the writes, for tests that refuse some as a file system would.
    RefusingDiskCalls calls;

    QString savesFolder() const override { return savesFolder_; }
    int makeFolder(const QByteArray& folder) override { return disk_.makeFolder(folder); }
    int write(const QByteArray& path, const QByteArray& bytes, bool replace, ui::FileHold* hold = nullptr) override
    {
        ++writes;
        if (const int error = failWritesWith.load(); error && path.startsWith(failOnlyUnder))
            return error;
        return disk_.write(path, bytes, replace, hold);
    }
    SavedGameFile read(const QByteArray& path, qsizetype maxBytes) override { return disk_.read(path, maxBytes); }
    bool exists(const QByteArray& path) override { return disk_.exists(path); }
    int list(const QByteArray& folder, std::vector<FolderFile>& files) override { return disk_.list(folder, files); }
    int remove(const QByteArray& path) override { return disk_.remove(path); }
    ui::FileHold hold(const QByteArray& path) override { return disk_.hold(path); }
    bool isHeld(const QByteArray& path) override { return disk_.isHeld(path); }
    bool writeProtected(const QByteArray& path) override { return disk_.writeProtected(path); }

private:
    QString savesFolder_;
    ui::DiskSaveFiles disk_{false, calls};
};

// Real time as the test sets it, for the game clock's pacer and the autosave
// alike; the wall clock starts at 16.12.2026 21:05:00 (in UTC for file times).
class FakeClock final : public ui::Clock {
public:
    int64_t nowNs = 1'000'000'000'000;
    LocalTime local{2026, 12, 16, 21, 5, 0};
    int64_t wallNs = 1'797'455'100'000'000'000;

    int64_t monotonicNs() override { return nowNs; }
    LocalTime localTime() override { return local; }
    int64_t wallClockNs() override { return wallNs; }
    // Both clocks move on; the wall clock within its day, by the whole seconds
    // it passed, so a thousand steps of 1 ms move it one second.
    void advance(int64_t ms)
    {
        const int64_t secondsBefore = wallNs / 1'000'000'000;
        nowNs += ms * 1'000'000;
        wallNs += ms * 1'000'000;
        int seconds =
            local.hour * 3600 + local.minute * 60 + local.second + int(wallNs / 1'000'000'000 - secondsBefore);
        local.hour = seconds / 3600 % 24;
        local.minute = seconds / 60 % 60;
        local.second = seconds % 60;
    }
};

// One set of fakes, bundled as the windows expect them.
struct FakeServices {
    RecordingMessageBoxes messages;
    ScriptedRandom random;
    RecordingSoundPlayer sounds;
    FakeFileDialogs files;
    FakeSaveFiles disk{files.home.filePath(QStringLiteral("saves"))};
    FakeClock clock;
    ui::Services services{messages, random, sounds, files, disk, clock};
};

} // namespace vostal::test
