// Replays the fuzzer's corpus (tests/fuzz/corpus/) through the reader the game uses:
// every file is read, or refused with an error that names a field and a line, never
// a crash or a stray exception. The seeds also keep the outcome they were made for.

#include "core/catalogue_reader.h"
#include "support/corpus_replay.h"

#include <QtTest>

#include <map>

using namespace vostal;

namespace {

const QString kCorpus = QStringLiteral(VOSTAL_SOURCE_DIR "/tests/fuzz/corpus");

// What a seed was made to show: read whole (fault "ok" and the last hard disk's name,
// which lands there only when all 728 fields were split and decoded right), refused
// at a field and line, or refused for its encoding at a line and column.
struct Outcome {
    const char* fault;
    int fieldNumber;
    int line;
    const char* lastDiskName;
    int column = 0;
};

const std::map<QString, Outcome> kSeeds = {
    {"valid_utf8.txt", {"ok", 0, 0, "Диск 11"}},
    {"valid_cp1251.txt", {"ok", 0, 0, "Диск 11"}},
    {"bom_utf8.txt", {"ok", 0, 0, "Диск 11"}},
    {"crlf.txt", {"ok", 0, 0, "Диск 11"}},
    {"cr_only.txt", {"ok", 0, 0, "Диск 11"}},
    {"one_field_a_line.txt", {"ok", 0, 0, "Диск 11"}},
    {"quoted_spanning_lines.txt", {"ok", 0, 0, "Диск 11"}},
    {"blanks_and_junk_after_quote.txt", {"ok", 0, 0, "Диск 11"}},
    {"number_bounds.txt", {"ok", 0, 0, "Диск 11"}},
    {"long_zero_runs.txt", {"ok", 0, 0, "Диск 11"}},
    {"not_numbers.txt", {"ok", 0, 0, "Диск 11"}},
    {"stray_byte_after_last_field.txt", {"ok", 0, 0, "Диск 11"}},
    // A UTF-8 file with bytes that are not UTF-8 in monitor 0's name (line 13): damaged.
    {"invalid_utf8_in_field.txt", {"damaged", 0, 13, "", 3}},
    {"bom_then_invalid.txt", {"damaged", 0, 47, "", 5}},
    {"utf16_bom.txt", {"wide", 0, 0, ""}},
    {"utf32_bom.txt", {"wide", 0, 0, ""}},
    {"utf16le_no_bom.txt", {"wide", 0, 1, "", 2}},
    {"empty.txt", {"end", 1, 1, ""}},
    {"bom_only.txt", {"end", 1, 1, ""}},
    // 728 line ends are 728 empty fields, the last one ending the file.
    {"empty_fields.txt", {"ok", 0, 0, ""}},
    {"truncated_months.txt", {"end", 8, 8, ""}},
    // Cut in the middle of a letter: the lead byte that ends the file is damage.
    {"truncated_in_quote.txt", {"damaged", 0, 84, "", 3}},
    {"truncated_in_quote_whole_letters.txt", {"end", 385, 84, ""}},
    {"overflow_price.txt", {"overflow", 15, 13, ""}},
    {"overflow_negative_price.txt", {"overflow", 15, 13, ""}},
    {"overflow_long_digits.txt", {"overflow", 15, 13, ""}},
    {"overflow_chance.txt", {"overflow", 16, 13, ""}},
    {"overflow_year.txt", {"overflow", 17, 13, ""}},
};

QString faultName(const std::optional<CatalogueError>& error)
{
    if (!error)
        return "ok";
    switch (error->fault) {
    case CatalogueFault::EndOfFile: return "end";
    case CatalogueFault::Overflow: return "overflow";
    case CatalogueFault::FileNotFound: return "not found";
    case CatalogueFault::CannotOpen: return "cannot open";
    case CatalogueFault::DamagedText: return "damaged";
    case CatalogueFault::WideText: return "wide";
    }
    return "?";
}

} // namespace

class TestCatalogueCorpus : public QObject {
    Q_OBJECT

private slots:
    void everySeedIsInTheCorpus() { test::verifySeedsPresent(kCorpus, kSeeds); }

    void everyFileReadsOrIsRefused_data() { test::addCorpusRows(kCorpus, kSeeds.size()); }

    void everyFileReadsOrIsRefused()
    {
        QFETCH(QString, path);
        const std::string file = path.toStdString();
        GameCatalogue catalogue;
        std::optional<CatalogueError> error;
        const auto thrown = test::thrownBy([&] { error = loadCatalogueFile(file, catalogue); });
        QVERIFY2(!thrown, qPrintable(thrown.value_or(QString())));
        if (error) {
            const bool encoding =
                error->fault == CatalogueFault::DamagedText || error->fault == CatalogueFault::WideText;
            QVERIFY2(encoding || error->fault == CatalogueFault::EndOfFile || error->fault == CatalogueFault::Overflow,
                     qPrintable(faultName(error)));
            if (encoding) {
                // Told by a byte-order mark, or found at a place.
                QVERIFY(error->byteOrderMark || (error->line >= 1 && error->column >= 1));
            } else {
                QVERIFY(error->fieldNumber >= 1 && error->fieldNumber <= kCatalogueFieldCount);
                QCOMPARE(error->fieldsRead, error->fieldNumber - 1);
                QVERIFY(error->line >= 1);
            }
            QVERIFY(error->message().find(file) != std::string::npos);
        }

        const Outcome* expected = test::seedOutcome(kSeeds, path);
        if (!expected)
            return;
        QCOMPARE(faultName(error), QString(expected->fault));
        if (error) {
            QCOMPARE(error->fieldNumber, expected->fieldNumber);
            QCOMPARE(error->line, expected->line);
            QCOMPARE(error->column, expected->column);
        } else {
            QCOMPARE(catalogue.HardDisks[11].Name, std::string(expected->lastDiskName));
        }
    }
};

QTEST_APPLESS_MAIN(TestCatalogueCorpus)
#include "test_catalogue_corpus.moc"
