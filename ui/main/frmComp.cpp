#include "frmComp.h"

#include "core/game_clock.h"
#include "core/saved_game.h"
#include "ui/lottery/frmLoto.h"
#include "ui/platform/application.h"
#include "ui/saves/autosave_session.h"
#include "ui/saves/save_commands.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/hidden_menu_bar.h"
#include "ui/widgets/paired_lists.h"
#include "ui/look/look.h"
#include "ui/reader/reader.h"
#include "ui/look/twips.h"
#include "ui/shop/frmUpgrade.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTimer>

namespace vostal::ui {

namespace {

// The window's layout, in twips; controls inside a frame are placed relative to it.
constexpr int kClientWidth = 9600;
constexpr int kClientHeight = 7680;

constexpr TwipsPlace kPicture1{4200, 4500, 5175, 2955};
constexpr TwipsPlace kFrame5{4200, 2880, 5175, 1455};
constexpr TwipsPlace kCommand5{240, 360, 1935, 375};
constexpr TwipsPlace kCommand6{240, 840, 1935, 375};
constexpr TwipsPlace kCommand7{2280, 360, 1575, 375};
constexpr TwipsPlace kCommand8{2280, 840, 1575, 375};
constexpr TwipsPlace kImage1{4080, 240, 855, 1020};
constexpr TwipsPlace kFrame4{240, 5760, 3735, 1695};
constexpr TwipsPlace kList4{240, 360, 1215, 1035};
constexpr TwipsPlace kList5{1560, 360, 1935, 1035};
constexpr TwipsPlace kFrame3{240, 3600, 3735, 2055};
constexpr TwipsPlace kCommand1{240, 360, 3255, 375};
constexpr TwipsPlace kCommand2{240, 720, 3255, 375};
constexpr TwipsPlace kCommand3{240, 1080, 3255, 375};
constexpr TwipsPlace kCommand4{240, 1440, 3255, 375};
constexpr TwipsPlace kFrame2{4200, 120, 5175, 2655};
constexpr TwipsPlace kList2{240, 360, 2175, 2010};
constexpr TwipsPlace kList3{2520, 360, 2415, 2010};
constexpr TwipsPlace kFrame1{240, 120, 3735, 3375};
constexpr TwipsPlace kList1Labels{240, 360, 1335, 2790};
constexpr TwipsPlace kList1Values{1680, 360, 1815, 2790};
constexpr TwipsPlace kImage2{0, 0, 3000, 3000};

const QColor kLightGrey = bgrColor(0x00C0C0C0);
const QColor kMidGrey = bgrColor(0x00808080);
const QColor kHighlight = bgrColor(0x00AAAA33);

// Rows of the paired lists: labels on the left, values on the right.
const char* const kConfiguration[][2] = {
    {"Корпус", "ATX, FDD"},
    {"Процессор", "Cyrix MII-300GP"},
    {"Память", "64 Mb SIMM"},
    {"Винчестер", "IDE Samsung 4.3 Gb"},
    {"Видеокарта", "SIS 5598 4 Mb"},
    {"Монитор", "15\" Samsung 550B"},
    {"Аудиокарта", "ESS AudioDrive"},
    {"Аудиосистема", "Genius SP-G06"},
    {"Клавиатура", "Turbo Plus"},
    {"Мышь", "Key Mouse"},
    {"Микрофон", "Genius"},
    {"Веб-камера", "Нет"},
    {"Модем", "Нет"},
    {"Лазерные", "CD-ROM 24x"},
};

const char* const kSoftware[][2] = {
    {"Операционная система", "Windows 2000 Professional SP1"},
    {"Разрешение экрана", "800x600x16bit@85Hz"},
    {"Языки программирования", "Visual Basic 6.0"},
    {"", "C++ Builder 3.0"},
    {"", "Borland Pascal 7.0"},
    {"", "Assembler x86"},
    {"", "Assembler 64bit"},
    {"Антивирусная защита", "Fix-It Antivirus"},
    {"Другое", "700 Mb"},
    {"Свободно на дисках", "1000 Mb"},
};

const char* const kStatus[][2] = {
    {"Настроение", "Качок"}, {"Деньги", "$500"}, {"Работа", "Геймер"}, {"Дата", "18.09.2001"}, {"Общий опыт", "Чайник"},
};

constexpr int kMoneyRow = 1;
constexpr int kDateRow = 3;

// Rows 13 pixels high, as the layout's list heights were measured for.
constexpr int kListRowPixels = 13;

QAction* addCommand(QMenu* menu, const char* name, const char* caption, QKeySequence shortcut = {})
{
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

QGroupBox* makeFrame(QWidget* parent, const char* name, const char* caption, const TwipsPlace& place)
{
    auto* frame = new QGroupBox(QString::fromUtf8(caption), parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(place.pixels());
    setBackColor(frame, kLightGrey);
    return frame;
}

GraphicalButton* makeButton(QWidget* parent, const char* name, const char* caption, const TwipsPlace& place)
{
    auto* button = new GraphicalButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place.pixels());
    button->setBackColor(kLightGrey);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QListWidget* makeInfoList(QWidget* parent, const QString& name, const TwipsPlace& place, bool grey)
{
    QListWidget* list = makeList(parent, name, place);
    list->setTextElideMode(Qt::ElideNone);
    // A hair tighter than the UI font, so the longest rows fit their boxes whole
    // inside the classic two-pixel sunken border.
    QFont rows = list->font();
    rows.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    list->setFont(rows);
    if (grey)
        setBackColor(list, kLightGrey);
    return list;
}

} // namespace

frmComp::frmComp(const GameCatalogue& catalogue, PlayState& play, Services& services, QWidget* parent)
    : QMainWindow(parent), catalogue_(catalogue), play_(play), services_(services)
{
    setObjectName(QStringLiteral("frmComp"));
    setWindowTitle(QStringLiteral("Востал"));
    // The built-in 32 x 32 picture, not QIcon::fromTheme: Qt reads the theme's whole
    // index to answer (hicolor's has 3,800 lines), a fifth of the start-up's work
    // under X11. Desktops that show the icon of the window's desktop entry still
    // show the installed theme icon.
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    autosave_ = new AutosaveSession(catalogue_, play_, services_, this);
    saveCommands_ = new SaveCommands(catalogue_, play_, services_, *autosave_, this);
    connect(saveCommands_, &SaveCommands::gameReplaced, this, &frmComp::showWholeState);
    buildControls();
    buildMenus();
    fillLists();
    load();
    saveCommands_->startFirstSession();
}

frmComp::~frmComp() = default;

void frmComp::buildControls()
{
    buildSurface();
    buildLeisureFrame();
    buildStatusFrame();
    buildGameFrame();
    buildSoftwareFrame();
    buildConfigurationFrame();
    connectListsForReaders();
}

// The tiled surface, the clock's timer, and the grey picture that pops up the time menu.
void frmComp::buildSurface()
{
    surface_ = new WindowSurface(this);
    surface_->setObjectName(QStringLiteral("surface"));
    surface_->setFixedSize(twipsSize(kClientWidth, kClientHeight));
    setCentralWidget(surface_);
    connect(surface_, &WindowSurface::clicked, this, &frmComp::onSurfaceClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &frmComp::Timer1_Timer);

    Image2 = new QLabel(surface_);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(kImage2.pixels());
    Image2->setPixmap(gamePicture(QStringLiteral(":/pictures/tile.png"), devicePixelRatioF()));

    Picture1 = new PictureBox(surface_);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(kPicture1.pixels());
    setBackColor(Picture1, kMidGrey);
    connect(Picture1, &PictureBox::mouseDown, this, [this](const QPoint& at) { mnVel->popup(at); });
}

void frmComp::buildLeisureFrame()
{
    Frame5 = makeFrame(surface_, "Frame5", "Развлечения и досуг", kFrame5);
    Command5 = makeButton(Frame5, "Command5", "Компьютерные игры", kCommand5);
    Command6 = makeButton(Frame5, "Command6", "Лотерейный билет", kCommand6);
    Command7 = makeButton(Frame5, "Command7", "В спортзал", kCommand7);
    Command8 = makeButton(Frame5, "Command8", "В McDonalds", kCommand8);
    connect(Command6, &QPushButton::clicked, this, &frmComp::onLotteryClick);
    // Enabled and doing nothing, as the game has them; a reader is told so.
    for (GraphicalButton* idle : {Command5, Command7, Command8})
        idle->setAccessibleDescription(doesNothingText());
    Image1 = new QLabel(Frame5);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(kImage1.pixels());
    Image1->setPixmap(gamePicture(QStringLiteral(":/pictures/leisure.png"), devicePixelRatioF()));
    Image1->setScaledContents(true);
}

void frmComp::buildStatusFrame()
{
    Frame4 = makeFrame(surface_, "Frame4", "Состояние", kFrame4);
    List4 = makeInfoList(Frame4, QStringLiteral("List4"), kList4, true);
    List5 = makeInfoList(Frame4, QStringLiteral("List5"), kList5, false);
}

void frmComp::buildGameFrame()
{
    Frame3 = makeFrame(surface_, "Frame3", "Управление игрой", kFrame3);
    Command1 = makeButton(Frame3, "Command1", "Настройка компьютера", kCommand1);
    Command2 = makeButton(Frame3, "Command2", "Апгрейд железа", kCommand2);
    Command3 = makeButton(Frame3, "Command3", "Путешествие по сетям", kCommand3);
    Command4 = makeButton(Frame3, "Command4", "Устроиться на работу", kCommand4);
    connect(Command2, &QPushButton::clicked, this, &frmComp::onUpgradeClick);
    for (GraphicalButton* idle : {Command1, Command3, Command4})
        idle->setAccessibleDescription(doesNothingText());
    gameControls_ = {Command1, Command2, Command3, Command4};
    for (GraphicalButton* button : gameControls_) {
        button->setMouseTracking(true);
        button->installEventFilter(this);
    }
}

void frmComp::buildSoftwareFrame()
{
    Frame2 = makeFrame(surface_, "Frame2", "Программное обеспечение", kFrame2);
    List2 = makeInfoList(Frame2, QStringLiteral("List2"), kList2, true);
    List3 = makeInfoList(Frame2, QStringLiteral("List3"), kList3, false);
}

void frmComp::buildConfigurationFrame()
{
    Frame1 = makeFrame(surface_, "Frame1", "Конфигурация ПК", kFrame1);
    List1[1] = makeInfoList(Frame1, QStringLiteral("List1(1)"), kList1Labels, true);
    List1[0] = makeInfoList(Frame1, QStringLiteral("List1(0)"), kList1Values, false);
}

// Each pair of lists scrolls and highlights as one and is heard as "label: value",
// named after its frame; Tab goes round in reading order.
void frmComp::connectListsForReaders()
{
    pairLists(List1[1], List1[0], Frame1->title());
    pairLists(List2, List3, Frame2->title());
    pairLists(List4, List5, Frame4->title());

    // Tab runs as the window reads: the frames left to right, top to bottom, and
    // the buttons of a frame row by row.
    QWidget* const readingOrder[] = {List1[0], List3,    Command1, Command2, Command3, Command4,
                                     Command5, Command7, Command6, Command8, List5};
    for (std::size_t i = 1; i < std::size(readingOrder); ++i)
        setTabOrder(readingOrder[i - 1], readingOrder[i]);
    // The keyboard starts where reading starts.
    List1[0]->setFocus();
}

void frmComp::buildGameMenu()
{
    mnGame = menuBar_->addMenu(QStringLiteral("&Игра"));
    mnGame->setObjectName(QStringLiteral("mnGame"));
    mnNew = addCommand(mnGame, "mnNew", "&Новая", QKeySequence(Qt::Key_F2));
    mnSave = addCommand(mnGame, "mnSave", "&Сохранить", QKeySequence(Qt::Key_F5));
    mnSaveAs = addCommand(mnGame, "mnSaveAs", "Сохранить &как...");
    mnLoad = addCommand(mnGame, "mnLoad", "&Загрузить", QKeySequence(Qt::Key_F6));
    mnGame->addSeparator()->setObjectName(QStringLiteral("mn_1"));
    mnExit = addCommand(mnGame, "mnExit", "&Выход");
    connect(mnNew, &QAction::triggered, saveCommands_, &SaveCommands::askNewGame);
    connect(mnSave, &QAction::triggered, saveCommands_, &SaveCommands::askSave);
    connect(mnSaveAs, &QAction::triggered, saveCommands_, &SaveCommands::askSaveAs);
    connect(mnLoad, &QAction::triggered, saveCommands_, &SaveCommands::askLoad);
    connect(mnExit, &QAction::triggered, this, &frmComp::endProgram);
    // A shortcut of an action seen only in a hidden menu bar does not fire; held
    // by the window too, F2, F5 and F6 work whenever the window is active, and
    // never while the shop or the ticket, modal, is.
    addActions({mnNew, mnSave, mnLoad});
}

void frmComp::buildMenus()
{
    menuBar_ = new HiddenMenuBar(*this);
    setMenuBar(menuBar_);
    buildGameMenu();

    mnVel = menuBar_->addMenu(QStringLiteral("&Время"));
    mnVel->setObjectName(QStringLiteral("mnVel"));
    for (int i = 0; i < static_cast<int>(mnt.size()); ++i) {
        mnt[i] = addCommand(mnVel, "", kTimeSpeeds[std::size_t(i)].caption);
        mnt[i]->setObjectName(QStringLiteral("mnt(%1)").arg(i));
        mnt[i]->setCheckable(true);
        connect(mnt[i], &QAction::triggered, this, [this, i] { onTimeSpeedChosen(i); });
    }
    mnVel->addSeparator()->setObjectName(QStringLiteral("mn_2"));
    mnClock = addCommand(mnVel, "mnClock", "&Посмотреть на часы");
    connect(mnClock, &QAction::triggered, this, &frmComp::onClockMenu);

    // Both menus start hidden, and with them the menu bar. The window's one
    // context menu is the time menu, which the grey picture gives to any mouse
    // button, and Menu and Shift+F10 to the keyboard.
    menuBar_->hideUntilAsked(mnVel, Picture1);
}

void frmComp::fillLists()
{
    fillPairedLists(List1[1], List1[0], kConfiguration, kListRowPixels);
    fillPairedLists(List2, List3, kSoftware, kListRowPixels);
    fillPairedLists(List4, List5, kStatus, kListRowPixels);
}

void frmComp::load()
{
    tileBackground();
    Image2->setVisible(false);
    // What the window shows, the speed's check mark among it, comes from the play
    // it was handed, which building the window leaves as it was.
    showWholeState();
    Timer1->start();

    setFixedSize(surface_->size());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place(QPoint(), size());
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
}

// The tile repeats across the window's background, cut at its edges.
void frmComp::tileBackground()
{
    surface_->setBackgroundTile(Image2->pixmap());
}

// The pacer is set before the timer restarts, so no expiry at the new speed is
// measured against the old one. A stopped timer stays stopped.
void frmComp::setClockInterval(int intervalMs)
{
    pacer_.restart(intervalMs, services_.clock.monotonicNs());
    if (Timer1->isActive())
        Timer1->start(intervalMs);
    else
        Timer1->setInterval(intervalMs);
}

void frmComp::Timer1_Timer()
{
    const int due = pacer_.ticksDue(services_.clock.monotonicNs());
    for (int i = 0; i < due; ++i)
        clockTick();
    if (due > 0)
        autosave_->afterTick();
}

// The clock window is built when first shown, and shows the game's time from
// then on, so start-up skips building it (and its large font), and the fast
// speeds skip writing texts no one sees.
void frmComp::clockTick()
{
    const TickRolls rolls = advanceGameMinute(play_.Time);
    if (rolls.hourRolled) {
        writeMoneyRow();
        writeDateRow();
    }
    if (clock_)
        clock_->showTime();
}

void frmComp::writeMoneyRow()
{
    setPairedValue(List4, List5, kMoneyRow, QString::fromStdString(moneyRowText(play_.Money)));
    nameWindowForReaders();
}

void frmComp::writeDateRow()
{
    setPairedValue(List4, List5, kDateRow, QString::fromStdString(dateRowText(play_.Time)));
    nameWindowForReaders();
}

// A screen reader names the window each time the player comes back to it (at
// the start, from the shop, the ticket, the clock, a saved game's dialog):
// with the money and the date, which a sighted player reads at a glance there,
// and which change with a trade, a load or a new game. The title stays.
void frmComp::nameWindowForReaders()
{
    const QString name = windowTitle() + QStringLiteral(". ") + heardRow(List5, kMoneyRow) + QStringLiteral(". ") +
                         heardRow(List5, kDateRow);
    if (accessibleName() != name)
        setAccessibleName(name);
}

frmClock& frmComp::clockWindow()
{
    if (!clock_)
        clock_ = new frmClock(catalogue_, play_, services_, this);
    return *clock_;
}

void frmComp::onSurfaceClick()
{
    menuBar_->toggleByPlayer();
}

void frmComp::onGameControlHover(int index)
{
    GraphicalButton* hovered = gameControls_[static_cast<std::size_t>(index)];
    if (hovered->backColor() == kLightGrey)
        hovered->setBackColor(kHighlight);
    for (GraphicalButton* other : gameControls_) {
        if (other != hovered && other->backColor() != kLightGrey)
            other->setBackColor(kLightGrey);
    }
}

bool frmComp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        for (std::size_t i = 0; i < gameControls_.size(); ++i) {
            if (watched == gameControls_[i])
                onGameControlHover(static_cast<int>(i));
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmComp::onTimeSpeedChosen(int index)
{
    for (QAction* entry : mnt)
        entry->setChecked(false);
    play_.TimeSpeed = static_cast<uint8_t>(index);
    mnt[static_cast<std::size_t>(index)]->setChecked(true);
    setClockInterval(timerIntervalMs(play_.TimeSpeed));
    clockTick();
    autosave_->afterPlayerChange();
}

void frmComp::onLotteryClick()
{
    const int answer = services_.messages.show(this, QStringLiteral("Купите лотерейный билет за $1 ?"), QString(),
                                               MessageButtons::YesNo, MessageIcon::Question);
    if (answer != kMessageYes)
        return;
    frmLoto ticket(services_, this);
    ticket.exec();
}

// The shop is built anew at every opening and gone once closed; the clock runs on.
void frmComp::onUpgradeClick()
{
    makeShop()->exec();
}

// It works on the running game itself, so the autosave and the status rows see
// every trade and the shop's clock is the main window's.
std::unique_ptr<frmUpgrade> frmComp::makeShop()
{
    auto shop = std::make_unique<frmUpgrade>(catalogue_, play_, services_, *this);
    connect(shop.get(), &frmUpgrade::moneyChanged, this, &frmComp::onShopTrade);
    return shop;
}

// A purchase or a sale: shown, and written to the autosave at once.
void frmComp::onShopTrade()
{
    writeMoneyRow();
    autosave_->afterPlayerChange();
}

void frmComp::onClockMenu()
{
    frmClock& clock = clockWindow();
    clock.show();
    // After show(), which takes the mark away from a window it shows.
    markFocusIfOpenedByKey(&clock);
    clock.raise();
    clock.takeFocus();
}

void frmComp::showWholeState()
{
    writeMoneyRow();
    writeDateRow();
    for (std::size_t i = 0; i < mnt.size(); ++i)
        mnt[i]->setChecked(i == play_.TimeSpeed);
    setClockInterval(timerIntervalMs(play_.TimeSpeed));
    if (clock_)
        clock_->showTime();
}

void frmComp::endProgram()
{
    close();
}

void frmComp::endWithoutQuestion()
{
    askAtEnd_ = false;
    if (askingAtEnd_) {
        // The close box's question is open, and Qt runs no second close meanwhile:
        // the ending goes on from here, and the question's event loop ends with the program's.
        autosave_->tellLossOnStandardError();
        exitStatus_ = 1;
        QCoreApplication::exit(*exitStatus_);
        return;
    }
    close();
}

// Every ending comes here (the close box, "Выход", a signal to end): the play
// is written before the program goes, and the exit status says whether it was.
// When it cannot be written, the close box and "Выход" ask what to do with it.
void frmComp::closeEvent(QCloseEvent* event)
{
    bool kept = autosave_->atExit();
    if (!kept && askAtEnd_) {
        askingAtEnd_ = true;
        const SaveCommands::ExitChoice choice = saveCommands_->askBeforeLosingPlay();
        askingAtEnd_ = false;
        if (exitStatus_) {
            event->accept();
            return;
        }
        if (choice == SaveCommands::ExitChoice::Cancel) {
            event->ignore();
            return;
        }
        kept = choice == SaveCommands::ExitChoice::SavedElsewhere;
    }
    if (!kept)
        autosave_->tellLossOnStandardError();
    if (clock_)
        clock_->close();
    event->accept();
    exitStatus_ = kept ? 0 : 1;
    QCoreApplication::exit(*exitStatus_);
}

} // namespace vostal::ui
