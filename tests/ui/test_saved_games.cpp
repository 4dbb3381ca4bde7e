// Saved games as the player meets them: F2, F5 and F6 pressed on the main
// window, "Сохранить как..." chosen from its menu, the fake dialogs answering
// and the fake message boxes recording what the player is told. The game is
// reached only through the window, its services and its state, never through
// the window's own save and load code.

#include "core/saved_game.h"
#include "support/clicks.h"
#include "support/files.h"
#include "support/started_game.h"
#include "ui/main/frmComp.h"
#include "ui/platform/file_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <utility>

using namespace vostal;
using namespace vostal::ui;

namespace {

// A save a player could have made at the slowest speed; %1 is the format's version.
const char* const kSavedText = "Vostal saved game, version %1\n"
                               "Money=4321\n"
                               "GameYear=5\n"
                               "GameMonth=3\n"
                               "GameDay=15\n"
                               "GameHour=10\n"
                               "GameMinute=7\n"
                               "GameWeekday=2\n"
                               "TimeSpeed=%2\n"
                               "MotherboardIndex=4\n"
                               "MotherboardName=board 4\n"
                               "CaseLevel=2\n"
                               "FloppyOwned=1\n"
                               "KeyboardLevel=1\n"
                               "MouseLevel=3\n"
                               "ScsiOwned=1\n"
                               "Monitor.3=monitor 3\n";

QByteArray savedText(const QString& version = "1", int speed = 0)
{
    return QString::fromUtf8(kSavedText).arg(version).arg(speed).toUtf8();
}

using test::fileBytes;
using test::writeFile;

// Every file under a folder with its bytes, to see that nothing was written.
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, fileBytes(path));
    }
    return files;
}

int minutesOf(const GameTime& t)
{
    return (t.GameDay * 24 + t.GameHour) * 60 + t.GameMinute;
}

// The main window on a started game, shown and active, its timer stopped so
// that game time moves only when a test drives it. The working folder is the
// fake home's while it lives, so a file written to a relative path is seen.
struct SavedGamesFixture {
    test::StartedGame game;
    frmComp window{game.catalogue, game.play, game.fakes.services};
    test::FakeFileDialogs& files = game.fakes.files;
    test::RecordingMessageBoxes& messages = game.fakes.messages;
    const QString workingFolder = QDir::currentPath();

    SavedGamesFixture()
    {
        QDir::setCurrent(files.home.path());
        window.Timer1->stop();
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the main window did not become active");
    }
    ~SavedGamesFixture() { QDir::setCurrent(workingFolder); }

    QString inHome(const QString& name) const { return files.home.filePath(name); }
    QString savesFolder() const { return inHome("saves"); }
    QString inSaves(const QString& name) const { return QDir(savesFolder()).filePath(name); }
    void press(Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }

    // F6 over play not yet saved asks first; "Да" lets the dialog open, and the
    // question is taken off the record so the test sees only what follows.
    void pressF6PastTheLoadQuestion()
    {
        messages.answers = {kMessageYes};
        press(Qt::Key_F6);
        QCOMPARE(shownTexts(), QStringList{"Загрузить другую игру? Текущая игра сохранится в автосохранении."});
        messages.shown.clear();
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (const test::ShownMessage& message : messages.shown)
            texts << message.text;
        return texts;
    }

    // A command of the "Игра" menu chosen by mouse: a click on the window shows
    // the menu bar, a click on "Игра" opens the menu, a click on the command runs it.
    void chooseFromGameMenu(const QString& caption)
    {
        if (!window.menuBar()->isVisible())
            test::clickAt(window.centralWidget(), QPoint(2, 2));
        QMenuBar* bar = window.menuBar();
        QVERIFY(bar->isVisible());
        QAction* gameMenu = nullptr;
        for (QAction* action : bar->actions()) {
            if (QString(action->text()).remove(QLatin1Char('&')) == QStringLiteral("Игра"))
                gameMenu = action;
        }
        QVERIFY(gameMenu && gameMenu->menu());
        test::clickAt(bar, bar->actionGeometry(gameMenu).center());
        QMenu* menu = gameMenu->menu();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAction* command = nullptr;
        for (QAction* action : menu->actions()) {
            if (QString(action->text()).remove(QLatin1Char('&')) == caption)
                command = action;
        }
        QVERIFY2(command, qPrintable(caption));
        test::clickAt(menu, menu->actionGeometry(command).center());
        QVERIFY(!menu->isVisible());
    }
};

// Looks at the file dialog a key opened, from the event loop the dialog runs:
// what it was set to, then answers with a name (or cancels without one).
struct DialogWatch {
    QString answer;
    bool opened = false;
    QFileDialog::AcceptMode acceptMode{};
    QFileDialog::FileMode fileMode{};
    QString directory;

    explicit DialogWatch(QString name = {}) : answer(std::move(name)) {}

    // Runs once the events queued now are handled, and again until a dialog is up.
    void lookSoon(int triesLeft = 1000)
    {
        QTimer::singleShot(0, [this, triesLeft] { look(triesLeft); });
    }

    void look(int triesLeft)
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (triesLeft > 0)
                lookSoon(triesLeft - 1);
            return;
        }
        opened = true;
        acceptMode = dialog->acceptMode();
        fileMode = dialog->fileMode();
        directory = dialog->directory().absolutePath();
        // Only a dialog that takes a new name is given one: another would open
        // a message box of its own over this one.
        if (answer.isEmpty() || fileMode != QFileDialog::AnyFile) {
            dialog->reject();
            return;
        }
        dialog->selectFile(answer);
        static_cast<QDialog*>(dialog)->accept();
    }
};

} // namespace

class TestSavedGames : public QObject {
    Q_OBJECT

private slots:
    // Names are written escaped, one "Key=Value" a line: a line break or an "="
    // in a name must neither end the line nor split it elsewhere.
    void awkwardCatalogueNamesComeBackUnchanged_data()
    {
        QTest::addColumn<bool>("asMotherboard");
        QTest::addColumn<QString>("name");
        const QList<QPair<const char*, QString>> names{
            {"LF", "ЖК\n17 дюймов"},
            {"CR", "ЖК\r17 дюймов"},
            {"CR LF", "ЖК\r\n17 дюймов"},
            {"a CR at the end", "ЖК 17 дюймов\r"},
            {"an LF at the start", "\nЖК 17 дюймов"},
            {"an equals sign", "ЖК=17 дюймов"},
            {"an equals sign at the start", "=ЖК"},
            {"a backslash before n", "C:\\new\\"},
        };
        for (const auto& [what, name] : names) {
            QTest::addRow("owned, %s", what) << false << name;
            QTest::addRow("motherboard, %s", what) << true << name;
        }
    }

    void awkwardCatalogueNamesComeBackUnchanged()
    {
        QFETCH(bool, asMotherboard);
        QFETCH(QString, name);
        SavedGamesFixture f;
        GameCatalogue& c = f.game.catalogue;
        PlayState& s = f.game.play;
        if (asMotherboard) {
            c.Motherboards[4].Name = name.toStdString();
            s.MotherboardIndex = 4;
        } else {
            c.Processors[40].Name = name.toStdString();
            s.ProcessorOwned[40] = true;
        }
        s.Money = 2024;
        f.files.saveAnswers = {f.inSaves("вечер")};
        f.press(Qt::Key_F5);

        f.messages.answers = {kMessageYes};
        f.press(Qt::Key_F2);
        QCOMPARE(s.Money, 1000);
        QCOMPARE(s.MotherboardIndex, uint8_t(0));
        QVERIFY(!s.ProcessorOwned[40]);

        f.files.openAnswers = {f.inSaves("вечер.vostal")};
        f.press(Qt::Key_F6);
        QCOMPARE(f.shownTexts(), QStringList{"Начать новую игру? Текущая игра сохранится в автосохранении."});
        QCOMPARE(s.Money, 2024);
        QCOMPARE(s.MotherboardIndex, uint8_t(asMotherboard ? 4 : 0));
        QCOMPARE(s.ProcessorOwned[40], !asMotherboard);
        QCOMPARE(QString::fromStdString(asMotherboard ? c.Motherboards[4].Name : c.Processors[40].Name), name);
    }

    // What the player reads when F6 meets a file the game cannot take. No fault
    // in a file may end the game: the reader refuses, it never throws.
    void refusedFilesAreToldAtF6_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem"); // after "Строка "
        QTest::newRow("a version of ten digits")
            << savedText("9999999999")
            << "1: игра сохранена в формате версии «9999999999», а эта версия Востала понимает версии до 1; "
               "откройте её более новой версией игры.";
        QTest::newRow("a version of twenty digits")
            << savedText("99999999999999999999")
            << "1: игра сохранена в формате версии «99999999999999999999», а эта версия Востала понимает версии "
               "до 1; откройте её более новой версией игры.";
        QTest::newRow("the next version")
            << savedText("2")
            << "1: игра сохранена в формате версии «2», а эта версия Востала понимает версии до 1; откройте её "
               "более новой версией игры.";
        // Sixty bytes are quoted: here the sixtieth ends inside a letter, which
        // is left out whole.
        QTest::newRow("a long line of two-byte letters")
            << "Vostal saved game, version 1\nx" + QString(40, QChar(0x0414)).toUtf8() + "\n"
            << "2: нет знака «=» между ключом и значением: «xДДДДДДДДДДДДДДДДДДДДДДДДДДДДД…».";
        QTest::newRow("a long line of three-byte characters")
            << "Vostal saved game, version 1\nxx" + QString(30, QChar(0x2014)).toUtf8() + "\n"
            << "2: нет знака «=» между ключом и значением: «xx———————————————————…».";
        QTest::newRow("a long name in a key")
            << savedText() + "Monitor.3" + QString(40, QChar(0x0436)).toUtf8() + "x=1\n"
            << "18: неизвестный ключ «Monitor.3жжжжжжжжжжжжжжжжжжжжжжжжж…».";
    }

    void refusedFilesAreToldAtF6()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        SavedGamesFixture f;
        const PlayState before = f.game.play;
        const QString path = f.inHome("чужая.vostal");
        writeFile(path, bytes);
        f.files.openAnswers = {path};
        f.press(Qt::Key_F6);
        QCOMPARE(f.shownTexts(), QStringList{"Не удаётся загрузить сохранённую игру:\n" + path + "\n\nСтрока " + problem});
        QCOMPARE(f.messages.shown[0].icon, MessageIcon::Critical);
        QVERIFY(f.game.play == before);
    }

    // The speed loaded is the speed played, as the clock measures it: the timer
    // fires at the loaded interval and the pacer counts game minutes at it.
    void theGameRunsAtTheLoadedSpeed_data()
    {
        QTest::addColumn<int>("savedSpeed");
        QTest::addColumn<bool>("thenNewGame");
        QTest::addColumn<int>("checkedSpeed");
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<int>("minutesInASecond");
        QTest::newRow("F6, the slowest speed") << 0 << false << 0 << 1000 << 1;
        QTest::newRow("F6, one hour in ten seconds") << 1 << false << 1 << 166 << 6;
        QTest::newRow("F6, the fastest speed") << 4 << false << 4 << 5 << 200;
        QTest::newRow("F2 after the slowest") << 0 << true << 2 << 50 << 20;
        QTest::newRow("F2 after the fastest") << 4 << true << 2 << 50 << 20;
    }

    void theGameRunsAtTheLoadedSpeed()
    {
        QFETCH(int, savedSpeed);
        QFETCH(bool, thenNewGame);
        QFETCH(int, checkedSpeed);
        QFETCH(int, intervalMs);
        QFETCH(int, minutesInASecond);
        SavedGamesFixture f;
        test::FakeClock& clock = f.game.fakes.clock;
        // A while at the opening speed first, so the pacer has a running schedule.
        for (int i = 0; i < 10; ++i) {
            clock.advance(50);
            f.window.Timer1_Timer();
        }
        clock.advance(7);

        writeFile(f.inHome("saved.vostal"), savedText("1", savedSpeed));
        f.files.openAnswers = {f.inHome("saved.vostal")};
        f.press(Qt::Key_F6);
        if (thenNewGame) {
            f.messages.answers = {kMessageYes};
            f.press(Qt::Key_F2);
        } else {
            QVERIFY(f.messages.shown.empty());
        }
        QCOMPARE(f.window.Timer1->interval(), intervalMs);
        int checked = -1;
        for (int i = 0; i < 5; ++i) {
            if (f.window.mnt[std::size_t(i)]->isChecked())
                checked = i;
        }
        QCOMPARE(checked, checkedSpeed);

        // One second, the timer firing at its interval.
        const int start = minutesOf(f.game.play.Time);
        const int64_t end = clock.monotonicMs() + 1'000;
        while (clock.monotonicMs() + f.window.Timer1->interval() <= end) {
            clock.advance(f.window.Timer1->interval());
            f.window.Timer1_Timer();
        }
        QCOMPARE(minutesOf(f.game.play.Time) - start, minutesInASecond);
    }

    // A cancelled dialog is no answer: nothing is shown, saved or loaded, and
    // "Сохранить" goes on writing to the file it wrote to before.
    void aCancelledDialogChangesNothing()
    {
        SavedGamesFixture f;
        PlayState& s = f.game.play;
        const auto unchanged = [&f](const QMap<QString, QByteArray>& files, const PlayState& game) {
            QCOMPARE(f.shownTexts(), QStringList());
            QCOMPARE(filesUnder(f.files.home.path()), files);
            QVERIFY(f.game.play == game);
        };
        QDir().mkpath(f.savesFolder());
        s.Money = 111;
        auto files = filesUnder(f.files.home.path());
        auto game = s;

        f.press(Qt::Key_F5);
        QCOMPARE(f.files.askedIn.size(), 1);
        unchanged(files, game);
        f.pressF6PastTheLoadQuestion();
        QCOMPARE(f.files.askedIn.size(), 2);
        unchanged(files, game);
        f.chooseFromGameMenu("Сохранить как...");
        QCOMPARE(f.files.askedIn.size(), 3);
        unchanged(files, game);

        // Nothing was taken for a file to save to: F5 asks again.
        f.files.saveAnswers = {f.inSaves("первая")};
        f.press(Qt::Key_F5);
        QCOMPARE(f.files.askedIn.size(), 4);
        QVERIFY(fileBytes(f.inSaves("первая.vostal")).contains("\nMoney=111\n"));

        s.Money = 222;
        files = filesUnder(f.files.home.path());
        game = s;
        f.chooseFromGameMenu("Сохранить как...");
        QCOMPARE(f.files.askedIn.size(), 5);
        unchanged(files, game);
        f.pressF6PastTheLoadQuestion();
        QCOMPARE(f.files.askedIn.size(), 6);
        unchanged(files, game);

        // F5 still saves to the first file, without asking.
        f.press(Qt::Key_F5);
        QCOMPARE(f.files.askedIn.size(), 6);
        QVERIFY(fileBytes(f.inSaves("первая.vostal")).contains("\nMoney=222\n"));
        QCOMPARE(f.shownTexts(), QStringList());
    }

    // The reader refuses a save over 64 KiB, so the writer never makes one: F5
    // says why and writes nothing. A save of exactly 64 KiB is kept and loads.
    void aSaveOverTheSizeLimitIsRefusedAtF5_data()
    {
        QTest::addColumn<int>("overLimit"); // bytes beyond 65536
        QTest::newRow("exactly 64 KiB") << 0;
        QTest::newRow("one byte more") << 1;
    }

    void aSaveOverTheSizeLimitIsRefusedAtF5()
    {
        QFETCH(int, overLimit);
        SavedGamesFixture f;
        GameCatalogue& c = f.game.catalogue;
        PlayState& s = f.game.play;
        // Every processor owned, each with a long name: a little under the limit.
        for (long i = 0; i <= 76; ++i) {
            c.Processors[i].Name = "cpu " + std::to_string(i) + " " + std::string(800, 'x');
            s.ProcessorOwned[i] = true;
        }
        s.Money = 777;
        f.files.saveAnswers = {f.inSaves("мерка")};
        f.press(Qt::Key_F5);
        const qint64 measured = QFileInfo(f.inSaves("мерка.vostal")).size();
        QVERIFY2(measured > 60000 && measured < 65536, qPrintable(QString::number(measured)));
        c.Processors[0].Name += std::string(std::size_t(65536 + overLimit - measured), 'y');

        const QString path = f.inSaves("большая.vostal");
        f.files.saveAnswers = {path};
        f.chooseFromGameMenu("Сохранить как...");
        if (overLimit > 0) {
            QCOMPARE(f.shownTexts(),
                     QStringList{"Не удаётся сохранить игру в файл:\n" + path +
                                 "\n\nПричина: сохранение вышло больше 64 КиБ: в каталоге товаров слишком длинные "
                                 "названия.\n\nИгра продолжается; файл, если он уже был, остался прежним."});
            QCOMPARE(QDir(f.savesFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"мерка.vostal"});
            // F5 still writes to the last file that was saved, and says the same.
            f.press(Qt::Key_F5);
            QCOMPARE(f.messages.shown.size(), std::size_t(2));
            QCOMPARE(QFileInfo(f.inSaves("мерка.vostal")).size(), measured);
            return;
        }
        QCOMPARE(f.shownTexts(), QStringList());
        QCOMPARE(QFileInfo(path).size(), 65536);
        f.messages.answers = {kMessageYes};
        f.press(Qt::Key_F2);
        QCOMPARE(s.Money, 1000);
        f.files.openAnswers = {path};
        f.press(Qt::Key_F6);
        QCOMPARE(f.shownTexts(), QStringList{"Начать новую игру? Текущая игра сохранится в автосохранении."});
        QCOMPARE(s.Money, 777);
        QVERIFY(s.ProcessorOwned[0] && s.ProcessorOwned[76]);
    }

    // A file where the saves folder should be: both keys say so, naming the
    // folder, and the dialog still opens.
    void aSavesFolderThatCannotBeMadeIsTold()
    {
        SavedGamesFixture f;
        writeFile(f.savesFolder(), "a file where the folder should be");
        const QString told = "Не удаётся создать папку для сохранённых игр:\n" + f.savesFolder() + "\n\nПричина: ";
        for (const Qt::Key key : {Qt::Key_F5, Qt::Key_F6}) {
            f.messages.shown.clear();
            f.press(key);
            QCOMPARE(f.messages.shown.size(), std::size_t(1));
            const QString text = f.messages.shown[0].text;
            QVERIFY2(text.startsWith(told) && text.size() > told.size() + 1 && text.endsWith('.'), qPrintable(text));
            QCOMPARE(f.messages.shown[0].icon, MessageIcon::Critical);
        }
        QCOMPARE(f.files.askedIn.size(), 2);
        QCOMPARE(fileBytes(f.savesFolder()), QByteArray("a file where the folder should be"));
    }

    // The extension is added when the typed name does not end in it, however
    // many dots the name holds.
    void theNameTypedInSaveAsGetsOneExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("a plain name") << "вечер"
                                      << "вечер.vostal";
        QTest::newRow("a name with a dot") << "вечер.2"
                                           << "вечер.2.vostal";
        QTest::newRow("a name with a dot and the extension") << "вечер.2.vostal"
                                                             << "вечер.2.vostal";
        QTest::newRow("the extension in capitals") << "Вечер.2.VOSTAL"
                                                   << "Вечер.2.VOSTAL";
        QTest::newRow("the extension twice") << "вечер.vostal.vostal"
                                             << "вечер.vostal.vostal";
    }

    void theNameTypedInSaveAsGetsOneExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        SavedGamesFixture f;
        f.files.saveAnswers = {f.inSaves(typed)};
        f.chooseFromGameMenu("Сохранить как...");
        QCOMPARE(f.shownTexts(), QStringList());
        QCOMPARE(QDir(f.savesFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{saved});
        // The next F5 writes to the same file.
        f.game.play.Money = 31;
        f.press(Qt::Key_F5);
        QCOMPARE(QDir(f.savesFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{saved});
        QVERIFY(fileBytes(f.inSaves(saved)).contains("\nMoney=31\n"));
    }

    // The desktop's own dialogs, opened by F5 and F6 on a game with the real
    // file dialogs: saving takes a name no file has yet, loading only a file
    // that exists. Each dialog is looked at from a timer while it runs.
    void theRealDialogsSaveToANewNameAndLoadOnlyExistingFiles()
    {
        QTemporaryDir dataHome;
        const QByteArray oldDataHome =
            qEnvironmentVariableIsSet("XDG_DATA_HOME") ? qgetenv("XDG_DATA_HOME") : QByteArray();
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        QtFileDialogs realFiles;
        test::StartedGame game;
        Services services{game.fakes.messages, game.fakes.random, game.fakes.sounds, realFiles, diskSaveFiles(),
                          systemClock()};
        const QString folder = services.disk.savesFolder();
        QVERIFY(folder.startsWith(dataHome.path()));
        {
            frmComp window(game.catalogue, game.play, services);
            window.Timer1->stop();
            window.show();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));

            DialogWatch saving("новая");
            saving.lookSoon();
            QTest::keyClick(window.windowHandle(), Qt::Key_F5);
            QVERIFY(saving.opened);
            QCOMPARE(saving.acceptMode, QFileDialog::AcceptSave);
            QCOMPARE(saving.fileMode, QFileDialog::AnyFile);
            QCOMPARE(saving.directory, folder);
            QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"новая.vostal"});

            // The closed dialog gave the activation back to the window, as the desktop does.
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            DialogWatch loading;
            loading.lookSoon();
            QTest::keyClick(window.windowHandle(), Qt::Key_F6);
            QVERIFY(loading.opened);
            QCOMPARE(loading.acceptMode, QFileDialog::AcceptOpen);
            QCOMPARE(loading.fileMode, QFileDialog::ExistingFile);
            QCOMPARE(loading.directory, folder);
            QVERIFY(game.fakes.messages.shown.empty());
            window.Timer1->stop();
        }
        if (oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldDataHome);
    }
};

QTEST_MAIN(TestSavedGames)
#include "test_saved_games.moc"
