// Replays the save reader's fuzz corpus (tests/fuzz/saved_game_corpus/): every
// file is read, or refused with a message naming a line the file has, never a
// crash or a stray exception. The seeds also keep the outcome they were made for.

#include "core/saved_game.h"
#include "fuzz/saved_game_catalogue.h"
#include "support/corpus_replay.h"

#include <QtTest>

#include <map>
#include <variant>

using namespace vostal;

namespace {

const QString kCorpus = QStringLiteral(VOSTAL_SOURCE_DIR "/tests/fuzz/saved_game_corpus");

// The line a seed is refused at (0: the file as a whole), or -1 when it is read.
const std::map<QString, int> kSeeds = {
    {"new_game.vostal", -1},
    {"full.vostal", -1},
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
        const GameState catalogue = fuzzing::savedGameCatalogue();
        std::variant<SavedGame, SavedGameError> result;
        const auto thrown = test::thrownBy([&] { result = loadSavedGameFile(file, catalogue); });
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
            const std::string again = writeSavedGame(std::get<SavedGame>(result), catalogue);
            const auto reread = readSavedGame(again, file, catalogue);
            QVERIFY(std::holds_alternative<SavedGame>(reread));
            QVERIFY(std::get<SavedGame>(reread) == std::get<SavedGame>(result));
        }
        if (const int* expected = test::seedOutcome(kSeeds, path))
            QCOMPARE(refusedAt, *expected);
    }
};

QTEST_APPLESS_MAIN(TestSavedGameCorpus)
#include "test_saved_game_corpus.moc"
