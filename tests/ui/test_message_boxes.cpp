// The real message boxes, as the window system receives them.

#include "ui/platform/application.h"
#include "ui/platform/message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace vostal::ui;

// Opens message boxes through QtMessageBoxes::show and answers them while that call is still
// waiting. A test arms a zero timer before calling show; the callback runs once the box's event
// loop turns, finds the box as the active modal widget, notes what it displays in locals captured
// by reference, and dismisses it. Control then returns from show, and the checks compare those
// notes or the returned answer with the data row. The order matters: a timer armed after show
// would come too late to close the box.
class TestMessageBoxes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplication(*qApp); }

    // A short text must not leave the title bar too narrow to show the title
    // (the prizes box was 118 pixels wide).
    void titleAsGivenAndRoomToShowIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("shownText");
        // The three \r in this text must come out as \n, which makes four lines in the label.
        QTest::newRow("prizes") << "3 цифры -- $1\r4 цифры -- $8\r5 цифр -- $100\r6 цифр -- ......"
                                << "Выиграши"
                                << "Выиграши"
                                << "3 цифры -- $1\n4 цифры -- $8\n5 цифр -- $100\n6 цифр -- ......";
        QTest::newRow("rules") << "Вы должны из 39 цифр выбрать 6.\rКаждое воскресенье разыгрывается комбинация."
                               << "Подсказка"
                               << "Подсказка"
                               << "Вы должны из 39 цифр выбрать 6.\nКаждое воскресенье разыгрывается комбинация.";
        QTest::newRow("untitled") << "Купите лотерейный билет за $1 ?"
                                  << ""
                                  << "Востал"
                                  << "Купите лотерейный билет за $1 ?";
    }

    void titleAsGivenAndRoomToShowIt()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, shownTitle);
        QFETCH(QString, shownText);
        QtMessageBoxes boxes;
        QString seenTitle;
        QString seenText;
        int width = 0;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QVERIFY(QTest::qWaitForWindowExposed(box));
            // Read from the native window rather than the widget, so it is the title handed to the
            // window system; the handle exists because the box is already on screen.
            seenTitle = box->windowHandle()->title();
            width = box->width();
            // Each line of the text on a line of its own.
            seenText = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            box->buttons().first()->click();
        });
        boxes.show(nullptr, text, title, MessageButtons::Ok, MessageIcon::None);
        QCOMPARE(seenTitle, shownTitle);
        QCOMPARE(seenText, shownText);
        // The measured width is printed on failure: 118 would fail here and be shown in the log.
        QVERIFY2(width >= 200, qPrintable(QString::number(width)));
    }

    void yesAndNoAnswers_data()
    {
        // An index into the box's buttons(), not a position on screen; the rows tie 0 to
        // kMessageYes and 1 to kMessageNo.
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("answer");
        QTest::newRow("Да") << 0 << kMessageYes;
        QTest::newRow("Нет") << 1 << kMessageNo;
    }

    void yesAndNoAnswers()
    {
        QFETCH(int, button);
        QFETCH(int, answer);
        QtMessageBoxes boxes;
        QStringList captions;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // Captions are gathered before the click, while the box is still open.
            for (QAbstractButton* b : box->buttons())
                captions << b->text();
            box->buttons().at(button)->click();
        });
        const int result = boxes.show(nullptr, QStringLiteral("Купите лотерейный билет за $1 ?"), QString(),
                                      MessageButtons::YesNo, MessageIcon::Question);
        QCOMPARE(result, answer);
        // Sorted so that the check doesn't depend on the order buttons() gives; the expected list
        // must be in code point order too, Д before Н.
        captions.sort();
        QCOMPARE(captions, QStringList({"Да", "Нет"}));
    }

    // The question at a close the game cannot keep: each button clicked where
    // the player sees it, and Escape, which leaves the game running.
    void theQuestionAtALosingCloseAnswers_data()
    {
        QTest::addColumn<QString>("caption"); // empty: Escape pressed
        QTest::addColumn<int>("answer");
        QTest::newRow("Сохранить как...") << "Сохранить как..." << kMessageSaveAs;
        QTest::newRow("Выйти без сохранения") << "Выйти без сохранения" << kMessageQuitUnsaved;
        QTest::newRow("Отмена") << "Отмена" << kMessageCancel;
        QTest::newRow("Escape") << "" << kMessageCancel;
    }

    void theQuestionAtALosingCloseAnswers()
    {
        QFETCH(QString, caption);
        QFETCH(int, answer);
        QtMessageBoxes boxes;
        QStringList captions;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // The mouse and key events below go to the box's window, so it has to be exposed
            // first.
            QVERIFY(QTest::qWaitForWindowExposed(box));
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                captions << b->text();
                if (b->text() == caption)
                    chosen = b;
            }
            if (caption.isEmpty()) {
                QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
                // Leaves before the check on chosen, which stays null in the Escape row because no
                // button carries its caption.
                return;
            }
            QVERIFY(chosen);
            // The button's centre is in its own coordinates, while a click sent to the window
            // needs the box's; mapTo converts it, so the click lands only if the button really
            // lies there.
            const QPoint centre = chosen->mapTo(box, chosen->rect().center());
            QTest::mouseClick(box->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
        });
        const int result = boxes.show(nullptr, QStringLiteral("Не удаётся сохранить игру в файл"), QString(),
                                      MessageButtons::SaveAsQuitCancel, MessageIcon::Critical);
        // Escape and "Отмена" must both give kMessageCancel, though one goes by key and the other
        // by mouse.
        QCOMPARE(result, answer);
        captions.sort();
        QCOMPARE(captions, QStringList({"Выйти без сохранения", "Отмена", "Сохранить как..."}));
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "test_message_boxes.moc"
