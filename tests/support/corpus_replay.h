#pragma once

// Replaying a fuzzer's corpus through a reader: one data row per file of the
// folder, the seeds a test expects outcomes of all present, and any exception
// the reader lets out turned into a failure that says what it was.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

#include <exception>
#include <optional>

namespace vostal::test {

// For a test's _data(): a "path" column and a row, named after the file, for every
// file of the corpus. The corpus holds at least the seeds.
inline void addCorpusRows(const QString& corpus, std::size_t seedCount)
{
    QTest::addColumn<QString>("path");
    const QStringList files = QDir(corpus).entryList(QDir::Files, QDir::Name);
    QVERIFY(files.size() >= int(seedCount));
    for (const QString& name : files)
        QTest::newRow(qPrintable(name)) << corpus + "/" + name;
}

// Each seed named in the table (keyed by file name) is a file of the corpus.
template <typename Seeds>
void verifySeedsPresent(const QString& corpus, const Seeds& seeds)
{
    for (const auto& seed : seeds)
        QVERIFY2(QFile::exists(corpus + "/" + seed.first), qPrintable(seed.first));
}

// What the seed table expects of the file at the path, or nullptr for a file
// kept only because the fuzzer found it (not crashing is what it is kept for).
template <typename Seeds>
const typename Seeds::mapped_type* seedOutcome(const Seeds& seeds, const QString& path)
{
    const auto seed = seeds.find(QFileInfo(path).fileName());
    return seed == seeds.end() ? nullptr : &seed->second;
}

// Runs the read; returns what it threw, as text, or nothing. A reader may refuse
// a file, never throw at it.
template <typename Read>
std::optional<QString> thrownBy(Read&& read)
{
    try {
        read();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("an exception that is not a std::exception");
    }
    return std::nullopt;
}

} // namespace vostal::test
