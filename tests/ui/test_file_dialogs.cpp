// The game's file dialogs as a Russian player sees them: every column of the
// folder's list wide enough for its heading and its texts.

#include "support/files.h"
#include "ui/platform/application.h"
#include "ui/platform/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace vostal::ui;
using vostal::test::writeFile;

// Each data row opens one of the two real dialogs and measures its list from inside the dialog's
// own modal loop, since the call that asks for a path returns only once the dialog has closed.
class TestFileDialogs : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the other slots. The default locale is process-wide and
    // reaches only the QLocale objects made after it is set, so it has to come before the first
    // dialog.
    void initTestCase()
    {
        setUpApplication(*qApp);
        // Sizes as "239 байт" and dates as "17.12.2026 00:26", as a Russian desktop shows them.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    void columnsFitTheirHeadingsAndTexts_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::newRow("load") << false;
        QTest::newRow("save") << true;
    }

    void columnsFitTheirHeadingsAndTexts()
    {
        QFETCH(bool, saving);
        QTemporaryDir folder;
        writeFile(folder.filePath("game.vostal"), QByteArray(239, 'x'));
        writeFile(folder.filePath("a saved game with a long name.vostal"), QByteArray(123456, 'x'));
        QtFileDialogs dialogs;
        // Collects one entry for each heading or text that is cut, so a single failure message
        // names them all.
        QStringList cut;
        bool seen = false;
        // Queued before the blocking call below, so it runs as soon as the dialog's event loop
        // turns.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(tree && tree->isVisible());
            // The room each column's texts need, as the view measures it.
            QAbstractItemView* view = tree;
            QHeaderView* header = tree->header();
            // Qt's file system model reads a folder in the background, so the two rows can arrive
            // after the dialog is on screen.
            QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
            // Waits for the size column to settle. The call goes through the base class because
            // QTreeView makes sizeHintForColumn protected.
            QTRY_VERIFY(header->sectionSize(1) >= view->sizeHintForColumn(1));
            for (int column = 0; column < header->count(); ++column) {
                if (header->isSectionHidden(column))
                    continue;
                const QString heading = view->model()->headerData(column, Qt::Horizontal).toString();
                const int width = header->sectionSize(column);
                if (width < header->sectionSizeHint(column))
                    cut << QStringLiteral("heading %1: %2 of %3")
                               .arg(heading)
                               .arg(width)
                               .arg(header->sectionSizeHint(column));
                if (width < view->sizeHintForColumn(column))
                    cut << QStringLiteral("texts of %1: %2 of %3")
                               .arg(heading)
                               .arg(width)
                               .arg(view->sizeHintForColumn(column));
            }
            seen = true;
            // Ends the modal loop, so the call below returns.
            dialog->reject();
        });
        if (saving)
            dialogs.askSavePath(nullptr, folder.path());
        else
            dialogs.askOpenPath(nullptr, folder.path());
        // Without this, an empty list of cut texts could also mean that nothing was measured.
        QVERIFY(seen);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestFileDialogs)
#include "test_file_dialogs.moc"
