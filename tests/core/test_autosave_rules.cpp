// The autosave's rules as plain tables: the names sessions get, which files the
// folder keeps from every starting state, when a game counts as changed and when
// a session writes, and the Russian reasons for failed reads and writes.

#include "core/autosave_rules.h"
#include "core/failure_reasons.h"
#include "core/game_clock.h"
#include "core/saved_game.h"

#include <QtTest>

#include <cerrno>

using namespace vostal;

// Test tables keep each cell by its Qt meta-type, so these vectors are declared as meta-types
// before addColumn and QFETCH use them. The macro specialises a template of Qt's, which is why
// both lines stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(std::vector<vostal::FolderFile>)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// Nanoseconds of a last write, minutes apart.
int64_t atMinute(int minute)
{
    // The cast comes first so the whole product is computed in 64 bits: one minute is already
    // 60,000,000,000 ns, far past a 32-bit int. A negative minute works too and gives a time
    // before the epoch, which one row below uses.
    return int64_t(minute) * 60 * 1'000'000'000;
}

// These five names run from oldest to newest by the date and time written in them. Rows pair them
// with write times that agree or disagree with that order, so a change to one name can alter what
// many rows expect.
const char* const kA = "autosave 2026-12-14 20.00.00.vostal";
const char* const kB = "autosave 2026-12-15 20.00.00.vostal";
const char* const kC = "autosave 2026-12-16 20.00.00.vostal";
// This is the second session of kC's second, so it counts as newer than kC. Plain text order would
// say the opposite: after "20.00.00" kD has a space and kC a dot, and the space sorts first.
const char* const kD = "autosave 2026-12-16 20.00.00 (2).vostal";
const char* const kNow = "autosave 2026-12-16 21.05.00.vostal";

// The starting point for both the comparison table and the session table. Money is pinned to 4321,
// so the 4000 set in the comparison cases differs from it whatever openingPlay gives.
PlayState aGame()
{
    PlayState game = openingPlay();
    game.Money = 4321;
    return game;
}

// The game comes in by value, so the caller's own copy changes only if it assigns the result back,
// as the session test does.
PlayState minutesLater(PlayState game, int minutes)
{
    // The sum is an int, cast back to eight bits. Nothing carries into the hour: the minute is
    // just a field that differs, and the rows below add at most four minutes to a game.
    game.Time.GameMinute = uint8_t(game.Time.GameMinute + minutes);
    return game;
}

} // namespace

// Qt Test finds these functions because they are private slots. For a slot X it runs X_data first,
// then X once for each row that was added. The object holds no state, so rows and tests may run
// alone or in another order.
class TestAutosaveRules : public QObject {
    Q_OBJECT

private slots:
    void sessionNames_data()
    {
        // The column names must match the variable names in QFETCH, and the types must match as
        // well. Values after newRow are taken in the order the columns were added.
        QTest::addColumn<int>("attempt");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 1 << "autosave 2026-03-05 07.08.09.vostal";
        // The number in brackets is the attempt itself and starts at 2; attempt 1 has no suffix at
        // all.
        QTest::newRow("second in the same second") << 2 << "autosave 2026-03-05 07.08.09 (2).vostal";
        QTest::newRow("twelfth") << 12 << "autosave 2026-03-05 07.08.09 (12).vostal";
    }

    void sessionNames()
    {
        QFETCH(int, attempt);
        QFETCH(QString, name);
        // The single-digit month, day, hour, minute and second show the padding: {2026, 3, 5, 7,
        // 8, 9} must become 2026-03-05 07.08.09.
        QCOMPARE(QString::fromStdString(autosaveName({2026, 3, 5, 7, 8, 9}, attempt)), name);
        // A name that is made must also be recognised, or the session's file would fall outside
        // the set of autosaves that the keeping rule counts.
        QVERIFY(isAutosaveName(name.toStdString()));
    }

    void whatIsAnAutosave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("autosave");
        QTest::newRow("a session's") << "autosave 2026-12-16 21.05.00.vostal" << true;
        QTest::newRow("a second one") << "autosave 2026-12-16 21.05.00 (3).vostal" << true;
        QTest::newRow("earlier versions' single file") << "autosave.vostal" << false;
        QTest::newRow("earlier versions' previous one") << "autosave-previous.vostal" << false;
        QTest::newRow("the player's own save") << "вечер.vostal" << false;
        // The right beginning and the right extension are not enough: between the seconds and
        // .vostal only a bracketed number may stand, so a renamed copy remains the player's own
        // file.
        QTest::newRow("a player's save named alike") << "autosave 2026-12-16 21.05.00 копия.vostal" << false;
        QTest::newRow("a temporary file of a write") << ".autosave 2026-12-16 21.05.00.vostal.Ab12Cd" << false;
        QTest::newRow("another extension") << "autosave 2026-12-16 21.05.00.txt" << false;
        QTest::newRow("letters for digits") << "autosave 2026-12-1x 21.05.00.vostal" << false;
        // Recognition mirrors how names are made: attempt 1 gives no brackets and later numbers
        // have no padding, so "(1)" and "(02)" are both refused.
        QTest::newRow("(1) is never made") << "autosave 2026-12-16 21.05.00 (1).vostal" << false;
        QTest::newRow("a leading zero") << "autosave 2026-12-16 21.05.00 (02).vostal" << false;
    }

    void whatIsAnAutosave()
    {
        QFETCH(QString, name);
        QFETCH(bool, autosave);
        QCOMPARE(isAutosaveName(name.toStdString()), autosave);
    }

    // The session's file was just written whole; the folder keeps three.
    void keepingFromEveryStartingState_data()
    {
        // Each file is a name, a last write in nanoseconds and, where given, a flag that a running
        // copy holds it. The expected list has an order too: files to delete come newest first, as
        // in {kB, kA}.
        QTest::addColumn<std::vector<FolderFile>>("files");
        QTest::addColumn<std::vector<std::string>>("deleted");
        QTest::newRow("none but the current")
            << std::vector<FolderFile>{{kNow, atMinute(100)}} << std::vector<std::string>{};
        QTest::newRow("an empty listing") << std::vector<FolderFile>{} << std::vector<std::string>{};
        QTest::newRow("only older ones, fewer than kept")
            << std::vector<FolderFile>{{kA, atMinute(1)}, {kB, atMinute(2)}} << std::vector<std::string>{};
        // The current file uses up one of the three places only when it is listed. Here it is not,
        // so kD, kC and kB all stay and just kA goes.
        QTest::newRow("only older ones, more than kept, the current not listed")
            << std::vector<FolderFile>{{kA, atMinute(1)}, {kB, atMinute(2)}, {kC, atMinute(3)}, {kD, atMinute(4)}}
            << std::vector<std::string>{kA};
        // The input is deliberately shuffled, as a folder listing promises no order. The current
        // file, kD and kC fill the three places; kB and kA go.
        QTest::newRow("several with the current") << std::vector<FolderFile>{{kC, atMinute(3)},
                                                                             {kNow, atMinute(100)},
                                                                             {kA, atMinute(1)},
                                                                             {kD, atMinute(4)},
                                                                             {kB, atMinute(2)}}
                                                  << std::vector<std::string>{kB, kA};
        QTest::newRow("the current is the oldest by its last write and stays")
            << std::vector<FolderFile>{{kNow, atMinute(0)}, {kA, atMinute(1)}, {kB, atMinute(2)}, {kC, atMinute(3)}}
            << std::vector<std::string>{kA};
        // kA was written at minute 500, later than all the others, yet its name carries the oldest
        // date, so it is the one deleted.
        QTest::newRow("the name's time orders: a file written last keeps no place for it")
            << std::vector<FolderFile>{{kNow, atMinute(100)}, {kA, atMinute(500)}, {kB, atMinute(2)}, {kC, atMinute(3)}}
            << std::vector<std::string>{kA};
        QTest::newRow("an evening written while the clock stood in the past is still the newest")
            << std::vector<FolderFile>{{kNow, atMinute(100)}, {kC, atMinute(-9000)}, {kB, atMinute(2)}, {kA, atMinute(3)}}
            << std::vector<std::string>{kA};
        // All the older files share one write time, so only the names can decide: kD and kC fill
        // the two places beside the current file, and kB goes.
        QTest::newRow("a second session of the same second is the newer")
            << std::vector<FolderFile>{{kNow, atMinute(100)}, {kC, atMinute(5)}, {kD, atMinute(5)}, {kB, atMinute(5)}}
            << std::vector<std::string>{kB};
        // The places go to the current file, (10) and (9). Compared as text, "(10)" would sort
        // before "(2)" and "(9)", and the newest of the older sessions would be lost.
        QTest::newRow("(10) is newer than (9) and (2): numbers, not letters")
            << std::vector<FolderFile>{{kNow, atMinute(100)},
                                       {"autosave 2026-12-16 20.00.00 (9).vostal", atMinute(1)},
                                       {kC, atMinute(1)},
                                       {"autosave 2026-12-16 20.00.00 (10).vostal", atMinute(1)},
                                       {kD, atMinute(1)}}
            << std::vector<std::string>{kD, kC};
        // The current file, kD and kC fill the three places. kA lies beyond them but is held, so
        // it stays as a fourth file, without saving kB.
        QTest::newRow("a file a running copy holds stays however old, and takes no place")
            << std::vector<FolderFile>{{kNow, atMinute(100)},
                                       {kA, atMinute(1), true},
                                       {kB, atMinute(2)},
                                       {kC, atMinute(3)},
                                       {kD, atMinute(4)}}
            << std::vector<std::string>{kB};
        // Compare with the row above: kD is held but is also among the three newest, so it uses a
        // place like any other file. The current file, kD and kC stay; kB does not move up.
        QTest::newRow("a held file among the newest takes its place")
            << std::vector<FolderFile>{{kNow, atMinute(100)},
                                       {kA, atMinute(1)},
                                       {kB, atMinute(2)},
                                       {kC, atMinute(3)},
                                       {kD, atMinute(4), true}}
            << std::vector<std::string>{kB, kA};
        // The limit can be exceeded: kA and kB are past the three places, but both are held, so
        // all five files remain.
        QTest::newRow("every older one held: none deleted")
            << std::vector<FolderFile>{{kNow, atMinute(100)},
                                       {kA, atMinute(1), true},
                                       {kB, atMinute(2), true},
                                       {kC, atMinute(3)},
                                       {kD, atMinute(4)}}
            << std::vector<std::string>{};
        // Six files are listed, but only three have autosave names, exactly the number kept. If
        // the others were counted, something here would have to go.
        QTest::newRow("other files are never counted nor deleted")
            << std::vector<FolderFile>{{kNow, atMinute(100)},
                                       {"autosave.vostal", atMinute(0)},
                                       {"autosave-previous.vostal", atMinute(0)},
                                       {"вечер.vostal", atMinute(0)},
                                       {kA, atMinute(1)},
                                       {kB, atMinute(2)}}
            << std::vector<std::string>{};
    }

    void keepingFromEveryStartingState()
    {
        QFETCH(std::vector<FolderFile>, files);
        QFETCH(std::vector<std::string>, deleted);
        // The limit of 3 is passed explicitly to keep the tables short. The vectors are compared
        // element by element, so a right set in the wrong order also fails.
        QCOMPARE(autosavesToDelete(files, kNow, 3), deleted);
    }

    void theGameKeepsTenSessions()
    {
        // Eleven sessions in all: the current one and ten more, named 10.00.00 to 10.09.00. With
        // no limit passed, the default applies: the current file and the nine newest others stay,
        // and 10.00.00 goes.
        std::vector<FolderFile> files{{kNow, atMinute(100)}};
        for (int i = 0; i < 10; ++i)
            files.push_back({autosaveName({2026, 1, 1, 10, i, 0}), atMinute(i)});
        QCOMPARE(autosavesToDelete(files, kNow), std::vector<std::string>{"autosave 2026-01-01 10.00.00.vostal"});
    }

    void changes_data()
    {
        // The enum values travel as plain ints, so the columns need no further meta-type and a
        // failure prints numbers.
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("change");
        // field: 0 nothing, 1 a minute, 2 the day, 3 money, 4 the speed, 5 a monitor, 6 the case, 7 money and a minute
        QTest::newRow("nothing") << 0 << int(GameChange::None);
        QTest::newRow("a game minute") << 1 << int(GameChange::TimeOnly);
        QTest::newRow("a game day") << 2 << int(GameChange::TimeOnly);
        QTest::newRow("money") << 3 << int(GameChange::Play);
        QTest::newRow("the speed") << 4 << int(GameChange::Play);
        QTest::newRow("a monitor bought") << 5 << int(GameChange::Play);
        QTest::newRow("the case upgraded") << 6 << int(GameChange::Play);
        // When both kinds of change are present, play outweighs time; otherwise a purchase made
        // while the clock runs would pass for mere ticking.
        QTest::newRow("money while the clock ran") << 7 << int(GameChange::Play);
    }

    void changes()
    {
        QFETCH(int, field);
        QFETCH(int, change);
        // Only one copy is altered. The fixed values set in the cases must differ from those of
        // the opening game, or a row would compare two equal games.
        const PlayState before = aGame();
        PlayState after = before;
        switch (field) {
        case 1: after.Time.GameMinute += 1; break;
        case 2: after.Time.GameDay += 1; break;
        case 3: after.Money = 4000; break;
        case 4: after.TimeSpeed = 4; break;
        case 5: after.MonitorOwned[3] = true; break;
        case 6: after.CaseLevel = 2; break;
        case 7:
            after.Money = 4000;
            after.Time.GameMinute += 1;
            break;
        default: break;
        }
        QCOMPARE(int(compareGames(before, after)), change);
    }

    // A session's life as a table of steps: each step moves real time, changes the
    // game or not, asks on an occasion, and expects a write or none.
    void whenASessionWrites_data()
    {
        // Each step gives exactly one character in the result: 1 for a write, 0 for none, and -
        // for an F. The two strings can therefore be read side by side.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("writes");
        // A step: time in seconds, then t (a game minute), m (money), - (nothing),
        // then the occasion: P (player), T (tick), E (exit); F makes the last write fail.
        QTest::newRow("a start with only the clock running writes nothing, even at exit")
            << "1tT 31tT 61tT 62tE"
            << "0000";
        QTest::newRow("a purchase is written at once") << "5mP"
                                                       << "1";
        // The interval is 30 seconds, counted here from the session's start at 0, as nothing has
        // been written yet: 29 s is too early and 30 s is due. The purchase is remembered although
        // the later steps change only the clock.
        QTest::newRow("a purchase the player's action missed is written at the tick after the interval")
            << "5mT 29tT 30tT"
            << "001";
        // The interval runs from the last write. After the write at 1 s, the tick at 30 s is only
        // 29 s later, so the next write falls at 31 s and the one after at 61 s.
        QTest::newRow("after play the clock's changes go at every interval, none between")
            << "1mP 10tT 30tT 31tT 61tT"
            << "10011";
        QTest::newRow("nothing changed, nothing written however long") << "1mP 31-T 62-T 400-T 401-E"
                                                                       << "10000";
        QTest::newRow("the exit writes what the interval had not yet") << "1mP 5tT 6tE"
                                                                       << "101";
        QTest::newRow("the exit writes nothing that is written") << "1mP 2-E"
                                                                 << "10";
        // A player's action alone is not play: the game must differ by more than its clock. So the
        // step at 0 s starts nothing, and the minute gained by 31 s is not written.
        QTest::newRow("a load or a new game left alone writes nothing, its clock running or not")
            << "0-P 31tT 32-E"
            << "000";
        QTest::newRow("a loaded game is written once the player plays") << "0-P 5mP 6tE"
                                                                        << "011";
        // The failed attempt at 1 s still starts the interval. The ticks at 2 s and 20 s stay
        // quiet and the retry comes at 31 s, though the game itself has not changed since.
        QTest::newRow("a failed write is tried again at the interval, not at every tick")
            << "1mP F 2-T 20-T 31-T"
            << "1-001";
        QTest::newRow("a failed write is tried again at the exit") << "1mP F 2-E"
                                                                   << "1-1";
    }

    void whenASessionWrites()
    {
        QFETCH(QString, steps);
        QFETCH(QString, writes);
        // The interval and all times given to the tracker are in milliseconds, while the steps are
        // in seconds.
        AutosaveTracker tracker(30'000);
        PlayState game = aGame();
        // This sets the game that later ones are compared with; without it the first step would
        // have no baseline.
        tracker.startSession(game, 0);
        QString written;
        for (const QString& step : steps.split(' ')) {
            // F carries no time or occasion, so it must be handled before the step is cut up
            // below. It reports on the write that the previous step began.
            if (step == "F") {
                tracker.failed();
                written += '-';
                continue;
            }
            // The last two characters are the change and the occasion, and the rest is the time:
            // "31tT" gives 31 s, or 31000 ms, then t, then T.
            const int64_t nowMs = step.left(step.size() - 2).toLongLong() * 1000;
            const QChar change = step.at(step.size() - 2);
            if (change == 't')
                game = minutesLater(game, 1);
            else if (change == 'm')
                game.Money -= 10;
            const QChar on = step.back();
            const AutosaveOccasion occasion = on == 'P'   ? AutosaveOccasion::PlayerAction
                                              : on == 'T' ? AutosaveOccasion::Tick
                                                          : AutosaveOccasion::Exit;
            // The question and the record are separate calls: due says whether to write, and
            // writing tells the tracker which game went out and when. Calling writing without a
            // due write would shift the interval for later steps.
            const bool due = tracker.due(game, nowMs, occasion);
            if (due)
                tracker.writing(game, nowMs);
            written += due ? '1' : '0';
        }
        QCOMPARE(written, writes);
    }

    // The saves folder at a start: which leftovers of interrupted writes go.
    void staleTemporariesOfTheGameAlone_data()
    {
        QTest::addColumn<std::vector<FolderFile>>("files");
        QTest::addColumn<std::vector<std::string>>("removed");
        // This must equal the time passed in the test function below, since the ages in the rows
        // are counted back from it.
        const int64_t now = atMinute(100);
        QTest::newRow("the game's own, two minutes old")
            << std::vector<FolderFile>{{".vostal.Ab12Cd", atMinute(98)}} << std::vector<std::string>{".vostal.Ab12Cd"};
        QTest::newRow("half a minute old: a write may be under way")
            << std::vector<FolderFile>{{".vostal.Ab12Cd", now - 30'000'000'000}} << std::vector<std::string>{};
        // The age must be more than a minute: exactly 60,000,000,000 ns is still left alone, while
        // the two minutes of the first row are enough.
        QTest::newRow("exactly a minute: not yet")
            << std::vector<FolderFile>{{".vostal.Ab12Cd", now - 60'000'000'000}} << std::vector<std::string>{};
        QTest::newRow("old, but a write holds it")
            << std::vector<FolderFile>{{".vostal.Ab12Cd", atMinute(1), true}} << std::vector<std::string>{};
        // The age comes out negative, minus 100 minutes, so the file is not taken for an old one.
        QTest::newRow("written in the future by a wrong clock: left")
            << std::vector<FolderFile>{{".vostal.Ab12Cd", atMinute(200)}} << std::vector<std::string>{};
        // Most of these break the pattern in one place: five characters at the end, seven, a
        // hyphen among the six, or no leading dot. An old write time alone never makes a file
        // removable.
        QTest::newRow("not the game's pattern, however old")
            << std::vector<FolderFile>{{".vostal.Ab12C", atMinute(1)},
                                       {".vostal.Ab12Cde", atMinute(1)},
                                       {".vostal.Ab-2Cd", atMinute(1)},
                                       {"vostal.Ab12Cd", atMinute(1)},
                                       {".autosave 2026-12-16 21.05.00.vostal.Ab12Cd", atMinute(1)},
                                       {kA, atMinute(1)},
                                       {"вечер.vostal", atMinute(1)}}
            << std::vector<std::string>{};
    }

    void staleTemporariesOfTheGameAlone()
    {
        QFETCH(std::vector<FolderFile>, files);
        QFETCH(std::vector<std::string>, removed);
        QCOMPARE(staleTemporaries(files, atMinute(100)), removed);
    }

    void theDataFolderFollowsTheXdgRules_data()
    {
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("folder");
        QTest::newRow("XDG_DATA_HOME absolute") << "/d/data" << "/home/ira" << "/d/data";
        QTest::newRow("XDG_DATA_HOME unset") << "" << "/home/ira" << "/home/ira/.local/share";
        // A relative value is not joined to the current folder; the choice falls through to HOME
        // just as if the variable were unset.
        QTest::newRow("XDG_DATA_HOME relative: ignored") << "data" << "/home/ira" << "/home/ira/.local/share";
        QTest::newRow("XDG_DATA_HOME dot-relative: ignored") << "./x" << "/home/ira" << "/home/ira/.local/share";
        QTest::newRow("HOME unset: the account's home") << "" << "" << "/home/account/.local/share";
        QTest::newRow("HOME relative: the account's home") << "" << "ira" << "/home/account/.local/share";
        QTest::newRow("HOME with a trailing slash") << "" << "/home/ira/" << "/home/ira/.local/share";
        // The slash at the end of HOME is not doubled, and for the root it must not vanish either:
        // the result is still an absolute path.
        QTest::newRow("HOME the root") << "" << "/" << "/.local/share";
    }

    void theDataFolderFollowsTheXdgRules()
    {
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, home);
        QFETCH(QString, folder);
        // The last argument is the account's home, used when HOME is missing or relative. All
        // three values are passed in, so the test does not depend on the environment it runs in.
        QCOMPARE(QString::fromStdString(dataHomeFolder(xdgDataHome.toStdString(), home.toStdString(), "/home/account")),
                 folder);
    }

    void failureReasonsInRussian_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << ENOSPC << "на диске не осталось места";
        QTest::newRow("quota") << EDQUOT << "исчерпана квота на диске";
        QTest::newRow("permission") << EACCES << "нет прав доступа к файлу или папке";
        QTest::newRow("not permitted") << EPERM << "нет прав доступа к файлу или папке";
        QTest::newRow("read-only") << EROFS << "диск доступен только для чтения";
        QTest::newRow("a folder where the file should be") << EISDIR << "на месте файла стоит папка";
        QTest::newRow("a file where a folder should be") << ENOTDIR << "на месте папки в пути стоит файл";
        QTest::newRow("over the size limit") << EFBIG << "файл больше, чем разрешает ограничение на размер файлов";
        QTest::newRow("path too long") << ENAMETOOLONG << "слишком длинный путь или имя файла";
        QTest::newRow("not found") << ENOENT << "файл или папка не найдены";
        QTest::newRow("input or output") << EIO << "ошибка чтения или записи на диске";
        // EXDEV is error 18 on Linux, and the words in brackets are the C library's English text,
        // so this row depends on the platform and on an untranslated locale.
        QTest::newRow("anything else names the system's number")
            << EXDEV << "ошибка системы 18 (Invalid cross-device link)";
    }

    void failureReasonsInRussian()
    {
        QFETCH(int, error);
        QFETCH(QString, reason);
        QCOMPARE(QString::fromStdString(failureReason(error)), reason);
    }

    // The record a read gives, from any disk: each kind of trouble in the player's words.
    void whatAReadFoundIsSaidPlainly_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("problem");
        using Kind = SavedGameFile::Kind;
        // Only ENOENT gives the plain "not found". With the same kind but another error, as in the
        // next two rows, the file may well exist, so the message says it can't be read and adds
        // the reason.
        QTest::newRow("nothing there") << int(Kind::Missing) << ENOENT << "Файл не найден";
        QTest::newRow("no permission to look")
            << int(Kind::Missing) << EACCES << "Файл не удаётся прочитать: нет прав доступа к файлу или папке";
        QTest::newRow("a file in the path")
            << int(Kind::Missing) << ENOTDIR << "Файл не удаётся прочитать: на месте папки в пути стоит файл";
        // For a folder or a pipe the kind alone decides the message, with the error at 0.
        QTest::newRow("a folder") << int(Kind::Folder) << 0 << "Это папка, а не файл";
        QTest::newRow("a pipe") << int(Kind::Other) << 0 << "Это не обычный файл";
        QTest::newRow("a failing disk") << int(Kind::Regular) << EIO
                                        << "Файл не удаётся прочитать: ошибка чтения или записи на диске";
    }

    void whatAReadFoundIsSaidPlainly()
    {
        QFETCH(int, kind);
        QFETCH(int, error);
        QFETCH(QString, problem);
        // The record is filled in by hand, so troubles such as a failing disk can be tested
        // without one.
        SavedGameFile file;
        file.kind = SavedGameFile::Kind(kind);
        file.error = error;
        const auto result = readSavedGameFile(file, "/s/x.vostal", GameCatalogue{});
        // QVERIFY leaves the test if the result is not an error; otherwise std::get on the next
        // line would throw.
        QVERIFY(std::holds_alternative<SavedGameError>(result));
        QCOMPARE(QString::fromStdString(std::get<SavedGameError>(result).problem), problem);
    }
};

// No application object is created, as nothing tested here needs one or an event loop. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_APPLESS_MAIN(TestAutosaveRules)
#include "test_autosave_rules.moc"
