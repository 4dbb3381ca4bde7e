#include "ui/services/sound_player.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vostal::ui;

namespace {

// Whether the process has Qt Multimedia mapped: the game must not pay for it
// before its first sound.
bool multimediaMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    return maps.readAll().contains("libQt6Multimedia.so");
}

} // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT

private slots:
    // One test, in this order: Multimedia stays out of the process until a
    // listed sound is really played.
    void opensTheModuleAtTheFirstSoundThereIsToPlay()
    {
        QVERIFY(!multimediaMapped());
        QtSoundPlayer player(QStringLiteral(VOSTAL_SOURCE_DIR "/data/Media"), QStringLiteral(VOSTAL_SOUND_MODULE_FILE));
        // Nothing to play: no name, a folder in the name, a file that is not there.
        player.playAsync(QString());
        player.playAsync(QStringLiteral("../Media/ding.wav"));
        player.playAsync(QStringLiteral("none.wav"));
        QVERIFY(!player.moduleLoaded());
        QVERIFY(!multimediaMapped());

        player.playAsync(QStringLiteral("ding.wav"));
        QVERIFY(player.moduleLoaded());
        QVERIFY(multimediaMapped());
        // Without audio output (as here, headless) it still plays nothing, silently.
        player.playAsync(QStringLiteral("ding.wav"));
        QVERIFY(player.moduleLoaded());
    }

    void aMissingModulePlaysNothing()
    {
        QTemporaryDir folder;
        QFile sound(folder.filePath(QStringLiteral("a.wav")));
        QVERIFY(sound.open(QIODevice::WriteOnly));
        sound.close();
        QtSoundPlayer player(folder.path(), folder.filePath(QStringLiteral("libvostal-sound.so")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No sound: .*libvostal-sound")));
        player.playAsync(QStringLiteral("a.wav"));
        QVERIFY(!player.moduleLoaded());
        // Tried once: later sounds stay silent without asking again.
        player.playAsync(QStringLiteral("a.wav"));
        QVERIFY(!player.moduleLoaded());
    }
};

QTEST_MAIN(TestSoundPlayer)
#include "test_sound_player.moc"
