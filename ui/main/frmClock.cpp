#include "frmClock.h"

#include "core/game_clock.h"
#include "ui/widgets/controls.h"
#include "ui/look/look.h"
#include "ui/look/twips.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QWindow>

namespace vostal::ui {

namespace {

constexpr int kClientWidth = 2895;
constexpr int kClientHeight = 2070;
constexpr TwipsPlace kImage1{360, 1500, 480, 240};
// The hour's right edge, 420 + 1305 = 1725, is the left edge of the minutes' place, so the two
// meet there before their texts are fitted.
constexpr TwipsPlace kLabel4{420, 690, 1305, 720};
constexpr TwipsPlace kLabel3{1380, 1515, 1245, 195};
constexpr TwipsPlace kLabel2{1725, 690, 870, 720};
constexpr TwipsPlace kLabel1{360, 330, 1020, 195};
constexpr TwipsPlace kShape1{120, 120, 2655, 1815};

const QColor kBack = bgrColor(0x00404040);
const QColor kDial = bgrColor(0x00A0A0A0);
const QColor kDialBorder = bgrColor(0x00000000);

// 36 points at 96 DPI.
constexpr int kDigitsPixels = 48;

QLabel* makeLabel(QWidget* parent, const char* name, const TwipsPlace& place, Qt::Alignment align)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place.pixels());
    label->setAlignment(align | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // The labels only show text; a click meant for the loudspeaker below passes on.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setForeColor(label, Qt::black);
    return label;
}

// The labels size themselves to their text; the right-aligned ones keep their
// right edge, so the hour stays flush with the minutes.
void setSizedText(QLabel* label, const QString& text)
{
    if (label->text() == text)
        return;
    label->setText(text);
    const int width = label->fontMetrics().horizontalAdvance(text) + 1;
    const int height = label->fontMetrics().height();
    QRect place = label->geometry();
    if (label->alignment() & Qt::AlignRight)
        place.setLeft(place.right() + 1 - width);
    else
        place.setWidth(width);
    place.setHeight(height);
    label->setGeometry(place);
}

// The window as a screen reader meets it: a dialog whose description is the
// time it shows ("среда, 8:01, 2 января 2002 г."), which a reader speaks with
// the window as it opens. The four labels that show it are no objects of their
// own: a reader would speak the date alone, as its only label of three words,
// and leave the description out.
class ClockAccessible final : public QAccessibleWidget {
public:
    explicit ClockAccessible(frmClock* clock) : QAccessibleWidget(clock, QAccessible::Dialog) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Description)
            return clock()->spokenTime();
        return QAccessibleWidget::text(kind);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(clock()->Image1) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == clock()->Image1 ? 0 : -1;
    }

private:
    frmClock* clock() const { return static_cast<frmClock*>(widget()); }
};

QAccessibleInterface* clockAccessible(const QString& className, QObject* object)
{
    auto* clock = qobject_cast<frmClock*>(object);
    return clock && className == QLatin1String("vostal::ui::frmClock") ? new ClockAccessible(clock) : nullptr;
}

} // namespace

frmClock::frmClock(const GameCatalogue& catalogue, const PlayState& play, Services& services, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      catalogue_(catalogue),
      play_(play),
      services_(services)
{
    static const bool heardAsDialog = [] {
        QAccessible::installFactory(clockAccessible);
        return true;
    }();
    Q_UNUSED(heardAsDialog);
    setObjectName(QStringLiteral("frmClock"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Часы"));
    setFixedSize(twipsSize(kClientWidth, kClientHeight));
    setBackColor(this, kBack);

    Image1 = new LabelButton(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(kImage1.pixels());
    Image1->setPixmap(gamePicture(QStringLiteral(":/pictures/clock.png"), devicePixelRatioF()));
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setFocusPolicy(Qt::StrongFocus);
    Image1->setAccessibleName(QStringLiteral("Динамик"));
    Image1->setAccessibleDescription(QStringLiteral("Сыграть случайный системный звук"));
    // The window's one control: it has the focus whenever the window is active.
    Image1->setFocus();
    connect(Image1, &LabelButton::clicked, this, &frmClock::onImage1Click);

    Label4 = makeLabel(this, "Label4", kLabel4, Qt::AlignRight);
    Label4->setFont(consoleFont(kDigitsPixels));
    Label3 = makeLabel(this, "Label3", kLabel3, Qt::AlignRight);
    Label2 = makeLabel(this, "Label2", kLabel2, Qt::AlignRight);
    Label2->setFont(consoleFont(kDigitsPixels));
    Label1 = makeLabel(this, "Label1", kLabel1, Qt::AlignLeft);
    // The hour's digits are taller than the layout's label, so the picture stays
    // on top to be seen and clicked whole.
    Image1->raise();

    // Whenever the window is (re)loaded it shows the game's time at once.
    showTime();
}

void frmClock::showTime()
{
    setSizedText(Label1, QString::fromStdString(weekdayText(catalogue_, play_.Time)));
    setSizedText(Label3, QString::fromStdString(longDateText(catalogue_, play_.Time)));
    setSizedText(Label4, QString::fromStdString(hourText(play_.Time)));
    setSizedText(Label2, QString::fromStdString(minutesText(play_.Time)));
}

QString frmClock::spokenTime() const
{
    return Label1->text().trimmed() + QStringLiteral(", ") + Label4->text().trimmed() + Label2->text().trimmed() +
           QStringLiteral(", ") + Label3->text().trimmed();
}

void frmClock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(kDialBorder);
    painter.setBrush(kDial);
    // The half-pixel inset centres the one-pixel border on whole pixels, keeping it sharp under
    // antialiasing and inside the dial's rectangle.
    const QRectF dial = QRectF(kShape1.pixels()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The corner radius is a tenth of the shorter side, here the height.
    const qreal corner = dial.width() < dial.height() ? dial.width() / 10 : dial.height() / 10;
    painter.drawRoundedRect(dial, corner, corner);
}

// QWidget::activateWindow() would do nothing: Qt counts a tool window active
// while its owner is, so the window system is asked directly.
void frmClock::takeFocus()
{
    // There is no handle until the native window exists, so a call before the first show does
    // nothing.
    if (QWindow* handle = windowHandle())
        handle->requestActivate();
}

void frmClock::keyPressEvent(QKeyEvent* event)
{
    // Escape counts only without modifiers; other keys get the default handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmClock::onImage1Click()
{
    const float r = services_.random.nextUniform();
    // The cast drops the fraction: with 4 sounds, 0.6 gives 2.4 and so index 2. The index stays
    // below the count only while the random value is below 1.
    const auto index = static_cast<long>(static_cast<float>(catalogue_.SoundCount) * r);
    services_.sounds.playAsync(catalogue_.SoundFiles[index]);
}

} // namespace vostal::ui
