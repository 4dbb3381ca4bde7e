// goods-check on the shipped catalogue broken once in each way a catalogue's
// author gets it wrong: each with the finding or the refusal it must print.

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the catalogue checker as a separate process on altered copies of the shipped catalogue and
// compares what it prints and its exit code. Each _data slot fills a table, and Qt Test then calls
// the slot of the same name once per row. The shipped file is only read: each row edits the bytes
// in memory and writes them to a temporary folder of its own. The findings and the closing count
// are looked for on standard output, the refusals on standard error. The expected texts quote line
// numbers, names and prices of the shipped catalogue, so an edit to that file can call for edits
// here.
const QString kChecker = QStringLiteral(GOODS_CHECK);
const QString kShipped = QStringLiteral(VOSTAL_SOURCE_DIR "/data/Goods.txt");

// Reads the file afresh on each call, as raw bytes with no text mode, so line endings and encoding
// reach the edits unchanged. It returns a value, which QVERIFY's bare return does not allow, so a
// failed open ends the run through qFatal.
QByteArray shipped()
{
    QFile file(kShipped);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(kShipped));
    return file.readAll();
}

// The widths the lint measures depend on the font's version; the room it compares
// them with comes from the shop's layout.
QString withoutMeasuredWidths(QString text)
{
    // Only a number right after " is " is masked: "name is 181 px wide, List4 shows 131 px"
    // becomes "name is N px wide, List4 shows 131 px". The room stays literal, so a change in the
    // layout still fails the test.
    return text.replace(QRegularExpression(QStringLiteral(" is \\d+ px wide")), QStringLiteral(" is N px wide"))
        .replace(QRegularExpression(QStringLiteral(" is \\d+ x \\d+ px")), QStringLiteral(" is N x N px"));
}

// The first line of output is the same with and without --lint; the lint adds a second one.
const char* const kOk = "OK: 728 fields\n";
const char* const kLintOk =
    "OK: 728 fields\nOK: 144 names and 145 descriptions fit their boxes, 145 prices within $1000\n";

} // namespace

class TestGoodsCheck : public QObject {
    Q_OBJECT

private slots:
    // Each row makes one edit. Where the edit shifts the fields that follow, the expected text
    // stops before the closing count, so the later findings are left open; where it ends in "1
    // finding", nothing else may have been reported before that.
    void findings_data()
    {
        QTest::addColumn<QByteArray>("from"); // a text of the shipped file, found once; empty: append
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<bool>("lint");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output"); // the first lines of standard output, literally
        const QByteArray lg = "\"LG Flatron 795FT\",";
        // The whole record, not just its price: the text to replace must occur once in the file,
        // and a bare 450 could also stand in another record.
        const QByteArray dell = "\"Dell 1702FP\",\"ЖК 17 дюймов, 1280x1024, входы VGA и DVI\",450,0.35,3";
        const QByteArray dellInfo = "\"ЖК 17 дюймов, 1280x1024, входы VGA и DVI\",";

        QTest::newRow("shipped") << QByteArray() << QByteArray() << false << 0 << kOk;
        QTest::newRow("shipped, lint") << QByteArray() << QByteArray() << true << 0 << kLintOk;
        QTest::newRow("a comma too many in a bare name")
            << lg << QByteArray("LG Flatron, 795FT,") << false << 1
            << "line 14: monitor 1 \"LG Flatron\": price \"ЭЛТ 17 дюймов, плоский экран, 1280x1024 при 85 Гц\" is not "
               "a number, read as 0\n"
               "line 14: monitor 1 \"LG Flatron\": chance 190 is outside 0..1\n"
               "line 14: monitor 2 \"0\": name \"0\" is a bare number: a field missing or one too many before it?\n";
        // The name now runs on to the quote that should open the description, so it takes in the
        // comma. The text from there to the description's first comma is what the finding calls
        // ignored.
        QTest::newRow("a closing quote missing")
            << lg << QByteArray("\"LG Flatron 795FT,") << false << 1
            << "line 14: monitor 1 \"LG Flatron 795FT,\": name \"LG Flatron 795FT,\" is followed by \"ЭЛТ 17 дюймов\" "
               "after its closing quote, which is ignored: a quote missing?\n";
        QTest::newRow("one line more after the last hard disk")
            << QByteArray() << QByteArray("\"Seagate Barracuda XT 3 ТБ\",\"SATA 6 Гбит/с, 3 ТБ\",250,0.3,11\n") << false
            << 1 << "line 158: the file goes on after the last hard disk: a field too many earlier?\n1 finding\n";
        // 1048576 commas must still give one finding, not one for each empty field.
        QTest::newRow("a megabyte of commas after the last hard disk")
            << QByteArray() << QByteArray(1 << 20, ',') << false << 1
            << "line 158: the file goes on after the last hard disk: a field too many earlier?\n1 finding\n";
        QTest::newRow("blank lines after the last hard disk")
            << QByteArray() << QByteArray("\n \n\t\r\n") << false << 0 << kOk;
        // The last character is the letter O. The price is read as 0, yet the single finding shows
        // that the rule against a price of $0 does not report it a second time.
        QTest::newRow("a price typed 19O")
            << dell << QByteArray("\"Dell 1702FP\",") + dellInfo + "19O,0.35,3" << false << 1
            << "line 18: monitor 5 \"Dell 1702FP\": price \"19O\" is not a number, read as 0\n1 finding\n";
        QTest::newRow("a chance above 1")
            << dell << QByteArray("\"Dell 1702FP\",") + dellInfo + "450,1.5,3" << false << 1
            << "line 18: monitor 5 \"Dell 1702FP\": chance 1.5 is outside 0..1\n1 finding\n";
        QTest::newRow("a chance below 0")
            << dell << QByteArray("\"Dell 1702FP\",") + dellInfo + "450,-0.2,3" << false << 1
            << "line 18: monitor 5 \"Dell 1702FP\": chance -0.2 is outside 0..1\n1 finding\n";
        QTest::newRow("a price of 0")
            << dell << QByteArray("\"Dell 1702FP\",") + dellInfo + "0,0.35,3" << false << 1
            << "line 18: monitor 5 \"Dell 1702FP\": price $0: a price must be above $0\n1 finding\n";
        // An empty field counts as 0 and gets the finding for a price of $0, not the one for text
        // that is no number.
        QTest::newRow("an empty price")
            << dell << QByteArray("\"Dell 1702FP\",") + dellInfo + ",0.35,3" << false << 1
            << "line 18: monitor 5 \"Dell 1702FP\": price $0: a price must be above $0\n1 finding\n";
        QTest::newRow("a price below 0")
            << dell << QByteArray("\"Dell 1702FP\",") + dellInfo + "-5,0.35,3" << false << 1
            << "line 18: monitor 5 \"Dell 1702FP\": price $-5: a price must be above $0\n1 finding\n";
        // Quotes do not make a number pass as a name.
        QTest::newRow("a name that is a bare number")
            << QByteArray("\"Dell 1702FP\"") << QByteArray("\"1702\"") << false << 1
            << "line 18: monitor 5 \"1702\": name \"1702\" is a bare number: a field missing or one too many before "
               "it?\n1 finding\n";
        QTest::newRow("a description that is a bare number")
            << dellInfo << QByteArray("17,") << false << 1
            << "line 18: monitor 5 \"Dell 1702FP\": description \"17\" is a bare number: a field missing or one too "
               "many before it?\n1 finding\n";
        QTest::newRow("a year after a memory module")
            << QByteArray("128 МБ\",18,0.12\n") << QByteArray("128 МБ\",18,0.12,2\n") << false << 1
            << "line 123: memory 2 \"SDRAM 128 МБ PC100\": a year \"2\" after the chance, but memory modules have no "
               "year\n"
               "line 123: memory 3 \"2\": name \"2\" is a bare number: a field missing or one too many before it?\n";
        QTest::newRow("a year after the SCSI controller")
            << QByteArray("кэш 16 МБ\",350\n") << QByteArray("кэш 16 МБ\",350,3\n") << false << 1
            << "line 43: scsi \"Mylex AcceleRAID\": a year \"3\" after the price, but the SCSI controller has no "
               "year\n";

        // The lint: prices against the starting money, texts against their boxes.
        const QByteArray lastDisk = "буфер 64 МБ\",240,";
        // The limit itself is allowed: 1000 passes, and 1001 in the next row is the first price
        // refused.
        QTest::newRow("lint, a price of exactly $1000")
            << lastDisk << QByteArray("буфер 64 МБ\",1000,") << true << 0 << kLintOk;
        QTest::newRow("lint, a price of $1001")
            << lastDisk << QByteArray("буфер 64 МБ\",1001,") << true << 1
            << "line 157: harddisk 11 \"Seagate Barracuda XT 2 ТБ\": price $1001 is above the starting money "
               "$1000\n1 finding\n";
        QTest::newRow("without --lint, a price of $1001 passes")
            << lastDisk << QByteArray("буфер 64 МБ\",1001,") << false << 0 << kOk;
        QTest::newRow("lint, a hard disk's name wider than its lists")
            << QByteArray("\"Seagate 7200.10 320 ГБ\"") << QByteArray("\"Seagate Barracuda 7200.10 320 ГБ\"") << true
            << 1
            << "line 153: harddisk 7 \"Seagate Barracuda 7200.10 320 ГБ\": name is N px wide, List2 and List3 show "
               "147 px\n1 finding\n";
        QTest::newRow("lint, a board's name wider than its list")
            << QByteArray("\"Tyan Tiger MP S2460\"") << QByteArray("\"Tyan Tiger MP S2460 Thunder K7\"") << true << 1
            << "line 37: motherboard 12 \"Tyan Tiger MP S2460 Thunder K7\": name is N px wide, List4 shows 131 px\n"
               "1 finding\n";
        // A board's description is three quoted texts, one for each line of the box. This row and
        // the two after it widen one each, so the finding must name the right line.
        QTest::newRow("lint, a board's line wider than its box")
            << QByteArray("\"VIA Apollo Pro 133A, 2 Socket 370\"")
            << QByteArray("\"Чипсет VIA Apollo Pro 133A, два Socket 370\"") << true << 1
            << "line 31: motherboard 6 \"Abit VP6\": description line 1 is N px wide, a line of Text2 holds 177 px\n"
               "1 finding\n";
        QTest::newRow("lint, a board's second line wider than its box")
            << QByteArray("\"4 DIMM PC133\"") << QByteArray("\"4 DIMM PC133, до 1.5 ГБ, регистровая память с ECC\"")
            << true << 1
            << "line 31: motherboard 6 \"Abit VP6\": description line 2 is N px wide, a line of Text2 holds 177 px\n"
               "1 finding\n";
        QTest::newRow("lint, a board's third line wider than its box")
            << QByteArray("\"AGP 4x Pro, PCI; ATA/100\"")
            << QByteArray("\"AGP 4x Pro, PCI; ATA/100, два канала SCSI Ultra160\"") << true << 1
            << "line 37: motherboard 12 \"Tyan Tiger MP S2460\": description line 3 is N px wide, a line of Text2 "
               "holds 177 px\n1 finding\n";
        QTest::newRow("lint, a processor's description wider than its box")
            << QByteArray("\"Socket 478, 1.6 ГГц, кэш L2 256 КБ, шина 400 МГц, SSE2\"")
            << QByteArray("\"Socket 478, 1.6 ГГц, кэш L2 256 КБ, шина 400 МГц, SSE2, степпинг D0, 0.13 мкм\"") << true
            << 1
            << "line 54: processor 10 \"Intel Pentium 4 1.6\": description is N px wide, Text1 shows 345 px\n"
               "1 finding\n";
        // This label is checked in both directions, so the finding gives a width and a height.
        QTest::newRow("lint, the SCSI label too small for its description")
            << QByteArray("\"Ultra160 SCSI, RAID 0/1/5, кэш 16 МБ\"")
            << QByteArray("\"Описание контроллера, которое не помещается в одну строку\"") << true << 1
            << "line 43: scsi \"Mylex AcceleRAID\": the label with its description is N x N px, Label4(1) shows 225 "
               "x 37\n1 finding\n";
    }

    void findings()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(bool, lint);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QByteArray catalogue = shipped();
        if (from.isEmpty()) {
            catalogue += to;
        } else {
            // replace() changes every occurrence. A count of 0 would test the unbroken file, and a
            // count of 2 would break it in two places; either means the row no longer fits the
            // shipped catalogue.
            QCOMPARE(catalogue.count(from), 1);
            catalogue.replace(from, to);
        }
        QTemporaryDir dir;
        QFile file(dir.filePath("Goods.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(catalogue);
        // Closing writes out the buffered bytes before the other process opens the file.
        file.close();

        QProcess checker;
        checker.start(kChecker, lint ? QStringList{"--lint", file.fileName()} : QStringList{file.fileName()});
        // False also when the checker could not be started, not only after 60 seconds.
        QVERIFY(checker.waitForFinished(60000));
        const QString out = withoutMeasuredWidths(QString::fromUtf8(checker.readAllStandardOutput()));
        // A prefix is compared, and the whole output is shown on failure. It comes before the exit
        // code so that a wrong finding is seen as text first.
        QVERIFY2(out.startsWith(output), qPrintable(out));
        QCOMPARE(checker.exitCode(), exitCode);
    }

    // Only the first 20 findings are listed, but the count that closes the
    // list is all of them: here the first processors' prices made 0.
    void theClosingCountIsTheTotal_data()
    {
        QTest::addColumn<int>("zeroPrices");
        QTest::addColumn<int>("listed");
        QTest::addColumn<QString>("end");
        QTest::newRow("one") << 1 << 1 << "1 finding\n";
        QTest::newRow("twenty") << 20 << 20 << "line 63: processor 19 \"AMD Athlon XP 2600+\": price $0: a price must be "
                                             "above $0\n20 findings\n";
        QTest::newRow("twenty-one") << 21 << 20 << "\n... and 1 more\n21 findings\n";
        QTest::newRow("all 77") << 77 << 20 << "\n... and 57 more\n77 findings\n";
    }

    void theClosingCountIsTheTotal()
    {
        QFETCH(int, zeroPrices);
        QFETCH(int, listed);
        QFETCH(QString, end);
        // The processors stand one a line from line 44: name, description, price, chance, year.
        QList<QByteArray> lines = shipped().split('\n');
        // Anchored at the end of the line, so commas and numbers inside the description cannot
        // match. The group keeps chance and year: a tail of ",190,0.4,2" becomes ",0,0.4,2".
        const QRegularExpression price(QStringLiteral(",\\d+(,[0-9.]+,\\d+)$"));
        for (int line = 44; line < 44 + zeroPrices; ++line) {
            QString text = QString::fromUtf8(lines[line - 1]);
            // Stops the test if the line does not end like a processor's record, for instance
            // after lines were added above it in the catalogue.
            QVERIFY2(text.contains(price), qPrintable(text));
            lines[line - 1] = text.replace(price, QStringLiteral(",0\\1")).toUtf8();
        }
        QTemporaryDir dir;
        QFile file(dir.filePath("Goods.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // split() left an empty last element for the final line break, so join() gives the file
        // back with the same ending.
        file.write(lines.join('\n'));
        file.close();

        QProcess checker;
        checker.start(kChecker, {file.fileName()});
        QVERIFY(checker.waitForFinished(60000));
        QCOMPARE(checker.exitCode(), 1);
        const QString out = QString::fromUtf8(checker.readAllStandardOutput());
        QVERIFY2(out.endsWith(end), qPrintable(out));
        // With the multiline option ^ and $ match at each line, so this counts the findings
        // listed. It checks the cut at 20 apart from the total, which the end of the output gives.
        QCOMPARE(out.count(QRegularExpression(QStringLiteral("^line \\d+: processor \\d+ .*: price \\$0: a price must be "
                                                             "above \\$0$"),
                                              QRegularExpression::MultilineOption)),
                 listed);
    }

    // What the game cannot read, the checker refuses with the game's message.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // %1: the file
        QByteArray damaged = shipped();
        // 0xFF occurs nowhere in valid UTF-8. The column is counted in characters: the opening
        // quote of the name is 1, Ж is 16 and the bad byte 17, though Ж takes two bytes.
        damaged.replace("\"Dell 1702FP\",\"ЖК", "\"Dell 1702FP\",\"Ж\xFFК");
        QTest::newRow("a damaged byte in UTF-8")
            << damaged
            << "Файл каталога товаров повреждён:\n%1\n\nСтрока 18, столбец 17: байт 0xFF не может стоять здесь в "
               "тексте "
               "UTF-8, а остальной файл записан в UTF-8. Исправьте это место или сохраните файл в кодировке UTF-8 "
               "заново.\n";
        const QString text = QString::fromUtf8(shipped());
        QByteArray utf16("\xFF\xFE");
        // size() counts 16-bit units, hence two bytes each. utf16() gives them in the machine's
        // byte order, which agrees with the mark FF FE on a little-endian machine.
        utf16 += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        QTest::newRow("saved as UTF-16")
            << utf16
            << "Файл каталога товаров записан в кодировке UTF-16 или UTF-32:\n%1\n\nОб этом говорит метка порядка "
               "байтов "
               "в его начале. Игра читает только UTF-8 (или Windows-1251): сохраните файл в кодировке UTF-8.\n";
    }

    // A refused file must leave standard output empty, even with --lint. The message is compared
    // whole, with the path put in exactly as it was passed to the checker.
    void refusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QFile file(dir.filePath("Goods.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QProcess checker;
        checker.start(kChecker, {"--lint", file.fileName()});
        QVERIFY(checker.waitForFinished(60000));
        QCOMPARE(checker.exitCode(), 1);
        QCOMPARE(checker.readAllStandardOutput(), QByteArray());
        QCOMPARE(QString::fromUtf8(checker.readAllStandardError()), message.arg(file.fileName()));
    }
};

// No window system is needed: this process only starts the checker and reads its output.
QTEST_GUILESS_MAIN(TestGoodsCheck)
#include "test_goods_check.moc"
