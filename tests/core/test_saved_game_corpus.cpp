// Replays the save reader's fuzz corpus (tests/fuzz/saved_game_corpus/): every
// file is read from disk as the game loads it, or refused with a message naming
// a line the file has, never a crash or a stray exception. The seeds also keep
// the outcome they were made for.

#include "core/saved_game.h"
#include "fuzz/saved_game_catalogue.h"
#include "support/corpus_replay.h"
#include "ui/saves/save_files.h"

#include <QtTest>

#include <map>
#include <variant>

using namespace vostal;

namespace {

// Runs saves stored on disk through loadSavedGameFile and checks them in three ways. A corpus file
// must be read or refused without a throw, and if read must come through writeSavedGame and
// readSavedGame unchanged; one listed in kSeeds must also match its outcome there. Two further
// tests take named seeds: one compares the written bytes with a stored save, the other compares
// loaded fields with literal values. The loads share savedGameCatalogue, whose names the reader
// checks the saves against, so renaming its entries means updating the seeds.
const QString kCorpus = QStringLiteral(VOSTAL_SOURCE_DIR "/tests/fuzz/saved_game_corpus");

// The line a seed is refused at (0: the file as a whole), or -1 when it is read.
const std::map<QString, int> kSeeds = {
    {"new_game.vostal", -1},
    {"full.vostal", -1},
    {"part_way.vostal", -1},
    {"crlf.vostal", -1},
    {"bom.vostal", -1},
    {"no_last_line_end.vostal", -1},
    {"blank_lines.vostal", -1},
    {"leap_day_2000.vostal", -1},
    {"empty.vostal", 1},
    {"other_header.vostal", 1},
    {"newer_version.vostal", 1},
    {"invalid_utf8.vostal", 11},
    {"no_equals.vostal", 17},
    {"unknown_key.vostal", 17},
    {"repeated_key.vostal", 17},
    {"missing_key.vostal", 0},
    {"money_33_bits.vostal", 2},
    {"month_13.vostal", 4},
    {"february_30.vostal", 5},
    {"minute_60.vostal", 7},
    {"weekday_0.vostal", 8},
    {"speed_5.vostal", 9},
    {"board_18.vostal", 10},
    {"not_a_number.vostal", 12},
    {"other_catalogue.vostal", 17},
    {"board_name_other.vostal", 11},
    {"monitor_13.vostal", 17},
    {"bad_escape.vostal", 17},
    {"owned_twice.vostal", 18},
};

} // namespace

class TestSavedGameCorpus : public QObject {
    Q_OBJECT

private slots:
    void everySeedIsInTheCorpus() { test::verifySeedsPresent(kCorpus, kSeeds); }

    void everyFileReadsOrIsRefused_data() { test::addCorpusRows(kCorpus, kSeeds.size()); }

    void everyFileReadsOrIsRefused()
    {
        QFETCH(QString, path);
        const std::string file = path.toStdString();
        const GameCatalogue catalogue = fuzzing::savedGameCatalogue();
        std::variant<PlayState, SavedGameError> result;
        const auto thrown = test::thrownBy(
            [&] { result = ui::readSavedGameAt(ui::diskSaveFiles(), QFile::encodeName(path), catalogue); });
        QVERIFY2(!thrown, qPrintable(thrown.value_or(QString())));
        QFile bytes(path);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        const int lines = 1 + int(bytes.readAll().count('\n'));
        int refusedAt = -1;
        if (const auto* error = std::get_if<SavedGameError>(&result)) {
            refusedAt = error->line;
            QVERIFY(error->line >= 0 && error->line <= lines);
            QVERIFY(!error->problem.empty());
            QVERIFY(error->message().find(file) != std::string::npos);
        } else {
            // What is read is written back the same.
            const std::string again = writeSavedGame(std::get<PlayState>(result), catalogue);
            const auto reread = readSavedGame(again, file, catalogue);
            QVERIFY(std::holds_alternative<PlayState>(reread));
            QVERIFY(std::get<PlayState>(reread) == std::get<PlayState>(result));
        }
        if (const int* expected = test::seedOutcome(kSeeds, path))
            QCOMPARE(refusedAt, *expected);
    }

    // Saves as the game writes them, and as an editor may leave them (CR LF, a
    // byte-order mark, no last line end, a blank line): each is written back in
    // the game's own form, byte for byte, so a player's saves survive any change
    // to how the game holds its state.
    void writtenBackByteForByte_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("writtenAs");
        QTest::newRow("new game") << "new_game.vostal"
                                  << "new_game.vostal";
        QTest::newRow("everything owned") << "full.vostal"
                                          << "full.vostal";
        QTest::newRow("part way") << "part_way.vostal"
                                  << "part_way.vostal";
        QTest::newRow("leap day") << "leap_day_2000.vostal"
                                  << "leap_day_2000.vostal";
        // The expected file differs by row: this seed is the CR LF form of full.vostal, while the
        // three below come back as new_game.vostal.
        QTest::newRow("CR LF") << "crlf.vostal"
                               << "full.vostal";
        QTest::newRow("byte-order mark") << "bom.vostal"
                                         << "new_game.vostal";
        QTest::newRow("no last line end") << "no_last_line_end.vostal"
                                          << "new_game.vostal";
        QTest::newRow("blank line") << "blank_lines.vostal"
                                    << "new_game.vostal";
    }

    void writtenBackByteForByte()
    {
        QFETCH(QString, file);
        QFETCH(QString, writtenAs);
        const auto catalogue = fuzzing::savedGameCatalogue();
        const auto result =
            ui::readSavedGameAt(ui::diskSaveFiles(), QFile::encodeName(kCorpus + "/" + file), catalogue);
        QCOMPARE(result.index(), std::size_t(0));
        QFile expected(kCorpus + "/" + writtenAs);
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(QByteArray::fromStdString(writeSavedGame(std::get<0>(result), catalogue)), expected.readAll());
    }

    void aGamePartWayLoadsAsItWasPlayed()
    {
        const auto catalogue = fuzzing::savedGameCatalogue();
        const auto result =
            ui::readSavedGameAt(ui::diskSaveFiles(), QFile::encodeName(kCorpus + "/part_way.vostal"), catalogue);
        QCOMPARE(result.index(), std::size_t(0));
        const auto& game = std::get<0>(result);
        QCOMPARE(game.Money, 8125);
        QCOMPARE(int(game.Time.GameYear), 3);
        QCOMPARE(int(game.Time.GameMonth), 7);
        QCOMPARE(int(game.Time.GameDay), 14);
        QCOMPARE(int(game.Time.GameHour), 19);
        QCOMPARE(int(game.Time.GameMinute), 42);
        QCOMPARE(int(game.Time.GameWeekday), 1);
        QCOMPARE(int(game.TimeSpeed), 0);
        QCOMPARE(int(game.MotherboardIndex), 5);
        QCOMPARE(int(game.CaseLevel), 2);
        QVERIFY(game.FloppyOwned);
        QCOMPARE(int(game.KeyboardLevel), 1);
        QCOMPARE(int(game.MouseLevel), 3);
        QVERIFY(!game.ScsiOwned);
        const auto owned = [](const auto& flags) {
            QList<long> indices;
            for (long i = flags.lower; i <= flags.upper; ++i) {
                if (flags[i])
                    indices.append(i);
            }
            return indices;
        };
        QCOMPARE(owned(game.MonitorOwned), (QList<long>{0, 12}));
        QCOMPARE(owned(game.ProcessorOwned), (QList<long>{9, 40}));
        QCOMPARE(owned(game.MemoryOwned), (QList<long>{3, 4}));
        QCOMPARE(owned(game.HardDiskOwned), (QList<long>{11}));
    }
};

// The generated main has no application object; the moc include after it must stay, as the class
// above is defined in this source file.
QTEST_APPLESS_MAIN(TestSavedGameCorpus)
#include "test_saved_game_corpus.moc"
