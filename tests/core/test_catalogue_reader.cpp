#include "core/catalogue_reader.h"
#include "support/catalogue_fixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

using namespace vostal;
using vostal::test::makeCatalogueFixture;

namespace {

std::optional<CatalogueError> read(const std::string& text, GameState& state)
{
    return readCatalogue(text, "/games/vostal/Goods.txt", state);
}

} // namespace

class TestCatalogueReader : public QObject {
    Q_OBJECT

private slots:
    void wellFormedFileFillsEverySection()
    {
        GameState state;
        state.MonitorOwned[3] = true;
        state.HardDiskOwned[11] = true;
        const auto error = read(makeCatalogueFixture().text() + "\"extra\",1,2\nmore lines\n", state);
        QVERIFY2(!error, error ? error->message().c_str() : "");
        QCOMPARE(state.MonthNames[1], std::string("месяц 1"));
        QCOMPARE(state.MonthNames[12], std::string("месяц 12"));
        QCOMPARE(state.Monitors[12].Name, std::string("monitor 12"));
        QCOMPARE(state.Monitors[12].Info, std::string("описание, monitor 12"));
        QCOMPARE(state.Monitors[12].Price, 112);
        QCOMPARE(state.Monitors[12].Chance, 0.5);
        QCOMPARE(int(state.Monitors[12].MinYear), 2);
        QCOMPARE(state.Motherboards[17].Info3, std::string("board 17 info3"));
        QCOMPARE(state.Motherboards[17].Price, 217);
        QCOMPARE(int(state.Motherboards[17].MinYear), 7);
        QCOMPARE(state.ScsiName(), std::string("Mylex AcceleRAID"));
        QCOMPARE(state.ScsiInfo(), std::string("контроллер"));
        QCOMPARE(state.ScsiPrice(), 390);
        QCOMPARE(state.Processors[76].Name, std::string("cpu 76"));
        QCOMPARE(state.MemoryModules[24].Price, 124);
        QCOMPARE(int(state.MemoryModules[24].MinYear), 0);
        QCOMPARE(state.HardDisks[11].Name, std::string("disk 11"));
        QCOMPARE(int(state.HardDisks[11].MinYear), 1);
        // Reading a catalogue clears the owned flags as it goes.
        QVERIFY(!state.MonitorOwned[3]);
        QVERIFY(!state.HardDiskOwned[11]);
    }

    // The grammar, shown on the first two fields (the month names).
    void fieldGrammar_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("comma separates") << "\"a\",\"b\"\n"
                                         << "a"
                                         << "b";
        QTest::newRow("quoted keeps commas") << "\"a, b, c\"\n\"d\"\n"
                                             << "a, b, c"
                                             << "d";
        QTest::newRow("text after closing quote ignored") << "\"a\" junk,\"b\"\n"
                                                          << "a"
                                                          << "b";
        QTest::newRow("bare loses trailing blanks") << "  a b   ,  c\t\n"
                                                    << "a b"
                                                    << "c";
        QTest::newRow("empty between commas") << ",\"b\"\n"
                                              << ""
                                              << "b";
        QTest::newRow("empty line is a field") << "\n\"b\"\n"
                                               << ""
                                               << "b";
        QTest::newRow("CR LF is one line end") << "a\r\nb\r\n"
                                               << "a"
                                               << "b";
        QTest::newRow("lone CR ends a line") << "a\rb\r"
                                             << "a"
                                             << "b";
        QTest::newRow("quoted line end kept") << "\"a\nb\",c\n"
                                              << "a\nb"
                                              << "c";
    }

    void fieldGrammar()
    {
        QFETCH(QString, head);
        QFETCH(QString, first);
        QFETCH(QString, second);
        auto fixture = makeCatalogueFixture();
        fixture.fields.erase(fixture.fields.begin(), fixture.fields.begin() + 2);
        GameState state;
        const auto error = read(head.toStdString() + fixture.text(), state);
        QVERIFY2(!error, error ? error->message().c_str() : "");
        QCOMPARE(QString::fromStdString(state.MonthNames[1]), first);
        QCOMPARE(QString::fromStdString(state.MonthNames[2]), second);
        QCOMPARE(state.HardDisks[11].Name, std::string("disk 11"));
    }

    // Number fields of monitor 0: price (field 15), chance (16), year (17).
    void numbers_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("chance");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("expectedPrice");
        QTest::addColumn<double>("expectedChance");
        QTest::addColumn<int>("expectedYear");
        QTest::newRow("plain") << "250"
                               << "0.25"
                               << "7" << 250 << 0.25 << 7;
        QTest::newRow("empty reads 0") << ""
                                       << ""
                                       << "" << 0 << 0.0 << 0;
        QTest::newRow("letters read 0") << "abc"
                                        << "часто"
                                        << "12x" << 0 << 0.0 << 0;
        QTest::newRow("exponent is not a number") << "1e9"
                                                  << "5e-1"
                                                  << "2e1" << 0 << 0.0 << 0;
        QTest::newRow("signs and blanks") << " -40 "
                                          << "+1.5"
                                          << " +3" << -40 << 1.5 << 3;
        QTest::newRow("half rounds to even, down") << "12.5"
                                                   << ".5"
                                                   << "2.5" << 12 << 0.5 << 2;
        QTest::newRow("half rounds to even, up") << "13.5"
                                                 << "1."
                                                 << "254.5" << 14 << 1.0 << 254;
        QTest::newRow("quoted number") << "\"99\""
                                       << "\"0.1\""
                                       << "\"9\"" << 99 << 0.1 << 9;
        QTest::newRow("price limits") << "-2147483648"
                                      << "0"
                                      << "255" << int(INT32_MIN) << 0.0 << 255;
        QTest::newRow("year just below 0 rounds to 0") << "2147483647"
                                                       << "0"
                                                       << "-0.4" << INT32_MAX << 0.0 << 0;
    }

    void numbers()
    {
        QFETCH(QString, price);
        QFETCH(QString, chance);
        QFETCH(QString, year);
        auto fixture = makeCatalogueFixture();
        fixture.fields[test::kMonitorFields + 2] = price.toStdString();
        fixture.fields[test::kMonitorFields + 3] = chance.toStdString();
        fixture.fields[test::kMonitorFields + 4] = year.toStdString();
        GameState state;
        const auto error = read(fixture.text(), state);
        QVERIFY2(!error, error ? error->message().c_str() : "");
        QFETCH(int, expectedPrice);
        QFETCH(double, expectedChance);
        QFETCH(int, expectedYear);
        QCOMPARE(state.Monitors[0].Price, expectedPrice);
        QCOMPARE(state.Monitors[0].Chance, expectedChance);
        QCOMPARE(int(state.Monitors[0].MinYear), expectedYear);
    }

    void failures_data()
    {
        QTest::addColumn<int>("field");     // 0-based position to change
        QTest::addColumn<QString>("value"); // new text; "<cut>" ends the file before it
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("fieldNumber");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<QString>("detail"); // must appear in the message
        const int end = int(CatalogueFault::EndOfFile);
        const int over = int(CatalogueFault::Overflow);
        const int year9 = test::kMonitorFields + 9 * 5 + 4;
        QTest::newRow("last year missing") << 727 << "<cut>" << end << 728 << 728 << "год жёсткого диска № 11"
                                           << "Прочитано полей: 727 из 728";
        QTest::newRow("empty file") << 0 << "<cut>" << end << 1 << 1 << "название месяца № 1"
                                    << "Прочитано полей: 0 из 728";
        QTest::newRow("monitor year 256") << year9 << "256" << over << year9 + 1 << year9 + 1 << "год монитора № 9"
                                          << "число 256 вне допустимого диапазона 0..255";
        QTest::newRow("monitor year -1") << year9 << "-1" << over << year9 + 1 << year9 + 1 << "год монитора № 9"
                                         << "число -1 вне допустимого диапазона 0..255";
        const int price40 = test::kProcessorFields + 40 * 5 + 2;
        QTest::newRow("processor price too large")
            << price40 << "2147483648" << over << price40 + 1 << price40 + 1 << "цена процессора № 40"
            << "число 2147483648 вне допустимого диапазона -2147483648..2147483647";
        const int boardYear = test::kMotherboardFields + 5;
        QTest::newRow("motherboard year 300")
            << boardYear << "300" << over << boardYear + 1 << boardYear + 1 << "год материнской платы № 1"
            << "300";
    }

    void failures()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(int, fault);
        QFETCH(int, fieldNumber);
        QFETCH(int, line);
        QFETCH(QString, meaning);
        QFETCH(QString, detail);
        auto fixture = makeCatalogueFixture();
        if (value == "<cut>")
            fixture.fields.resize(std::size_t(field));
        else
            fixture.fields[std::size_t(field)] = value.toStdString();
        GameState state;
        const auto error = read(fixture.text(), state);
        QVERIFY(error);
        QCOMPARE(int(error->fault), fault);
        QCOMPARE(error->fieldNumber, fieldNumber);
        QCOMPARE(error->line, line);
        QCOMPARE(QString::fromStdString(error->fieldMeaning), meaning);
        const QString message = QString::fromStdString(error->message());
        QVERIFY2(message.contains("/games/vostal/Goods.txt"), qPrintable(message));
        QVERIFY2(message.contains(meaning), qPrintable(message));
        QVERIFY2(message.contains(detail), qPrintable(message));
    }

    void extraMemoryValueShiftsTheHardDisks()
    {
        auto fixture = makeCatalogueFixture();
        fixture.fields.insert(fixture.fields.begin() + test::kMemoryFields + 4, "7");
        GameState state;
        QVERIFY(!read(fixture.text(), state));
        QCOMPARE(state.MemoryModules[0].Chance, 0.5);
        QCOMPARE(state.MemoryModules[1].Name, std::string("7"));
        QCOMPARE(state.HardDisks[0].Name, std::string("0.5")); // memory 24's chance
        QVERIFY(state.HardDisks[11].Name != "disk 11");
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<QByteArray>("firstMonth");
        QTest::newRow("utf-8") << QByteArray() << QByteArray("января");
        QTest::newRow("utf-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF") << QByteArray("января");
        // "января" in Windows-1251.
        QTest::newRow("windows-1251") << QByteArray() << QByteArray("\xFF\xED\xE2\xE0\xF0\xFF");
    }

    void encodings()
    {
        QFETCH(QByteArray, prefix);
        QFETCH(QByteArray, firstMonth);
        auto fixture = makeCatalogueFixture();
        fixture.fields[0] = firstMonth.toStdString();
        GameState state;
        QVERIFY(!read(prefix.toStdString() + fixture.text(), state));
        QCOMPARE(QString::fromStdString(state.MonthNames[1]), QStringLiteral("января"));
    }

    void fileOnDisk()
    {
        QTemporaryDir dir;
        const std::string path = dir.filePath("Goods.txt").toStdString();
        GameState state;
        auto error = loadCatalogueFile(path, state);
        QVERIFY(error);
        QCOMPARE(error->fault, CatalogueFault::FileNotFound);
        QVERIFY(QString::fromStdString(error->message()).contains(QString::fromStdString(path)));

        QVERIFY(QDir(dir.path()).mkdir("Goods.txt"));
        error = loadCatalogueFile(path, state);
        QVERIFY(error);
        QCOMPARE(error->fault, CatalogueFault::CannotOpen);
        QVERIFY(QDir(dir.path()).rmdir("Goods.txt"));

        std::ofstream(path, std::ios::binary) << makeCatalogueFixture().text("\r\n");
        QVERIFY(!loadCatalogueFile(path, state));
        QCOMPARE(state.HardDisks[11].Name, std::string("disk 11"));
    }
};

QTEST_APPLESS_MAIN(TestCatalogueReader)
#include "test_catalogue_reader.moc"
