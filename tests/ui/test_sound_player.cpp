#include "ui/platform/sound_player.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vostal::ui;

namespace {

// Whether the process has the sound library mapped: the game must not pay for
// it before its first sound.
bool soundLibraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    return maps.readAll().contains("libpulse");
}

} // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT

private slots:
    // One test, in this order: the sound library stays out of the process
    // until a listed sound is really played.
    void opensTheModuleAtTheFirstSoundThereIsToPlay()
    {
        // A server address where none runs, so the module never reaches a real one.
        QTemporaryDir runtime;
        qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + runtime.filePath(QStringLiteral("none"))));
        QVERIFY(!soundLibraryMapped());
        QtSoundPlayer player(QStringLiteral(VOSTAL_SOURCE_DIR "/data/Media"), QStringLiteral(VOSTAL_SOUND_MODULE_FILE));
        // Nothing to play: no name, a folder in the name, a file that is not there.
        player.playAsync(std::string());
        player.playAsync("../Media/ding.wav");
        player.playAsync("none.wav");
        QVERIFY(!player.moduleLoaded());
        QVERIFY(!soundLibraryMapped());

        player.playAsync("ding.wav");
        QVERIFY(player.moduleLoaded());
        QVERIFY(soundLibraryMapped());
        // Without a sound server it still plays nothing, silently.
        player.playAsync("ding.wav");
        QVERIFY(player.moduleLoaded());
    }

    // A player's own sound is played by its path, which must name a file right in the
    // player's folder; the module (missing here) is asked for only then.
    void aPathPlaysOnlyFromThePlayersFolder()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("own/deeper")));
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("own2")));
        for (const char* name : {"own/a.wav", "own/deeper/b.wav", "own2/c.wav", "shipped.wav"}) {
            QFile sound(folder.filePath(QString::fromUtf8(name)));
            QVERIFY(sound.open(QIODevice::WriteOnly));
        }
        const std::string base = QFile::encodeName(folder.path()).toStdString();
        QtSoundPlayer player(folder.path(), folder.filePath(QStringLiteral("libvostal-sound.so")));
        player.setPlayerSoundFolder(base + "/own");
        QTest::failOnWarning(QRegularExpression(QStringLiteral("No sound")));
        for (const std::string& refused : {base + "/own/deeper/b.wav", base + "/own2/c.wav", base + "/shipped.wav",
                                           base + "/own/../shipped.wav", base + "/own/", std::string("own/a.wav")})
            player.playAsync(refused);
        QVERIFY(!player.moduleLoaded());
    }

    void aPathInThePlayersFolderPlays()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("own")));
        QFile sound(folder.filePath(QStringLiteral("own/a b.wav")));
        QVERIFY(sound.open(QIODevice::WriteOnly));
        sound.close();
        const std::string base = QFile::encodeName(folder.path()).toStdString();
        QtSoundPlayer player(folder.path(), folder.filePath(QStringLiteral("libvostal-sound.so")));
        player.setPlayerSoundFolder(base + "/own");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No sound: .*libvostal-sound")));
        player.playAsync(base + "/own/a b.wav");
    }

    void aMissingModulePlaysNothing()
    {
        QTemporaryDir folder;
        QFile sound(folder.filePath(QStringLiteral("a.wav")));
        QVERIFY(sound.open(QIODevice::WriteOnly));
        sound.close();
        QtSoundPlayer player(folder.path(), folder.filePath(QStringLiteral("libvostal-sound.so")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No sound: .*libvostal-sound")));
        player.playAsync("a.wav");
        QVERIFY(!player.moduleLoaded());
        // Tried once: later sounds stay silent without asking again.
        player.playAsync("a.wav");
        QVERIFY(!player.moduleLoaded());
    }
};

QTEST_MAIN(TestSoundPlayer)
#include "test_sound_player.moc"
