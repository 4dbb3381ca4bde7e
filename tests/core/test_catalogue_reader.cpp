/*
 * Checks how the goods catalogue is read: its 728 fields are split, decoded and turned into
 * numbers in fixed sections, or the file is refused with an error that tells the field, the line
 * and, for a bad encoding, the column. A test takes the fixture's list of fields, changes a few,
 * joins them into text and passes it to read(); an empty optional means success. Only fileOnDisk
 * goes through a real file. The fixture writes one field a line, so field and line numbers agree
 * until a test puts a line end inside a field. Positions in the list count from 0, field numbers
 * in errors from 1.
 */
#include "core/catalogue_reader.h"
#include "support/catalogue_fixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <fstream>

using namespace vostal;
using vostal::test::makeCatalogueFixture;

namespace {

// Reads from memory under a fixed path. No file is needed there: the path serves the error
// messages, where the tests look for it.
std::optional<CatalogueError> read(const std::string& text, GameCatalogue& catalogue)
{
    return readCatalogue(text, "/games/vostal/Goods.txt", catalogue);
}

// The fixture's texts in Windows-1251: its Cyrillic is the 64 letters А..я, 0xC0..0xFF there.
test::CatalogueFixture inWindows1251(test::CatalogueFixture fixture)
{
    // Each field is decoded from UTF-8 and its letters are moved as one block: А (U+0410) becomes
    // 0xC0 and я (U+044F) becomes 0xC0 + 0x3F = 0xFF. ё (U+0451) lies outside the block; it or any
    // other such character ends the program through qFatal instead of slipping into the test as a
    // wrong byte.
    for (std::string& field : fixture.fields) {
        std::string bytes;
        for (const QChar c : QString::fromStdString(field)) {
            if (c.unicode() < 0x80)
                bytes += char(c.unicode());
            else if (c.unicode() >= 0x410 && c.unicode() <= 0x44F)
                bytes += char(0xC0 + (c.unicode() - 0x410));
            else
                qFatal("no Windows-1251 byte for U+%04X in the fixture", unsigned(c.unicode()));
        }
        field = bytes;
    }
    return fixture;
}

// The fixture with every text beyond ASCII replaced by an ASCII one.
test::CatalogueFixture asciiOnly(test::CatalogueFixture fixture)
{
    // The cast is needed because char may be signed, and then no char would ever reach 0x80.
    // Number fields are plain ASCII and stay as they are, so the file still reads without an
    // overflow.
    for (std::string& field : fixture.fields) {
        if (std::any_of(field.begin(), field.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            field = "\"text\"";
    }
    return fixture;
}

} // namespace

// The table tests make a new fixture and a new GameCatalogue for each row, so a value left by one
// row cannot pass for the result of the next.
class TestCatalogueReader : public QObject {
    Q_OBJECT

private slots:
    void wellFormedFileFillsEverySection()
    {
        GameCatalogue catalogue;
        // The fixture already holds all 728 fields, so the text added behind it must be neither
        // read nor reported.
        const auto error = read(makeCatalogueFixture().text() + "\"extra\",1,2\nmore lines\n", catalogue);
        QVERIFY2(!error, error ? error->message().c_str() : "");
        QCOMPARE(catalogue.MonthNames[1], std::string("месяц 1"));
        QCOMPARE(catalogue.MonthNames[12], std::string("месяц 12"));
        // The checks look at the last item of a section. Fields are placed by counting alone, so
        // one field too many or too few earlier on would shift these values.
        QCOMPARE(catalogue.Monitors[12].Name, std::string("monitor 12"));
        // The comma belongs to the text: this field arrives whole only if the quotes around it are
        // respected.
        QCOMPARE(catalogue.Monitors[12].Info, std::string("описание, monitor 12"));
        QCOMPARE(catalogue.Monitors[12].Price, 112);
        QCOMPARE(catalogue.Monitors[12].Chance, 0.5);
        // The cast gives both sides of QCOMPARE the same type and makes a failure print the year
        // as a number.
        QCOMPARE(int(catalogue.Monitors[12].MinYear), 2);
        QCOMPARE(catalogue.Motherboards[17].Info3, std::string("board 17 info3"));
        QCOMPARE(catalogue.Motherboards[17].Price, 217);
        QCOMPARE(int(catalogue.Motherboards[17].MinYear), 7);
        QCOMPARE(catalogue.ScsiName(), std::string("Mylex AcceleRAID"));
        QCOMPARE(catalogue.ScsiInfo(), std::string("контроллер"));
        QCOMPARE(catalogue.ScsiPrice(), 390);
        QCOMPARE(catalogue.Processors[76].Name, std::string("cpu 76"));
        QCOMPARE(catalogue.MemoryModules[24].Price, 124);
        // A memory module has four fields and no year, so its MinYear stays 0.
        // extraMemoryValueShiftsTheHardDisks shows what a fifth value does.
        QCOMPARE(int(catalogue.MemoryModules[24].MinYear), 0);
        QCOMPARE(catalogue.HardDisks[11].Name, std::string("disk 11"));
        QCOMPARE(int(catalogue.HardDisks[11].MinYear), 1);
    }

    // The grammar, shown on the first two fields (the month names).
    void fieldGrammar_data()
    {
        // The head stands in for the lines of the first two fields and must close the second one
        // itself, with a line end, because the fixture's third field follows directly.
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("comma separates") << "\"a\",\"b\"\n"
                                         << "a"
                                         << "b";
        QTest::newRow("quoted keeps commas") << "\"a, b, c\"\n\"d\"\n"
                                             << "a, b, c"
                                             << "d";
        // Once the quote is closed, the text up to the next separator is dropped, and the comma
        // after it still separates.
        QTest::newRow("text after closing quote ignored") << "\"a\" junk,\"b\"\n"
                                                          << "a"
                                                          << "b";
        // Blanks and tabs go at both ends, those before the text too. The one between the words
        // stays.
        QTest::newRow("bare loses trailing blanks") << "  a b   ,  c\t\n"
                                                    << "a b"
                                                    << "c";
        QTest::newRow("empty between commas") << ",\"b\"\n"
                                              << ""
                                              << "b";
        // A line end closes a field even when nothing stands before it. Skipping empty lines would
        // put "b" into month 1 and move all later fields.
        QTest::newRow("empty line is a field") << "\n\"b\"\n"
                                               << ""
                                               << "b";
        // Taken as two line ends, CR LF would put an empty field between a and b, and month 2
        // would be empty.
        QTest::newRow("CR LF is one line end") << "a\r\nb\r\n"
                                               << "a"
                                               << "b";
        QTest::newRow("lone CR ends a line") << "a\rb\r"
                                             << "a"
                                             << "b";
        QTest::newRow("quoted line end kept") << "\"a\nb\",c\n"
                                              << "a\nb"
                                              << "c";
        // Long fields: the separator lies past the first eight or sixteen bytes.
        QTest::newRow("long bare fields") << "abcdefghijklmnopq,rstuvwxyz0123456789abcdefghijklmn\n"
                                          << "abcdefghijklmnopq"
                                          << "rstuvwxyz0123456789abcdefghijklmn";
        // Combines two rules past the sixteenth byte: the first field has 21 letters before a lone
        // CR, and the second has 15 letters and two blanks, which must be dropped, before CR LF.
        QTest::newRow("long bare fields ended by CR and CR LF") << "abcdefghijklmnopqrstu\rvwxyzabcdefghij  \r\n"
                                                                << "abcdefghijklmnopqrstu"
                                                                << "vwxyzabcdefghij";
        QTest::newRow("long text after closing quote ignored") << "\"a\" junk junk junk junk junk,\"b\"\n"
                                                               << "a"
                                                               << "b";
    }

    void fieldGrammar()
    {
        QFETCH(QString, head);
        QFETCH(QString, first);
        QFETCH(QString, second);
        auto fixture = makeCatalogueFixture();
        // Removes the two months that the head supplies, which keeps the total at 728.
        fixture.fields.erase(fixture.fields.begin(), fixture.fields.begin() + 2);
        GameCatalogue catalogue;
        const auto error = read(head.toStdString() + fixture.text(), catalogue);
        QVERIFY2(!error, error ? error->message().c_str() : "");
        QCOMPARE(QString::fromStdString(catalogue.MonthNames[1]), first);
        QCOMPARE(QString::fromStdString(catalogue.MonthNames[2]), second);
        // Proves that the head was taken as exactly two fields: one more or less would leave
        // another value in the last disk's name.
        QCOMPARE(catalogue.HardDisks[11].Name, std::string("disk 11"));
    }

    // Number fields of monitor 0: price (field 15), chance (16), year (17).
    void numbers_data()
    {
        // One row tests three fields at once. Price and year are rounded to whole numbers, the
        // chance is kept as a double.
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
        // A field counts as a number only as a whole. "12x" gives 0, not the 12 that a parser
        // stopping at the first bad character would return, and it is no error.
        QTest::newRow("letters read 0") << "abc"
                                        << "часто"
                                        << "12x" << 0 << 0.0 << 0;
        // C's strtod would accept these forms, and 1e9 would become a price. Here the letter e
        // makes the field text, which reads as 0.
        QTest::newRow("exponent is not a number") << "1e9"
                                                  << "5e-1"
                                                  << "2e1" << 0 << 0.0 << 0;
        QTest::newRow("signs and blanks") << " -40 "
                                          << "+1.5"
                                          << " +3" << -40 << 1.5 << 3;
        // A half goes to the even neighbour: 12.5 to 12 and 2.5 to 2, but 13.5 in the next row to
        // 14. The chance may lack digits on one side of the point, as in ".5" and "1.".
        QTest::newRow("half rounds to even, down") << "12.5"
                                                   << ".5"
                                                   << "2.5" << 12 << 0.5 << 2;
        QTest::newRow("half rounds to even, up") << "13.5"
                                                 << "1."
                                                 << "254.5" << 14 << 1.0 << 254;
        QTest::newRow("quoted number") << "\"99\""
                                       << "\"0.1\""
                                       << "\"9\"" << 99 << 0.1 << 9;
        // The outermost values that fit are accepted. failures_data has their neighbours,
        // 2147483648 for a price and 256 and -1 for a year.
        QTest::newRow("price limits") << "-2147483648"
                                      << "0"
                                      << "255" << int(INT32_MIN) << 0.0 << 255;
        // The range is checked after rounding, so -0.4 becomes 0 and is a valid year although it
        // is negative as written.
        QTest::newRow("year just below 0 rounds to 0") << "2147483647"
                                                       << "0"
                                                       << "-0.4" << INT32_MAX << 0.0 << 0;
        // Long fractions read as their value, not as an overflow.
        const QString zeros(400, '0');
        QTest::newRow("400 zeros after the point") << "5." + zeros << "1." + zeros << "7." + zeros << 5 << 1.0 << 7;
        // The value is 10 to the power of -401, smaller than any double above zero. It must read
        // as 0 and not be refused as out of range.
        QTest::newRow("400 zeros, then a 1") << "0." + zeros + "1"
                                             << "0." + zeros + "1"
                                             << "-0." + zeros + "1" << 0 << 0.0 << 0;
        // The length of a number says nothing about its size: 400 zeros and a 5 are 5.
        QTest::newRow("400 leading zeros") << zeros + "5" << zeros + "0.25" << zeros + "9" << 5 << 0.25 << 9;
        // Rounding looks at every digit, not at a nearby double.
        QTest::newRow("just above a half rounds up") << "2.50000000000000000001"
                                                     << "0.5"
                                                     << "254.50000000000000000001" << 3 << 0.5 << 255;
        // The nearest double to 2147483647.49999999999999 is 2147483647.5, because doubles of that
        // size lie about 0.0000002 apart. Rounding that half to even would give 2147483648, an
        // overflow for a valid price. In the same way 255.49999999999999999 would become 256.
        QTest::newRow("just below a half rounds down") << "2147483647.49999999999999"
                                                       << "0"
                                                       << "255.49999999999999999" << INT32_MAX << 0.0 << 255;
    }

    void numbers()
    {
        QFETCH(QString, price);
        QFETCH(QString, chance);
        QFETCH(QString, year);
        auto fixture = makeCatalogueFixture();
        // A monitor's five fields are name, description, price, chance and year, so the numbers
        // stand at offsets 2, 3 and 4 from monitor 0's name.
        fixture.fields[test::kMonitorFields + 2] = price.toStdString();
        fixture.fields[test::kMonitorFields + 3] = chance.toStdString();
        fixture.fields[test::kMonitorFields + 4] = year.toStdString();
        GameCatalogue catalogue;
        const auto error = read(fixture.text(), catalogue);
        QVERIFY2(!error, error ? error->message().c_str() : "");
        QFETCH(int, expectedPrice);
        QFETCH(double, expectedChance);
        QFETCH(int, expectedYear);
        QCOMPARE(catalogue.Monitors[0].Price, expectedPrice);
        // QCOMPARE allows doubles a small relative difference. Against an expected 0.0 that leaves
        // no room, so only an exact zero passes.
        QCOMPARE(catalogue.Monitors[0].Chance, expectedChance);
        QCOMPARE(int(catalogue.Monitors[0].MinYear), expectedYear);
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
        // A motherboard has six fields: the name, three description lines, the price and the year.
        // The first one is № 1 in the messages, while monitors and processors are counted from 0.
        const int boardYear = test::kMotherboardFields + 5;
        QTest::newRow("motherboard year 300")
            << boardYear << "300" << over << boardYear + 1 << boardYear + 1 << "год материнской платы № 1"
            << "300";
        // Only a value really outside the range overflows, after rounding half to even.
        const QString zeros(400, '0');
        // The number is too large even for a double, yet the error gives the price's own range.
        // The row looks for the range only, not for the 401 digits.
        QTest::newRow("price of 1 and 400 zeros") << 14 << "1" + zeros << over << 15 << 15 << "цена монитора № 0"
                                                  << "вне допустимого диапазона -2147483648..2147483647";
        // The chance is not rounded and has no narrower limit than a double's, about 1.7E308,
        // which 10 to the power of 400 exceeds.
        QTest::newRow("chance of 1 and 400 zeros")
            << 15 << "1" + zeros << over << 16 << 16 << "вероятность появления монитора № 0"
            << "вне допустимого диапазона ±1.7E308";
        // A half between 2147483647 and 2147483648 goes to the even one, and that is one too many.
        // The message shows the number as it was written, not as rounded.
        QTest::newRow("price rounds up past the range")
            << 14 << "2147483647.5" << over << 15 << 15 << "цена монитора № 0"
            << "число 2147483647.5 вне допустимого диапазона -2147483648..2147483647";
        // Counterpart to 254.5 in numbers_data, which goes down to 254: here the even neighbour is
        // 256, outside the range.
        QTest::newRow("year 255.5 rounds to 256") << 16 << "255.5" << over << 17 << 17 << "год монитора № 0"
                                                  << "число 255.5 вне допустимого диапазона 0..255";
        QTest::newRow("file ends before board 5's third description line")
            << 104 << "<cut>" << end << 105 << 105 << "описание (строка 3) материнской платы № 5"
            << "Не хватает поля № 105 (описание (строка 3) материнской платы № 5)";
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
        // Keeps the fields before the given position, so the field named in the row is the first
        // one missing.
        if (value == "<cut>")
            fixture.fields.resize(std::size_t(field));
        else
            fixture.fields[std::size_t(field)] = value.toStdString();
        GameCatalogue catalogue;
        const auto error = read(fixture.text(), catalogue);
        // Comes before any use of error: reading through an empty optional is undefined, and a
        // failed QVERIFY leaves the function here.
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

    // The line in the message counts every line end, whatever its kind, also inside a
    // quoted field. Monitor 0's description (field 14) is replaced; the fault is
    // monitor 9's year 256 (field 62) or the file ending before field 728.
    void errorLines_data()
    {
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<int>("line");
        QTest::newRow("CR LF") << "\r\n"
                               << "\"описание\"" << false << 62;
        QTest::newRow("CR LF, end of file") << "\r\n"
                                            << "\"описание\"" << true << 728;
        QTest::newRow("quoted field over three lines") << "\n"
                                                       << "\"описание,\nвторая\nтретья\"" << false << 64;
        QTest::newRow("quoted field over three lines, end of file") << "\n"
                                                                    << "\"описание,\nвторая\nтретья\"" << true << 730;
        // Inside quotes a pair counts once as well: 62 + 1 = 63.
        QTest::newRow("CR LF inside a quoted field of a CR LF file") << "\r\n"
                                                                     << "\"описание,\r\nвторая\"" << false << 63;
        QTest::newRow("lone CR inside a quoted field") << "\n"
                                                       << "\"описание,\rвторая\"" << false << 63;
        // The closing quote stands between the CR and the LF of the field's own line end, so they
        // are no pair and count as two: 62 + 1 = 63.
        QTest::newRow("lone CR closing a quoted field") << "\n"
                                                        << "\"описание\r\"" << false << 63;
        QTest::newRow("LF and CR LF inside a quoted field of an LF file")
            << "\n"
            << "\"описание,\nвторая\r\nтретья\"" << false << 64;
    }

    void errorLines()
    {
        QFETCH(QString, lineEnd);
        QFETCH(QString, description);
        QFETCH(bool, cut);
        QFETCH(int, line);
        auto fixture = makeCatalogueFixture();
        fixture.fields[13] = description.toStdString();
        // Both faults lie behind the changed description, so its line ends must be counted to
        // reach the right line, whether a value is refused or the file runs out.
        if (cut)
            fixture.fields.resize(727);
        else
            fixture.fields[61] = "256";
        GameCatalogue catalogue;
        const auto error = read(fixture.text(lineEnd.toStdString()), catalogue);
        QVERIFY(error);
        QCOMPARE(error->fieldNumber, cut ? 728 : 62);
        QCOMPARE(error->line, line);
        const QString message = QString::fromStdString(error->message());
        const QString where = cut ? QString("файл кончается в строке %1.").arg(line) : QString("Строка %1,").arg(line);
        QVERIFY2(message.contains(where), qPrintable(message));
    }

    void extraMemoryValueShiftsTheHardDisks()
    {
        auto fixture = makeCatalogueFixture();
        // Placed right after module 0's four fields, so that module stays whole and the new value
        // lands where module 1's name is expected.
        fixture.fields.insert(fixture.fields.begin() + test::kMemoryFields + 4, "7");
        GameCatalogue catalogue;
        // The shift is no error for the reader: it counts fields, reads text in a number's place
        // as 0 and stops after the 728th, so what was the last field is now left unread.
        QVERIFY(!read(fixture.text(), catalogue));
        QCOMPARE(catalogue.MemoryModules[0].Chance, 0.5);
        QCOMPARE(catalogue.MemoryModules[1].Name, std::string("7"));
        QCOMPARE(catalogue.HardDisks[0].Name, std::string("0.5")); // memory 24's chance
        QVERIFY(catalogue.HardDisks[11].Name != "disk 11");
    }

    // Month 1 is compared as raw bytes: a QString would drop a leading byte-order mark.
    // The rest of the fixture is written in UTF-8, or in Windows-1251 where a row says so.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("prefix");     // bytes before the first field
        QTest::addColumn<QByteArray>("firstMonth"); // field 1 as written
        QTest::addColumn<QByteArray>("lastField");  // field 728 as written; empty keeps the fixture's
        QTest::addColumn<QByteArray>("suffix");     // bytes after the 728th field's line
        QTest::addColumn<bool>("windows1251");      // the rest of the fixture in Windows-1251
        QTest::addColumn<QByteArray>("expected");   // month 1 as read, UTF-8
        // U+FEFF in UTF-8. Put before the first field, it must not become part of month 1.
        const QByteArray bom("\xEF\xBB\xBF");
        QTest::newRow("utf-8") << QByteArray() << QByteArray("января") << QByteArray() << QByteArray() << false
                               << QByteArray("января");
        QTest::newRow("utf-8 with byte-order mark")
            << bom << QByteArray("января") << QByteArray() << QByteArray() << false << QByteArray("января");
        // If the mark were still there when the field begins, the quote would not be its first
        // character, and the comma would split the month in two.
        QTest::newRow("byte-order mark, then a quoted field")
            << bom << QByteArray("\"января, 1\"") << QByteArray() << QByteArray() << false << QByteArray("января, 1");
        // A 3-byte character must not turn the file into Windows-1251.
        QTest::newRow("utf-8 with 3-byte characters") << QByteArray() << QByteArray("№ 1 — января") << QByteArray()
                                                      << QByteArray() << false << QByteArray("№ 1 — января");
        // "января" in Windows-1251.
        QTest::newRow("windows-1251") << QByteArray() << QByteArray("\xFF\xED\xE2\xE0\xF0\xFF") << QByteArray()
                                      << QByteArray() << true << QByteArray("января");
        // "«ёлка» — Ёж №1" in Windows-1251.
        QTest::newRow("windows-1251 beyond the letters")
            << QByteArray()
            << QByteArray("\xAB\xB8\xEB\xEA\xE0\xBB \x97 \xA8\xE6 \xB9"
                          "1")
            << QByteArray() << QByteArray() << true << QByteArray("«ёлка» — Ёж №1");
        // Seven ASCII letters put the two bytes of ё at places 8 and 9 of the file, one on each
        // side of an eight-byte boundary.
        QTest::newRow("utf-8, 2-byte character across eight bytes")
            << QByteArray() << QByteArray("abcdefgёжз") << QByteArray() << QByteArray() << false
            << QByteArray("abcdefgёжз");
        // A character may take up to four bytes, as the emoji does. Mixed lengths in one text show
        // that each is stepped over by its own length.
        QTest::newRow("utf-8, long text of 2-, 3- and 4-byte characters")
            << QByteArray() << QByteArray("\"Жёсткий диск — № 1, 40 ГБ 😀 — кэш 2 МБ\"") << QByteArray() << QByteArray()
            << false << QByteArray("Жёсткий диск — № 1, 40 ГБ 😀 — кэш 2 МБ");
        // "Deskstar 60GXP диск, 7200 rpm" in Windows-1251: ASCII runs longer than eight bytes.
        QTest::newRow("windows-1251 with long ASCII runs")
            << QByteArray() << QByteArray("\"Deskstar 60GXP \xE4\xE8\xF1\xEA, 7200 rpm\"") << QByteArray()
            << QByteArray() << true << QByteArray("Deskstar 60GXP диск, 7200 rpm");
        // What follows the 728th field is never read, so it cannot decide the encoding.
        QTest::newRow("stray byte on a line after the last field")
            << QByteArray() << QByteArray("января") << QByteArray() << QByteArray("\xFF\n") << false
            << QByteArray("января");
        // The comma ends field 728 on its own line, so the byte behind it is outside the catalogue
        // although no line end comes before it.
        QTest::newRow("stray byte after a comma behind the last field")
            << QByteArray() << QByteArray("января") << QByteArray("1,\xFF") << QByteArray() << false
            << QByteArray("января");
    }

    void encodings()
    {
        QFETCH(QByteArray, prefix);
        QFETCH(QByteArray, firstMonth);
        QFETCH(QByteArray, lastField);
        QFETCH(QByteArray, suffix);
        QFETCH(bool, windows1251);
        QFETCH(QByteArray, expected);
        auto fixture = makeCatalogueFixture();
        // Must happen before the two fields below are set. Their bytes are already in the row's
        // encoding, and inWindows1251 would decode them as UTF-8 and spoil them.
        if (windows1251)
            fixture = inWindows1251(fixture);
        fixture.fields[0] = firstMonth.toStdString();
        if (!lastField.isEmpty())
            fixture.fields[727] = lastField.toStdString();
        GameCatalogue catalogue;
        const auto error = read(prefix.toStdString() + fixture.text() + suffix.toStdString(), catalogue);
        QVERIFY2(!error, error ? error->message().c_str() : "");
        QCOMPARE(catalogue.MonthNames[1], expected.toStdString());
    }

    // A byte that is not UTF-8 in a file whose other Cyrillic letters are: the file
    // is refused at that byte, never read as Windows-1251. The fixture holds one field
    // a line. Characters across an eight-byte boundary, and faults at one, where a
    // check reading words at a time would look twice, are found as anywhere else.
    void damagedUtf8_data()
    {
        // In all rows the error points at the first byte that cannot be UTF-8. Lines and columns
        // count from 1, and a column is a character, not a byte.
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<int>("field"); // 0-based
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("badByte");
        const QByteArray bom("\xEF\xBB\xBF");
        // Six bad bytes in month 1 are few against the fixture's other Cyrillic letters, so the
        // file stays UTF-8 and is refused instead of being read as Windows-1251.
        QTest::newRow("a Windows-1251 word in a UTF-8 file")
            << QByteArray() << 0 << QByteArray("\xFF\xED\xE2\xE0\xF0\xFF") << "\n"
            << 1 << 1 << 0xFF;
        // 0xD1 is the eighth byte and promises one more, but a plain z follows. The fault is put
        // at the lead byte, not at the z.
        QTest::newRow("lead byte ending eight bytes, no continuation")
            << QByteArray() << 0 << QByteArray("abcdefg\xD1z") << "\n"
            << 1 << 8 << 0xD1;
        QTest::newRow("continuation byte opening eight bytes")
            << QByteArray() << 0 << QByteArray("abcdefgh\x91") << "\n"
            << 1 << 9 << 0x91;
        // The two bytes would decode to "A", which UTF-8 allows only as the single byte 0x41. The
        // literal is split because c and d are hex digits and would be read as part of \x81.
        QTest::newRow("overlong 2-byte form") << QByteArray() << 0
                                              << QByteArray("ab\xC1\x81"
                                                            "cd")
                                              << "\n"
                                              << 1 << 3 << 0xC1;
        // These bytes would give U+D800, half of a UTF-16 pair, which is not a character and is
        // not allowed in UTF-8.
        QTest::newRow("surrogate") << QByteArray() << 0 << QByteArray("ab\xED\xA0\x80") << "\n" << 1 << 3 << 0xED;
        // Would give U+110000, one past the last code point, although each byte has the right form
        // for its place.
        QTest::newRow("past U+10FFFF") << QByteArray() << 0 << QByteArray("\xF4\x90\x80\x80") << "\n" << 1 << 1 << 0xF4;
        // The quote and three letters come first, so the bad byte is the fifth character. Counted
        // in bytes it would be the eighth.
        QTest::newRow("after Cyrillic on its line, counted in characters")
            << QByteArray() << 2 << QByteArray("\"мар\xFFта\"") << "\n"
            << 3 << 5 << 0xFF;
        // The last field still belongs to what is checked. A stray byte after it does no harm, as
        // encodings_data shows.
        QTest::newRow("in the 728th field") << QByteArray() << 727 << QByteArray("1\xFF") << "\n" << 728 << 2 << 0xFF;
        QTest::newRow("byte-order mark, then a byte that is not UTF-8") << bom << 1 << QByteArray("\xE0") << "\n"
                                                                        << 2 << 1 << 0xE0;
        // The mark is left out of the count, so the byte after "ab" is in column 3, not 4.
        QTest::newRow("byte-order mark not counted as a column") << bom << 0 << QByteArray("ab\xFF") << "\n"
                                                                 << 1 << 3 << 0xFF;
        QTest::newRow("CR LF line ends") << QByteArray() << 4 << QByteArray("x\x80") << "\r\n" << 5 << 2 << 0x80;
        QTest::newRow("CR line ends") << QByteArray() << 4 << QByteArray("x\x80") << "\r" << 5 << 2 << 0x80;
        QTest::newRow("quoted field over two lines") << QByteArray() << 3 << QByteArray("\"апр\r\nе\xC0ля\"") << "\n"
                                                     << 5 << 2 << 0xC0;
    }

    void damagedUtf8()
    {
        QFETCH(QByteArray, prefix);
        QFETCH(int, field);
        QFETCH(QByteArray, value);
        QFETCH(QString, lineEnd);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, badByte);
        auto fixture = makeCatalogueFixture();
        fixture.fields[std::size_t(field)] = value.toStdString();
        GameCatalogue catalogue;
        const auto error = read(prefix.toStdString() + fixture.text(lineEnd.toStdString()), catalogue);
        QVERIFY(error);
        QCOMPARE(error->fault, CatalogueFault::DamagedText);
        QCOMPARE(error->line, line);
        QCOMPARE(error->column, column);
        QCOMPARE(error->badByte, badByte);
        QCOMPARE(catalogue.MonthNames[1], std::string()); // nothing is read from a damaged file
    }

    // Where a file has as many valid characters of two or more bytes as bytes that
    // are not UTF-8, it is damaged UTF-8; with fewer, it is Windows-1251. Shown on a
    // fixture without any other letters beyond ASCII.
    void encodingRuleBoundary_data()
    {
        // With 0xD0 0xB6 (ж) and one 0xFF it is one against one, so the file is damaged. A second
        // 0xFF makes it one against two, and the same bytes are read as Windows-1251, where 0xD0
        // is Р and 0xB6 is ¶.
        QTest::addColumn<QByteArray>("firstMonth");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QByteArray>("expected"); // month 1 as read when not damaged
        QTest::newRow("one UTF-8 letter, one bad byte") << QByteArray("\xD0\xB6\xFF") << true << QByteArray();
        QTest::newRow("one UTF-8 letter, two bad bytes")
            << QByteArray("\xD0\xB6\xFF\xFF") << false << QByteArray("Р¶яя");
        // 0xEC and 0xE0 look like lead bytes of three-byte characters, but no continuation byte
        // follows either, so there is no valid character to speak for UTF-8.
        QTest::newRow("a Windows-1251 word alone") << QByteArray("\xEC\xE0\xFF") << false << QByteArray("мая");
    }

    void encodingRuleBoundary()
    {
        QFETCH(QByteArray, firstMonth);
        QFETCH(bool, damaged);
        QFETCH(QByteArray, expected);
        // The fixture's own Cyrillic would outweigh one or two bad bytes in each row, so month 1
        // has to hold the only bytes beyond ASCII.
        auto fixture = asciiOnly(makeCatalogueFixture());
        fixture.fields[0] = firstMonth.toStdString();
        GameCatalogue catalogue;
        const auto error = read(fixture.text(), catalogue);
        if (damaged) {
            QVERIFY(error);
            QCOMPARE(error->fault, CatalogueFault::DamagedText);
            // The letter ж takes two bytes but one column, so the bad byte after it is in column
            // 2.
            QCOMPARE(error->column, 2);
        } else {
            QVERIFY2(!error, error ? error->message().c_str() : "");
            QCOMPARE(catalogue.MonthNames[1], expected.toStdString());
        }
    }

    void damagedAndWideMessages_data()
    {
        // The whole message is compared, line breaks included, so a change to its wording has to
        // be made here as well.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        const int damaged = int(CatalogueFault::DamagedText);
        const int wide = int(CatalogueFault::WideText);
        // Two fields are far too few for a catalogue, yet the answer is the damage and not the
        // missing field: the encoding is judged before the fields are counted.
        QTest::newRow("damaged UTF-8") << QByteArray("\"января\"\n\"фев\xFFраля\"\n") << damaged
                                       << "Файл каталога товаров повреждён:\n/games/vostal/Goods.txt\n\nСтрока 2, "
                                          "столбец 5: байт 0xFF не может стоять здесь в тексте UTF-8, а остальной "
                                          "файл записан в UTF-8. Исправьте это место или сохраните файл в кодировке "
                                          "UTF-8 заново.";
        const QString wideEnd = " Игра читает только UTF-8 (или Windows-1251): сохраните файл в кодировке UTF-8.";
        const QString wideHead = "Файл каталога товаров записан в кодировке UTF-16 или UTF-32:\n"
                                 "/games/vostal/Goods.txt\n\n";
        const QString byMark = wideHead + "Об этом говорит метка порядка байтов в его начале." + wideEnd;
        // The length is given because the text holds zero bytes. Without it QByteArray would stop
        // at the first one.
        QTest::newRow("UTF-16 little-endian with its mark")
            << QByteArray("\xFF\xFE\"\x00\x4F\x04", 6) << wide << byMark;
        QTest::newRow("UTF-16 big-endian with its mark") << QByteArray("\xFE\xFF\x00\"\x04\x4F", 6) << wide << byMark;
        // Begins with the same two bytes as the UTF-16 little-endian mark. Both get one message
        // that names both encodings, so they need not be told apart.
        QTest::newRow("UTF-32 little-endian with its mark")
            << QByteArray("\xFF\xFE\x00\x00\"\x00\x00\x00", 8) << wide << byMark;
        // Without a mark the zero byte gives it away: the quote is column 1 and its empty second
        // byte is column 2.
        QTest::newRow("UTF-16 little-endian without a mark")
            << QByteArray("\"\x00\x4F\x04\n\x00", 6) << wide
            << wideHead + "В строке 1, столбце 2 стоит нулевой байт, которого в тексте нет." + wideEnd;
        // This mark itself starts with zero bytes, so the file is refused for the zero byte in
        // column 1 and the message does not speak of a mark.
        QTest::newRow("UTF-32 big-endian with its mark")
            << QByteArray("\x00\x00\xFE\xFF\x00\x00\x00\"", 8) << wide
            << wideHead + "В строке 1, столбце 1 стоит нулевой байт, которого в тексте нет." + wideEnd;
    }

    void damagedAndWideMessages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fault);
        QFETCH(QString, message);
        GameCatalogue catalogue;
        const auto error = read(bytes.toStdString(), catalogue);
        QVERIFY(error);
        QCOMPARE(int(error->fault), fault);
        QCOMPARE(QString::fromStdString(error->message()), message);
    }

    // The 728th field (hard disk 11's year) is the file's last bytes: no line end follows.
    void lastFieldEndsTheFile_data()
    {
        // The end of the file must close a field as a separator does, in each form a field can
        // take.
        QTest::addColumn<QByteArray>("lastField");
        QTest::addColumn<int>("year");
        QTest::newRow("bare") << QByteArray("7") << 7;
        QTest::newRow("trailing blanks") << QByteArray("7 \t ") << 7;
        // A quote left open is no error at the end of the file: what was read so far is the field.
        QTest::newRow("quoted, never closed") << QByteArray("\"7") << 7;
        QTest::newRow("quoted, text after the quote") << QByteArray("\"7\" x") << 7;
        // The leading zeros add nothing to the value, however many digits there are, so the year
        // is 7 and not an overflow.
        QTest::newRow("nineteen digits") << QByteArray("0000000000000000007") << 7;
    }

    void lastFieldEndsTheFile()
    {
        QFETCH(QByteArray, lastField);
        QFETCH(int, year);
        auto fixture = makeCatalogueFixture();
        fixture.fields[727] = lastField.toStdString();
        std::string text = fixture.text();
        // text() ends the last line too, so dropping one character leaves the field's own last
        // byte at the end.
        text.pop_back();
        GameCatalogue catalogue;
        const auto error = read(text, catalogue);
        QVERIFY2(!error, error ? error->message().c_str() : "");
        QCOMPARE(int(catalogue.HardDisks[11].MinYear), year);
        QCOMPARE(catalogue.MonthNames[1], std::string("месяц 1"));
    }

    // A lead byte with nothing after it, at the very end of the file, is damage too.
    void leadByteEndingTheFile()
    {
        // 0xD0 needs a continuation byte. With the line end removed below, nothing follows it, so
        // the check has to notice the end of the text and not just a wrong next byte.
        auto fixture = makeCatalogueFixture();
        fixture.fields[727] = "7\xD0";
        std::string text = fixture.text();
        text.pop_back();
        GameCatalogue catalogue;
        const auto error = read(text, catalogue);
        QVERIFY(error);
        QCOMPARE(error->fault, CatalogueFault::DamagedText);
        QCOMPARE(error->line, 728);
        QCOMPARE(error->column, 2);
    }

    // Takes one path through three states in turn: nothing there, a folder of that name, then a
    // real file. QTemporaryDir removes what is left when the test ends.
    void fileOnDisk()
    {
        QTemporaryDir dir;
        const std::string path = dir.filePath("Goods.txt").toStdString();
        GameCatalogue catalogue;
        auto error = loadCatalogueFile(path, catalogue);
        QVERIFY(error);
        QCOMPARE(error->fault, CatalogueFault::FileNotFound);
        QVERIFY(QString::fromStdString(error->message()).contains(QString::fromStdString(path)));

        // Something is there, but it cannot be read as a file. That must be told apart from a
        // missing one.
        QVERIFY(QDir(dir.path()).mkdir("Goods.txt"));
        error = loadCatalogueFile(path, catalogue);
        QVERIFY(error);
        QCOMPARE(error->fault, CatalogueFault::CannotOpen);
        // The folder has to go first, or the file below could not be created under the same name.
        QVERIFY(QDir(dir.path()).rmdir("Goods.txt"));

        // Binary mode keeps the CR LF as given on platforms that translate line ends. The stream
        // is a temporary, closed at the end of this statement, so the file is complete before it
        // is loaded.
        std::ofstream(path, std::ios::binary) << makeCatalogueFixture().text("\r\n");
        QVERIFY(!loadCatalogueFile(path, catalogue));
        QCOMPARE(catalogue.HardDisks[11].Name, std::string("disk 11"));
    }
};

// Runs the slots without creating an application object, which is enough since nothing here needs
// an event loop. The moc file is included after the class because Q_OBJECT is used in a .cpp file.
QTEST_APPLESS_MAIN(TestCatalogueReader)
#include "test_catalogue_reader.moc"
