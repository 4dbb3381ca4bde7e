#pragma once

// A game after start-up: a temporary program folder with a fixture catalogue
// (real month names) and a few sounds, read by the game's own start-up, and the
// opening play the launcher starts with.

#include "core/game_clock.h"
#include "core/startup.h"
#include "support/catalogue_fixture.h"
#include "support/fakes.h"
#include "support/whole_game.h"
#include "ui/platform/qt_system_access.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

namespace vostal::test {

inline const char* const kMonthNames[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                          "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

inline void writeGameFolder(const QString& folder, int soundFiles)
{
    auto fixture = makeCatalogueFixture();
    for (int m = 0; m < 12; ++m)
        fixture.fields[std::size_t(m)] = kMonthNames[m];
    std::ofstream(QDir(folder).filePath("Goods.txt").toStdString(), std::ios::binary) << fixture.text();
    QDir(folder).mkpath("Media");
    for (int i = 0; i < soundFiles; ++i) {
        QFile sound(QDir(folder).filePath(QString("Media/sound%1.wav").arg(i)));
        QVERIFY(sound.open(QIODevice::WriteOnly));
    }
}

struct StartedGame {
    QTemporaryDir folder;
    // A test may change the catalogue before it builds the windows on it.
    WholeGame state;
    GameCatalogue& catalogue = state;
    PlayState& play = state;
    FakeServices fakes;

    explicit StartedGame(int soundFiles = 3)
    {
        writeGameFolder(folder.path(), soundFiles);
        ui::QtSystemAccess system(folder.path());
        const auto error = Main(catalogue, system);
        if (error)
            qFatal("%s", error->message().c_str());
        play = openingPlay();
    }
};

} // namespace vostal::test
