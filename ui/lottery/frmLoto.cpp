#include "frmLoto.h"

#include "ui/platform/application.h"
#include "ui/widgets/controls.h"
#include "ui/look/look.h"
#include "ui/reader/reader.h"
#include "ui/look/twips.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QShowEvent>
#include <QStringList>
#include <QTimer>

namespace vostal::ui {

namespace {

// The window's layout, in twips; Frame1 stands at the window's corner, so the
// numbers inside it read the same in either.
constexpr int kClientWidth = 2910;
constexpr int kClientHeight = 3615;
constexpr TwipsPlace kFrame1{0, 0, 2895, 3255};
constexpr TwipsPlace kLblLoto1{135, 180, 330, 195};
constexpr TwipsPlace kLabel1{0, 3360, 405, 225};
constexpr TwipsPlace kLabel2{480, 3360, 765, 225};
constexpr TwipsPlace kLabel3{1410, 3360, 1485, 225};

// The copies of lblLoto(1) stand in columns of eight, with these gaps between them.
constexpr int kNumbersPerColumn = 8;
constexpr int kColumnGap = 240;
constexpr int kRowGap = 200;

const QColor kTicketBack = bgrColor(0x00C0FFFF);
const QColor kNumberBack = bgrColor(0x00C0E0FF);
const QColor kHelpBack = bgrColor(0x00FFFFC0);
const QColor kButtonBack = bgrColor(0x00C0FFC0);
const QColor kHoverBlue = bgrColor(0x00FF0000);

// A size up from the UI font: struck through and bold, the digits stay readable.
constexpr int kNumberPixels = 13;

// The pen's tip, where a click lands, on the picture at scale 1.
constexpr int kPenHotX = 1;
constexpr int kPenHotY = 29;

const char* const kRules[] = {
    "Вы должны из 39 цифр выбрать 6.",
    "Каждое воскресенье разыгрывается комбинация.",
    "От того, сколько цифр из Вашей комбинации",
    "совпадёт с цифрами из розыграша, и зависит",
    "Ваш выиграш.",
};

const char* const kPrizes[] = {
    "3 цифры -- $1",
    "4 цифры -- $8",
    "5 цифр -- $100",
    "6 цифр -- ......",
};

// The boxes' lines are joined by a carriage return alone.
template <std::size_t Lines>
QString boxText(const char* const (&lines)[Lines])
{
    QStringList text;
    for (const char* line : lines)
        text << QString::fromUtf8(line);
    return text.join(QLatin1Char('\r'));
}

TwipsPlace numberPlace(int number)
{
    const int column = (number - 1) / kNumbersPerColumn;
    const int row = (number - 1) % kNumbersPerColumn;
    return {kLblLoto1.left + (kLblLoto1.width + kColumnGap) * column,
            kLblLoto1.top + (kLblLoto1.height + kRowGap) * row, kLblLoto1.width, kLblLoto1.height};
}

LabelButton* makeButtonLabel(QWidget* parent, const char* name, const char* caption, const TwipsPlace& place,
                             const QColor& back, const QColor& fore)
{
    auto* label = new LabelButton(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place.pixels());
    label->setFlatBorder(true);
    label->setAlignment(Qt::AlignCenter);
    setBackColor(label, back);
    setForeColor(label, fore);
    // Hover colours follow every movement over the label.
    label->setMouseTracking(true);
    label->setFocusPolicy(Qt::StrongFocus);
    return label;
}

// A focus change the keyboard made: not a click's, nor the window's activation.
bool byKeyboard(const QEvent* focusIn)
{
    switch (static_cast<const QFocusEvent*>(focusIn)->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason: return true;
    default: return false;
    }
}

} // namespace

frmLoto::frmLoto(Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), services_(services)
{
    setObjectName(QStringLiteral("frmLoto"));
    setWindowTitle(QStringLiteral("Национальная лотерея 6 из 39"));
    setModal(true);
    setFixedSize(twipsSize(kClientWidth, kClientHeight));
    setBackColor(this, kTicketBack);
    // The layout was sized for the game's font; tests run without the game's look.
    setFont(uiFont());
    setMouseTracking(true);

    // The window system takes the hot spot in the picture's own pixels: on the
    // @2x picture the tip stands twice as far from the corner.
    const QPixmap penPicture = gamePicture(QStringLiteral(":/pictures/pen.png"), devicePixelRatioF());
    const qreal penScale = penPicture.devicePixelRatio();
    const QCursor pen(penPicture, qRound(kPenHotX * penScale), qRound(kPenHotY * penScale));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameStyle(QFrame::NoFrame);
    Frame1->setGeometry(kFrame1.pixels());
    setBackColor(Frame1, kTicketBack);
    Frame1->setCursor(pen);
    Frame1->setMouseTracking(true);
    Frame1->installEventFilter(this);

    // Never started: only mouse movements run its handler.
    Timer1 = new QTimer(Frame1);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(0);
    connect(Timer1, &QTimer::timeout, this, &frmLoto::Timer1_Timer);

    // lblLoto(1) lands on its layout place and 2..39, made alike, follow it down
    // the columns. Without mouse tracking a number label swallows plain
    // movements, so moving over the numbers changes no colour. Each is a check
    // box named by its number for a screen reader.
    for (int n = 1; n <= kLotteryHighest; ++n) {
        auto* label = new LabelButton(QString::number(n), Frame1);
        label->setObjectName(QStringLiteral("lblLoto(%1)").arg(n));
        label->setGeometry(numberPlace(n).pixels());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFont(uiFont(kNumberPixels));
        setBackColor(label, kNumberBack);
        label->setCursor(pen);
        label->setCheckable(true);
        label->setFocusPolicy(Qt::ClickFocus);
        label->installEventFilter(this);
        connect(label, &LabelButton::clicked, this, [this, n] { lblLoto_Click(n); });
        lblLoto[n] = label;
    }

    Label1 = makeButtonLabel(this, "Label1", "?", kLabel1, kHelpBack, windowTextColor());
    Label2 = makeButtonLabel(this, "Label2", "Авто", kLabel2, kButtonBack, windowTextColor());
    Label3 = makeButtonLabel(this, "Label3", "Зарегистрировать", kLabel3, kButtonBack, greyTextColor());
    for (LabelButton* label : {Label1, Label2, Label3})
        label->installEventFilter(this);
    connect(Label1, &LabelButton::clicked, this, &frmLoto::Label1_Click);
    connect(Label2, &LabelButton::clicked, this, &frmLoto::Label2_Click);
    connect(Label3, &LabelButton::clicked, this, &frmLoto::Label3_Click);

    ShowPrizes = false;
    // The keyboard starts on the numbers.
    setFocusedNumber(1);
    lblLoto[1]->setFocus();
    describeCount();
}

uint8_t frmLoto::CyfrsSel() const
{
    uint8_t count = 0;
    for (const LabelButton* label : lblLoto) {
        if (label->font().bold())
            ++count;
    }
    return count;
}

bool frmLoto::isSelected(int number) const
{
    return lblLoto[number]->font().bold();
}

void frmLoto::setSelected(int number, bool selected)
{
    QFont font = lblLoto[number]->font();
    font.setStrikeOut(selected);
    font.setBold(selected);
    lblLoto[number]->setFont(font);
    lblLoto[number]->setCheckedState(selected);
}

// "Зарегистрировать" tells how many are marked and which, "Авто" which (what a
// press marked, heard as the reader reads the button again).
void frmLoto::describeCount()
{
    QStringList marked;
    for (int n = 1; n <= kLotteryHighest; ++n) {
        if (isSelected(n))
            marked << QString::number(n);
    }
    const QString which = marked.join(QStringLiteral(", "));
    QString count = QStringLiteral("Отмечено %1 из %2").arg(marked.size()).arg(kLotteryPicks);
    if (!marked.isEmpty())
        count += QStringLiteral(": ") + which;
    if (Label3->accessibleDescription() != count)
        Label3->setAccessibleDescription(count);
    const QString autoPicks = marked.isEmpty() ? QString() : QStringLiteral("Отмечены: ") + which;
    if (Label2->accessibleDescription() != autoPicks)
        Label2->setAccessibleDescription(autoPicks);
}

void frmLoto::setFocusedNumber(int number)
{
    // One Tab stop for all the numbers: the others take the focus only from a
    // click or an arrow.
    lblLoto[focusedNumber_]->setFocusPolicy(Qt::ClickFocus);
    focusedNumber_ = number;
    lblLoto[number]->setFocusPolicy(Qt::StrongFocus);
}

// Up and Down step to the number before or after, down the columns as the
// numbers run; Left and Right to the same row of the next column; Home and End
// to the first and the last number.
bool frmLoto::moveInNumbers(int key)
{
    int next = focusedNumber_;
    switch (key) {
    case Qt::Key_Up: next -= 1; break;
    case Qt::Key_Down: next += 1; break;
    case Qt::Key_Left: next -= kNumbersPerColumn; break;
    case Qt::Key_Right: next += kNumbersPerColumn; break;
    case Qt::Key_Home: next = 1; break;
    case Qt::Key_End: next = kLotteryHighest; break;
    default: return false;
    }
    if (next < 1 || next > kLotteryHighest)
        return true;
    // The player is on the keyboard: show where the focus goes.
    setAttribute(Qt::WA_KeyboardFocusChange);
    setFocusedNumber(next);
    lblLoto[next]->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmLoto::Label3_Unsel()
{
    setForeColor(Label3, CyfrsSel() >= kLotteryPicks ? windowTextColor() : greyTextColor());
}

// Only the register button's colour: the others' hover colours follow the
// pointer, which a key does not move. Under the pointer, it keeps its hover blue.
void frmLoto::keyboardMoved()
{
    if (!Label3->underMouse())
        Label3_Unsel();
}

void frmLoto::lblLoto_Click(int index)
{
    const int count = CyfrsSel();
    const bool refused = !isSelected(index) && count >= kLotteryPicks;
    if (!refused)
        setSelected(index, !lblLoto[index]->font().strikeOut());
    Label3_Unsel();
    describeCount();
    // A seventh number stays unmarked, which the reader would not hear: the
    // number says why, and is read again.
    const QString why = refused ? QStringLiteral("Уже отмечено %1 из %1").arg(kLotteryPicks) : QString();
    if (lblLoto[index]->accessibleDescription() != why)
        lblLoto[index]->setAccessibleDescription(why);
    if (refused)
        retellFocus();
}

void frmLoto::Label2_Click()
{
    const auto picks = quickPick(services_.random);
    for (int n = 1; n <= kLotteryHighest; ++n)
        setSelected(n, false);
    for (const int n : picks)
        setSelected(n, true);
    describeCount();
    // Pressed by a key, the press itself counts as the movement the colour waits for.
    if (lastPressWasKey())
        keyboardMoved();
    // The button keeps the focus; read again, it names the numbers marked.
    retellFocus();
}

void frmLoto::Label1_Click()
{
    if (ShowPrizes)
        services_.messages.show(this, boxText(kPrizes), QStringLiteral("Выиграши"), MessageButtons::Ok,
                                MessageIcon::None);
    else
        services_.messages.show(this, boxText(kRules), QStringLiteral("Подсказка"), MessageButtons::Ok,
                                MessageIcon::Information);
    ShowPrizes = !ShowPrizes;
}

void frmLoto::Label3_Click()
{
    if (CyfrsSel() == kLotteryPicks)
        accept();
}

void frmLoto::Label1_MouseMove()
{
    setForeColor(Label2, windowTextColor());
    Label3_Unsel();
    setForeColor(Label1, kHoverBlue);
}

void frmLoto::Label2_MouseMove()
{
    setForeColor(Label1, windowTextColor());
    Label3_Unsel();
    setForeColor(Label2, kHoverBlue);
}

void frmLoto::Label3_MouseMove()
{
    setForeColor(Label1, windowTextColor());
    setForeColor(Label2, windowTextColor());
    setForeColor(Label3, kHoverBlue);
}

void frmLoto::Timer1_Timer()
{
    Label3_Unsel();
    setForeColor(Label1, windowTextColor());
    setForeColor(Label2, windowTextColor());
}

void frmLoto::reject()
{
    // Registering (accept) is the only way out.
}

void frmLoto::closeEvent(QCloseEvent* event)
{
    // The player's close box is refused: registering (accept(), which sends no
    // close event) is the way out. A close the program asks for itself, as it
    // ends, must go through, or the ticket would keep the game alive.
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}

void frmLoto::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Opened by a key ("Да" pressed with Return), the mark on "1" shows at once.
    markFocusIfOpenedByKey(this);
}

void frmLoto::mouseMoveEvent(QMouseEvent* event)
{
    Timer1_Timer();
    event->accept();
}

bool frmLoto::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || (event->type() == QEvent::FocusIn && byKeyboard(event)))
        keyboardMoved();
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyPress) {
        for (int n = 1; n <= kLotteryHighest; ++n) {
            if (watched != lblLoto[n])
                continue;
            if (event->type() == QEvent::FocusIn) {
                setFocusedNumber(n);
                break;
            }
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && moveInNumbers(key->key()))
                return true;
            break;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::MouseMove)
        return QDialog::eventFilter(watched, event);
    if (watched == Frame1)
        Timer1_Timer();
    else if (watched == Label1)
        Label1_MouseMove();
    else if (watched == Label2)
        Label2_MouseMove();
    else if (watched == Label3)
        Label3_MouseMove();
    else
        return QDialog::eventFilter(watched, event);
    // Handled here, so the move must not travel on to the window's own handler.
    return true;
}

} // namespace vostal::ui
