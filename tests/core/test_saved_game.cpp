// The save format: what a new game writes, round trips of states reached in
// play, and every way a file is refused, each with its literal message.

#include "support/whole_game.h"
#include "core/game_clock.h"
#include "core/saved_game.h"
#include "core/shop_rules.h"
#include "fuzz/saved_game_catalogue.h"
#include "ui/saves/save_files.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <variant>

using namespace vostal;

namespace {

const char* const kNewGameText = "Vostal saved game, version 1\n"
                                 "Money=1000\n"
                                 "GameYear=2\n"
                                 "GameMonth=1\n"
                                 "GameDay=2\n"
                                 "GameHour=8\n"
                                 "GameMinute=1\n"
                                 "GameWeekday=7\n"
                                 "TimeSpeed=2\n"
                                 "MotherboardIndex=0\n"
                                 "MotherboardName=\n"
                                 "CaseLevel=0\n"
                                 "FloppyOwned=0\n"
                                 "KeyboardLevel=0\n"
                                 "MouseLevel=0\n"
                                 "ScsiOwned=0\n";

// The new game's text with one line replaced (line numbers as in the file).
std::string withLine(int line, const std::string& text)
{
    std::string save = kNewGameText;
    std::size_t start = 0;
    for (int i = 1; i < line; ++i)
        start = save.find('\n', start) + 1;
    // The line end stays outside the replaced part, so the lines after it keep their numbers, and
    // an empty text leaves a blank line rather than removing the line.
    const std::size_t end = save.find('\n', start);
    return save.replace(start, end - start, text);
}

// Gives the full message of a refused text, or "accepted", so one comparison covers both outcomes
// and a wrongly accepted file shows up as such. The file name is just handed to the reader for its
// message; nothing is read from disk.
std::string refusal(const std::string& bytes, const GameCatalogue& catalogue)
{
    const auto result = readSavedGame(bytes, "game.vostal", catalogue);
    if (const auto* error = std::get_if<SavedGameError>(&result))
        return error->message();
    return "accepted";
}

// The heading that stands before each problem. The file name here must be the one refusal()
// passes.
std::string headed(const std::string& problem)
{
    return "Не удаётся загрузить сохранённую игру:\ngame.vostal\n\n" + problem;
}

// Writes a play and reads it back with the same catalogue. QCOMPARE and QVERIFY leave a function
// with a bare return, so they cannot be used in one that returns a value; a refused text stops the
// whole program through qFatal, with the reader's message.
PlayState roundTrip(const GameCatalogue& catalogue, const PlayState& play)
{
    const std::string text = writeSavedGame(play, catalogue);
    const auto result = readSavedGame(text, "game.vostal", catalogue);
    if (const auto* error = std::get_if<SavedGameError>(&result))
        qFatal("%s", error->message().c_str());
    return std::get<PlayState>(result);
}

// Compares one field at a time so that a failure names the field. A failed QCOMPARE leaves this
// helper but not the slot that called it, so the call should be the last step of a test. A field
// added to PlayState has to be added here too, or its loss goes unnoticed.
void compareField(const PlayState& got, const PlayState& want)
{
    QCOMPARE(got.Money, want.Money);
    QCOMPARE(got.Time.GameYear, want.Time.GameYear);
    QCOMPARE(got.Time.GameMonth, want.Time.GameMonth);
    QCOMPARE(got.Time.GameDay, want.Time.GameDay);
    QCOMPARE(got.Time.GameHour, want.Time.GameHour);
    QCOMPARE(got.Time.GameMinute, want.Time.GameMinute);
    QCOMPARE(got.Time.GameWeekday, want.Time.GameWeekday);
    QCOMPARE(got.TimeSpeed, want.TimeSpeed);
    // The upper bounds are the last valid indices, not counts: 13 monitors, 77 processors, 25
    // memory entries and 12 hard disks.
    for (long i = 0; i <= 12; ++i)
        QCOMPARE(got.MonitorOwned[i], want.MonitorOwned[i]);
    for (long i = 0; i <= 76; ++i)
        QCOMPARE(got.ProcessorOwned[i], want.ProcessorOwned[i]);
    for (long i = 0; i <= 24; ++i)
        QCOMPARE(got.MemoryOwned[i], want.MemoryOwned[i]);
    for (long i = 0; i <= 11; ++i)
        QCOMPARE(got.HardDiskOwned[i], want.HardDiskOwned[i]);
    QCOMPARE(got.MotherboardIndex, want.MotherboardIndex);
    QCOMPARE(got.CaseLevel, want.CaseLevel);
    QCOMPARE(got.FloppyOwned, want.FloppyOwned);
    QCOMPARE(got.KeyboardLevel, want.KeyboardLevel);
    QCOMPARE(got.MouseLevel, want.MouseLevel);
    QCOMPARE(got.ScsiOwned, want.ScsiOwned);
}

} // namespace

// The first slots check the text that is written and its way back, the middle ones damaged texts
// held in memory, and the last ones real files on disk. Each slot that needs the catalogue builds
// it anew, and the names in the expected messages, such as «Процессор 5» and «Плата 3», are that
// catalogue's names.
class TestSavedGame : public QObject {
    Q_OBJECT

private slots:
    void aNewGameIsWrittenAsThis()
    {
        const GameCatalogue catalogue = fuzzing::savedGameCatalogue();
        QCOMPARE(writeSavedGame(openingPlay(), catalogue), std::string(kNewGameText));
    }

    void ownedEntriesAreWrittenByIndexAndName()
    {
        const GameCatalogue catalogue = fuzzing::savedGameCatalogue();
        // Starts from an empty play instead of the opening one, with the last monitor, processor
        // and motherboard set to cover the upper ends of the lists.
        PlayState play;
        play.MonitorOwned[12] = true;
        play.ProcessorOwned[76] = true;
        play.MotherboardIndex = 17;
        const std::string text = writeSavedGame(play, catalogue);
        // The line end at the start of the searched text ties the key to the beginning of a line.
        // Index and name must also stand on adjacent lines, in this order.
        QVERIFY(text.find("\nMotherboardIndex=17\nMotherboardName=Плата 17\n") != std::string::npos);
        // A line end and a backslash in a name are escaped, so each entry stays one line.
        QVERIFY(text.find("\nMonitor.12=Монитор\\n12 \\\\ две строки\n") != std::string::npos);
        QVERIFY(text.find("\nProcessor.76=Процессор 76\n") != std::string::npos);
    }

    void statesReachedInPlayComeBackFieldForField_data()
    {
        QTest::addColumn<int>("scene");
        QTest::newRow("after trades") << 0;
        QTest::newRow("at a year roll") << 1;
        QTest::newRow("at the calendar's end") << 2;
        QTest::newRow("in debt, at the slowest speed") << 3;
    }

    void statesReachedInPlayComeBackFieldForField()
    {
        QFETCH(int, scene);
        // WholeGame serves as catalogue and play at once, which is why the calls below pass state
        // twice.
        test::WholeGame state{fuzzing::savedGameCatalogue(), openingPlay()};
        // Scene 0 needs money and known prices for its trades. The save holds no prices, so these
        // have no part in the comparison.
        state.Money = 100000;
        for (GoodsItem& item : state.Processors)
            item.Price = 50;
        state.Monitors[12].Price = 30;
        state.Motherboards[9].Price = 80;
        state.Cases[1].Price = 18;
        state.Cases[2].Price = 22;
        state.Keyboards[1].Price = 2;
        state.ScsiController.Price = 125;
        if (scene == 0) {
            QVERIFY(buyComponent(state, state, 1, 40));
            QVERIFY(buyComponent(state, state, 1, 3));
            QVERIFY(buyComponent(state, state, 0, 12));
            // One of the two entries bought from list 1 is sold again, so the save has to tell an
            // owned entry from one that was owned before.
            sellComponent(state, state, 1, 40);
            QVERIFY(takeMotherboard(state, state, 9));
            // Pressed twice, so that the case goes up by more than one level.
            QVERIFY(pressPathButton(state, kCasePath, 0) == PathPress::Traded);
            QVERIFY(pressPathButton(state, kCasePath, 1) == PathPress::Traded);
            QVERIFY(pressPathButton(state, kFloppyPath, 0) == PathPress::Traded);
            QVERIFY(pressPathButton(state, kKeyboardPath, 0) == PathPress::Traded);
            QVERIFY(pressScsi(state, state));
        } else if (scene == 1) {
            // The last minute of 2007: one tick carries through every field into year 8, and the
            // save is made from that result rather than from a time typed in.
            state.Time = {7, 12, 31, 23, 59, 3};
            QVERIFY(advanceGameMinute(state.Time).dayRolled);
            QCOMPARE(state.Time.GameYear, uint8_t(8));
        } else if (scene == 2) {
            state.Time = {255, 12, 31, 23, 59, 5};
            // At the calendar's end the tick changes nothing, and the save must still take that
            // time. Money and speed are set to the highest values the reader allows; the last
            // scene takes the lowest of both.
            QVERIFY(!advanceGameMinute(state.Time).minuteAdvanced);
            state.Money = INT32_MAX;
            state.TimeSpeed = 4;
        } else {
            state.Money = INT32_MIN;
            state.TimeSpeed = 0;
        }
        // Copies just the PlayState part of the whole game, which is the part a save gives back.
        const PlayState before = state;
        compareField(roundTrip(state, state), before);
    }

    void badFilesAreRefusedWithTheirMessage_data()
    {
        // Bytes rather than a QString, because one row is not valid UTF-8 and a QString would not
        // carry its bytes unchanged.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Adds the common heading, so that each row states only its own problem.
        const auto row = [](const char* name, const std::string& bytes, const std::string& problem) {
            QTest::newRow(name) << QByteArray::fromStdString(bytes) << QString::fromStdString(headed(problem));
        };
        const std::string good = kNewGameText;
        row("empty file", "",
            "Строка 1: файл пуст, а первой строкой сохранённой игры должна быть «Vostal saved game, version 1».");
        row("unknown first line", withLine(1, "[Vostal]"),
            "Строка 1: это не сохранённая игра Востала: первой строкой должна быть «Vostal saved game, version 1», а "
            "здесь «[Vostal]».");
        row("first line missing", good.substr(good.find('\n') + 1),
            "Строка 1: это не сохранённая игра Востала: первой строкой должна быть «Vostal saved game, version 1», а "
            "здесь «Money=1000».");
        // A version above 1 gets advice to use a newer game, while version 0 in the next row is
        // refused as no saved game at all.
        row("newer version", withLine(1, "Vostal saved game, version 2"),
            "Строка 1: игра сохранена в формате версии «2», а эта версия Востала понимает версии до 1; откройте её "
            "более новой версией игры.");
        row("version 0", withLine(1, "Vostal saved game, version 0"),
            "Строка 1: это не сохранённая игра Востала: версии формата «0» не бывает.");
        row("missing key", withLine(8, ""), "В файле нет ключа GameWeekday.");
        row("repeated key", good + "GameHour=9\n", "Строка 17: ключ GameHour повторяется (он уже был в строке 6).");
        row("unknown key", good + "Cash=5\n", "Строка 17: неизвестный ключ «Cash».");
        row("no equals sign", withLine(2, "Money 1000"),
            "Строка 2: нет знака «=» между ключом и значением: «Money 1000».");
        // One more than the largest 32-bit number. The next row does not fit in 64 bits either,
        // and must still be reported as out of range, not as something that is no number.
        row("money beyond 32 bits", withLine(2, "Money=2147483648"),
            "Строка 2: ключ Money: значение «2147483648» вне допустимого диапазона -2147483648..2147483647.");
        row("money far beyond 64 bits", withLine(2, "Money=-99999999999999999999"),
            "Строка 2: ключ Money: значение «-99999999999999999999» вне допустимого диапазона "
            "-2147483648..2147483647.");
        row("money not a number", withLine(2, "Money=1 000"), "Строка 2: ключ Money: «1 000» не целое число.");
        // Stored in a uint8_t without a check, 256 would become 0 and the year would silently turn
        // into 2000.
        row("year 256", withLine(3, "GameYear=256"),
            "Строка 3: ключ GameYear: значение «256» вне допустимого диапазона 0..255.");
        row("month 13", withLine(4, "GameMonth=13"),
            "Строка 4: ключ GameMonth: значение «13» вне допустимого диапазона 1..12.");
        row("30 February", withLine(5, "GameDay=30").replace(good.find("GameMonth=1"), 11, "GameMonth=2"),
            "Строка 5: ключ GameDay: 30-го числа в месяце 2 года 2002 нет (дней в месяце: 28).");
        row("31 April", withLine(5, "GameDay=31").replace(good.find("GameMonth=1"), 11, "GameMonth=4"),
            "Строка 5: ключ GameDay: 31-го числа в месяце 4 года 2002 нет (дней в месяце: 30).");
        row("hour 24", withLine(6, "GameHour=24"),
            "Строка 6: ключ GameHour: значение «24» вне допустимого диапазона 0..23.");
        row("minute 60", withLine(7, "GameMinute=60"),
            "Строка 7: ключ GameMinute: значение «60» вне допустимого диапазона 0..59.");
        row("weekday 0", withLine(8, "GameWeekday=0"),
            "Строка 8: ключ GameWeekday: значение «0» вне допустимого диапазона 1..7.");
        row("speed 5", withLine(9, "TimeSpeed=5"),
            "Строка 9: ключ TimeSpeed: значение «5» вне допустимого диапазона 0..4.");
        row("board 18", withLine(10, "MotherboardIndex=18"),
            "Строка 10: ключ MotherboardIndex: значение «18» вне допустимого диапазона 0..17.");
        row("case level 5", withLine(12, "CaseLevel=5"),
            "Строка 12: ключ CaseLevel: значение «5» вне допустимого диапазона 0..4.");
        row("floppy -1", withLine(13, "FloppyOwned=-1"),
            "Строка 13: ключ FloppyOwned: значение «-1» вне допустимого диапазона 0..1.");
        row("keyboard level 4", withLine(14, "KeyboardLevel=4"),
            "Строка 14: ключ KeyboardLevel: значение «4» вне допустимого диапазона 0..3.");
        row("mouse level 5", withLine(15, "MouseLevel=5"),
            "Строка 15: ключ MouseLevel: значение «5» вне допустимого диапазона 0..4.");
        // Index 5 exists in the catalogue, but under another name. The name in the save guards
        // against an index that means different goods in another Goods.txt.
        row("another catalogue", good + "Processor.5=Pentium III 500\n",
            "Строка 17: процессор № 5 в этом каталоге товаров называется «Процессор 5», а в сохранении «Pentium III "
            "500»: игра сохранена с другим каталогом (Goods.txt).");
        row("a board from another catalogue",
            withLine(11, "MotherboardName=ASUS P2B").replace(good.find("MotherboardIndex=0"), 18, "MotherboardIndex=3"),
            "Строка 11: материнская плата № 3 в этом каталоге товаров называется «Плата 3», а в сохранении «ASUS "
            "P2B»: игра сохранена с другим каталогом (Goods.txt).");
        // Index 0 means that no board was bought, so its name must be empty, as it is in a new
        // game.
        row("a board's name without a board", withLine(11, "MotherboardName=Плата 3"),
            "Строка 11: материнская плата не куплена (MotherboardIndex=0), а её название указано: «Плата 3».");
        row("monitor 13", good + "Monitor.13=Монитор 13\n", "Строка 17: в каталоге нет монитора № 13 (есть № 0..12).");
        // Both lines are right by themselves; the second is refused for repeating the key of the
        // first.
        row("entry owned twice", good + "HardDisk.3=Диск 3\nHardDisk.3=Диск 3\n",
            "Строка 18: ключ HardDisk.3 повторяется (он уже был в строке 17).");
        // In the file this is a backslash and the letter t, not a tab.
        row("unknown escape", good + "Monitor.12=Монитор\\t12\n",
            "Строка 17: обратная косая черта в названии может стоять только в «\\\\», «\\n» или «\\r», а здесь «\\t».");
        // 0xCF opens a two-byte letter in UTF-8 and needs a byte from 0x80 to 0xBF after it; 0xEB
        // is not one. The space after \xe0 also ends that escape, so the digit 3 is not taken into
        // it.
        row("invalid UTF-8", withLine(11, "MotherboardName=\xcf\xeb\xe0\xf2\xe0 3"),
            "Строка 11: текст не в кодировке UTF-8.");
        // A quoted line is cut to 60 characters and an ellipsis, so 100 letters come back as 60.
        row("a long wrong line is cut short", good + std::string(100, 'x') + "\n",
            "Строка 17: нет знака «=» между ключом и значением: «" + std::string(60, 'x') + "…».");
        // Pads the good text with line ends to 65537 bytes, one over the limit. Blank lines are
        // allowed, so the size is the one thing wrong with it.
        row("over 64 KiB", good + std::string(65536 - good.size() + 1, '\n'),
            "Файл слишком велик для сохранённой игры: 65537 байт, а сохранённая игра не бывает больше 65536 байт (64 "
            "КиБ).");
    }

    void badFilesAreRefusedWithTheirMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const GameCatalogue catalogue = fuzzing::savedGameCatalogue();
        QCOMPARE(QString::fromStdString(refusal(bytes.toStdString(), catalogue)), message);
    }

    void editorsLineEndsAndMarksAreRead()
    {
        const GameCatalogue catalogue = fuzzing::savedGameCatalogue();
        std::string crlf;
        // Both branches must give the same type, hence the string made of a single character.
        for (const char c : std::string(kNewGameText))
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        QCOMPARE(refusal(crlf, catalogue), std::string("accepted"));
        QCOMPARE(refusal("\xEF\xBB\xBF" + std::string(kNewGameText), catalogue), std::string("accepted"));
        std::string lastLineOpen = kNewGameText;
        // Drops the final line end, so the last key, ScsiOwned, ends with the file.
        lastLineOpen.pop_back();
        QCOMPARE(refusal(lastLineOpen, catalogue), std::string("accepted"));
    }

    void aFileOver64KiBIsRefusedBeforeItIsRead()
    {
        QTemporaryDir folder;
        const std::string path = folder.filePath("big.vostal").toStdString();
        // A sparse file: were it read, the test would read a gigabyte of zeros.
        {
            std::ofstream out(path, std::ios::binary);
            // Writing one byte at offset 2^30 - 1 makes the file exactly 2^30, or 1073741824,
            // bytes long, the size the message must give. The inner block closes the stream, so
            // the file has its full size before it is looked at.
            out.seekp((1 << 30) - 1);
            out.put('\n');
        }
        // Goes through the disk reader, since readSavedGame gets its bytes already in memory and
        // could not show that the size is checked first.
        const auto result =
            ui::readSavedGameAt(ui::diskSaveFiles(), QByteArray::fromStdString(path), fuzzing::savedGameCatalogue());
        QVERIFY(std::holds_alternative<SavedGameError>(result));
        QCOMPARE(
            std::get<SavedGameError>(result).message(),
            "Не удаётся загрузить сохранённую игру:\n" + path +
                "\n\nФайл слишком велик для сохранённой игры: 1073741824 байт, а сохранённая игра не бывает больше "
                "65536 байт (64 КиБ).");
    }

    void filesThatCannotBeReadAreNamed()
    {
        QTemporaryDir folder;
        const GameCatalogue catalogue = fuzzing::savedGameCatalogue();
        // Returns the bare problem, without heading or path. Were a file read after all, std::get
        // would throw and the test would fail.
        const auto problem = [&catalogue](const std::string& path) {
            const auto result = ui::readSavedGameAt(ui::diskSaveFiles(), QByteArray::fromStdString(path), catalogue);
            return std::get<SavedGameError>(result).problem;
        };
        QCOMPARE(problem(folder.filePath("none.vostal").toStdString()), std::string("Файл не найден"));
        // An existing folder gets its own message rather than the one for a missing file.
        QCOMPARE(problem(folder.path().toStdString()), std::string("Это папка, а не файл"));
    }
};

QTEST_APPLESS_MAIN(TestSavedGame)
#include "test_saved_game.moc"
