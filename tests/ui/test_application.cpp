/*
 * Checks which keys press the focused button once setUpApplication has been applied to the shared
 * QApplication. Each data row names a window and button kind, a key, its modifiers and a number of
 * auto-repeats. ButtonWindow builds that window and counts clicks while the test sends key events
 * to its native handle. The set-up is done once before the first test and stays in force for the
 * rest, so every row runs under it.
 */
#include "ui/platform/application.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

using namespace vostal::ui;

namespace {

// A window with a button of the given kind beside another, the one in focus
// being the first; every click of either is counted.
struct ButtonWindow {
    // Owns both buttons through Qt's parent link, so focused is valid only as long as window is.
    std::unique_ptr<QWidget> window;
    QAbstractButton* focused = nullptr;
    int focusedClicks = 0;
    int otherClicks = 0;

    // The prefix of kind picks the window and its suffix the button. Any other ending gives a push
    // button, so "dialog, auto-default" is a QDialog with a QPushButton.
    explicit ButtonWindow(const QString& kind)
    {
        const bool dialog = kind.startsWith(QLatin1String("dialog"));
        window = dialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
        if (kind.endsWith(QLatin1String("tool button")))
            focused = new QToolButton(window.get());
        else if (kind.endsWith(QLatin1String("check box")))
            focused = new QCheckBox(window.get());
        else
            focused = new QPushButton(window.get());
        focused->setText(QStringLiteral("first"));
        auto* other = new QPushButton(QStringLiteral("other"), window.get());
        other->move(0, 40);
        // Push buttons in a QDialog are auto-default unless told otherwise, and the dialog itself
        // then presses them on Return. Turning that off on both leaves the dialog no button to
        // press.
        if (kind == QLatin1String("dialog, plain push buttons")) {
            static_cast<QPushButton*>(focused)->setAutoDefault(false);
            other->setAutoDefault(false);
        }
        // The lambdas hold this, so a ButtonWindow must stay where it was built.
        QObject::connect(focused, &QAbstractButton::clicked, [this] { ++focusedClicks; });
        QObject::connect(other, &QAbstractButton::clicked, [this] { ++otherClicks; });
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the window was not made active");
        focused->setFocus(Qt::TabFocusReason);
    }
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplication(*qApp); }

    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("repeats");
        QTest::addColumn<int>("clicks");
        QTest::newRow("window, push button") << "window, push button" << int(Qt::Key_Return) << 0 << 0 << 1;
        // The keypad's Enter carries KeypadModifier, which must not block the press as Shift and
        // Ctrl do below.
        QTest::newRow("keypad enter") << "window, push button" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 0
                                      << 1;
        QTest::newRow("window, tool button") << "window, tool button" << int(Qt::Key_Return) << 0 << 0 << 1;
        // A dialog's auto-default buttons are Qt's to press: once, not twice.
        QTest::newRow("dialog, auto-default") << "dialog, auto-default" << int(Qt::Key_Return) << 0 << 0 << 1;
        QTest::newRow("dialog, plain push buttons")
            << "dialog, plain push buttons" << int(Qt::Key_Return) << 0 << 0 << 1;
        QTest::newRow("held, pressed once") << "window, push button" << int(Qt::Key_Return) << 0 << 3 << 1;
        QTest::newRow("shift+return") << "window, push button" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 0
                                      << 0;
        QTest::newRow("ctrl+return") << "window, push button" << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0
                                     << 0;
        QTest::newRow("check box keeps Return") << "window, check box" << int(Qt::Key_Return) << 0 << 0 << 0;
        QTest::newRow("space still presses") << "window, push button" << int(Qt::Key_Space) << 0 << 0 << 1;
    }

    void returnPressesTheFocusedButton()
    {
        QFETCH(QString, kind);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, repeats);
        QFETCH(int, clicks);
        ButtonWindow w(kind);
        // Events go to the native window, not to the button, so Qt delivers them to the focus
        // widget as it would a real key.
        QWindow* handle = w.window->windowHandle();
        const auto held = Qt::KeyboardModifiers(modifiers);

        QTest::keyPress(handle, Qt::Key(key), held);
        // As X11 repeats a held key: a release and a press, both marked as repeats.
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        // With repeats at 3 the button sees four presses and four releases in all, yet one click
        // is expected.
        for (int i = 0; i < repeats; ++i) {
            for (const bool down : {false, true})
                QTest::simulateEvent(handle, down, key, held, text, true);
        }
        QTest::keyRelease(handle, Qt::Key(key), held);

        QCOMPARE(w.focusedClicks, clicks);
        QCOMPARE(w.otherClicks, 0);
        // Catches a check box that Return toggled without a clicked signal.
        QVERIFY(!w.focused->isChecked());
    }

    // Setting the application up twice still presses a button once.
    void setUpTwicePressesOnce()
    {
        // initTestCase made the first call. Qt Test runs slots in declaration order, so the rows
        // above ran with a single set-up.
        setUpApplication(*qApp);
        ButtonWindow w(QStringLiteral("window, push button"));
        QTest::keyClick(w.window->windowHandle(), Qt::Key_Return);
        QCOMPARE(w.focusedClicks, 1);
    }
};

QTEST_MAIN(TestApplication)
#include "test_application.moc"
