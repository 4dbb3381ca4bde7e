#include "frmUpgrade.h"

#include "core/game_clock.h"
#include "core/shop_rules.h"
#include "ui/platform/application.h"
#include "ui/widgets/controls.h"
#include "ui/look/look.h"
#include "ui/reader/reader.h"
#include "ui/widgets/tab_strip.h"
#include "ui/look/twips.h"
#include "ui/shop/upgrade_layout.h"

#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace vostal::ui {

namespace layout = upgrade_layout;

namespace {

constexpr int kRefreshMs = 5000;
constexpr int kNoRow = -1;

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// A control's name with its index, "List2(3)". Built a character at a time:
// the shop names some hundred controls at every opening.
QString indexed(const char* name, int index)
{
    if (index < 0 || index > 99)
        return QLatin1String(name) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
    const QLatin1StringView base(name);
    QString named;
    named.reserve(base.size() + 4);
    named.append(base);
    named.append(QLatin1Char('('));
    if (index > 9)
        named.append(QLatin1Char(char('0' + index / 10)));
    named.append(QLatin1Char(char('0' + index % 10)));
    named.append(QLatin1Char(')'));
    return named;
}

// A tab's caption names the boxes on its page that have no label of their own.
QString pageName(int tab)
{
    return QString::fromUtf8(layout::kTabCaptions[std::size_t(tab - 1)]);
}

QString descriptionName(int tab)
{
    return QStringLiteral("Описание: ") + pageName(tab);
}

// The descriptions break lines with CR LF or a lone CR; Qt's text boxes and
// labels break on LF only.
QString shownText(const std::string& utf8)
{
    QString shown = text(utf8);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// A caption shown as written: "&" would otherwise mark a shortcut key and vanish.
QString buttonCaption(const QString& caption)
{
    QString escaped = caption;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// A caption as the player reads it: without the shortcut marks a desktop's
// accelerator manager may have put into the button's text.
QString readCaption(const QAbstractButton* button)
{
    const QString raw = button->text();
    QString shown;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == QLatin1Char('&') && ++i == raw.size())
            break;
        shown += raw[i];
    }
    return shown;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const TwipsPlace& place)
{
    auto* button = new QPushButton(buttonCaption(caption), parent);
    button->setObjectName(name);
    button->setGeometry(place.pixels());
    button->setAutoDefault(false);
    return button;
}

// The row the player sees highlighted, if any. Qt keeps a current row apart
// from it: Ctrl+click clears the highlight and keeps the current row, and Tab
// into a list makes a row current without selecting it.
QListWidgetItem* selectedRow(const QListWidget* list)
{
    const QList<QListWidgetItem*> rows = list->selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

int selectedRowNumber(const QListWidget* list)
{
    const QListWidgetItem* row = selectedRow(list);
    return row ? list->row(row) : kNoRow;
}

// After a restock no row is selected, and none is current either. A list
// that has neither (every list as the shop opens) is left alone.
void clearChoice(QListWidget* list)
{
    if (!list->selectionModel()->hasSelection() && list->currentRow() == kNoRow)
        return;
    list->clearSelection();
    list->setCurrentRow(kNoRow);
}

// A label that takes the width of its caption, keeping its place and height.
void setSizedCaption(QLabel* label, const QString& caption)
{
    label->setText(caption);
    label->resize(captionWidth(label->font(), caption) + 1, label->height());
}

QLabel* makeSizedLabel(QWidget* parent, const QString& name, const QString& caption, const TwipsPlace& place)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place.pixels());
    setSizedCaption(label, caption);
    return label;
}

// Raises the named children of a page so that the first named is on top.
template <std::size_t N>
void stack(QWidget* page, const std::array<const char*, N>& topFirst)
{
    for (auto name = topFirst.rbegin(); name != topFirst.rend(); ++name) {
        if (auto* control = page->findChild<QWidget*>(QLatin1String(*name), Qt::FindDirectChildrenOnly))
            control->raise();
    }
}

// The selected row's catalogue index, from its item data.
long itemIndex(const QListWidget* list)
{
    const QListWidgetItem* row = selectedRow(list);
    return row ? row->data(Qt::UserRole).toInt() : kNoRow;
}

// Of buttons sharing one place, shows only the seen one: the ones that lie
// under it could otherwise still take the keyboard focus and a press. The
// focus, if it stood at that place, moves to the seen button before the one
// that held it goes out of sight.
void showOnly(std::span<QPushButton* const> buttons, std::size_t seen)
{
    buttons[seen]->setVisible(true);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i != seen && buttons[i]->hasFocus())
            buttons[seen]->setFocus(Qt::OtherFocusReason);
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i != seen)
            buttons[i]->setVisible(false);
    }
}

// Of buttons stacked at one place, hides those a sibling above them covers
// whole: a player can neither see nor click them, so neither may the keyboard.
void hideCoveredButtons(QWidget* page)
{
    const QObjectList& bottomFirst = page->children();
    for (qsizetype i = 0; i < bottomFirst.size(); ++i) {
        auto* button = qobject_cast<QAbstractButton*>(bottomFirst[i]);
        if (!button || button->isHidden())
            continue;
        for (qsizetype above = i + 1; above < bottomFirst.size(); ++above) {
            auto* cover = qobject_cast<QWidget*>(bottomFirst[above]);
            if (cover && !cover->isHidden() && cover->geometry().contains(button->geometry())) {
                button->hide();
                break;
            }
        }
    }
}

// Calls `visit` on each widget under `holder`, a parent before its children;
// the walk goes below a widget only where `visit` returns true.
template <typename Visit>
void walkWidgets(QWidget* holder, const Visit& visit)
{
    for (QObject* child : holder->children()) {
        if (child->isWidgetType() && visit(static_cast<QWidget*>(child)))
            walkWidgets(static_cast<QWidget*>(child), visit);
    }
}

// The controls of a page that Tab stops at, in the order the page is read: top
// to bottom, then left to right. A control inside a frame counts at its place
// on the page; the parts of a compound control (a list's viewport) do not
// count, so the walk goes no deeper than a control that takes Tab.
QList<QWidget*> tabStopsAsRead(QWidget* page)
{
    struct Stop {
        QWidget* control;
        QPoint place;
    };
    QList<Stop> stops;
    walkWidgets(page, [&](QWidget* control) {
        if (!(control->focusPolicy() & Qt::TabFocus))
            return true;
        stops.append({control, control->mapTo(page, QPoint(0, 0))});
        return false;
    });
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
        return a.place.y() != b.place.y() ? a.place.y() < b.place.y() : a.place.x() < b.place.x();
    });
    QList<QWidget*> inOrder;
    inOrder.reserve(stops.size());
    for (const Stop& stop : stops)
        inOrder << stop.control;
    return inOrder;
}

// Sets a control's accessible description where it differs, so a screen
// reader hears of a change only when there is one.
void describe(QWidget* control, const QString& description)
{
    if (control->accessibleDescription() != description)
        control->setAccessibleDescription(description);
}

// A reader speaks a list it enters through one of its rows by the list's name
// alone, never its description: what the list tells beside its words (the
// money, the greyed prices) is part of its name, and the description stays
// empty, so a reader on the list itself does not hear it twice. The name
// changes only when its text does, so a reader hears of a change once.
void nameList(QListWidget* list, const QString& words, const QString& told)
{
    const bool stopped = words.endsWith(QLatin1Char('.')) || words.endsWith(QLatin1Char(':'));
    const QString name = words + (stopped ? QStringLiteral(" ") : QStringLiteral(". ")) + told;
    if (list->accessibleName() != name)
        list->setAccessibleName(name);
    describe(list, QString());
}

// The captions of the buttons a page shows greyed, in reading order (the
// page's Tab stops as read), as a sentence to follow the money; empty when
// there are none.
QString greyedButtons(QWidget* page, const QList<QWidget*>& stopsAsRead)
{
    QStringList greyed;
    for (QWidget* stop : stopsAsRead) {
        auto* button = qobject_cast<QAbstractButton*>(stop);
        if (button && button->isVisibleTo(page) && !button->isEnabled())
            greyed << readCaption(button);
    }
    return greyed.isEmpty() ? QString() : QStringLiteral(". Недоступно: ") + greyed.join(QStringLiteral("; "));
}

// A row as a list shows it: its text, the catalogue index it stands for
// (kNoRow for none), and what a screen reader adds to it.
struct ShownRow {
    QString text;
    int index = kNoRow;
    QString description;
};

// Brings a list's rows in line with `wanted`, changing only what differs: a
// list that already shows them keeps its highlight, its current row and the
// row a screen reader is on.
void showRows(QListWidget* list, const QList<ShownRow>& wanted)
{
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const ShownRow& shown = wanted[i];
        QListWidgetItem* row = i < list->count() ? list->item(int(i)) : nullptr;
        if (!row) {
            // A new row enters the list with all it shows and tells, so the
            // list hears of it once, not once more for each value.
            row = new QListWidgetItem(shown.text);
            if (shown.index != kNoRow)
                row->setData(Qt::UserRole, shown.index);
            if (!shown.description.isEmpty())
                row->setData(Qt::AccessibleDescriptionRole, shown.description);
            list->addItem(row);
            continue;
        }
        // Each of these leaves an equal value alone.
        row->setText(shown.text);
        if (shown.index != kNoRow)
            row->setData(Qt::UserRole, shown.index);
        if (row->data(Qt::AccessibleDescriptionRole).toString() != shown.description)
            row->setData(Qt::AccessibleDescriptionRole, shown.description);
    }
    // Qt would highlight a neighbour of a removed current row; the player chose none.
    if (list->currentRow() >= wanted.size())
        list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    while (list->count() > wanted.size())
        delete list->takeItem(list->count() - 1);
}

} // namespace

frmUpgrade::frmUpgrade(const GameCatalogue& catalogue, PlayState& play, Services& services, QWidget& owner)
    : QDialog(&owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      catalogue_(catalogue),
      play_(play),
      services_(services)
{
    setObjectName(QStringLiteral("frmUpgrade"));
    setWindowTitle(QStringLiteral("Апгрейд вашей техники"));
    // No icon of its own: a window shows the icon of the window it belongs to,
    // the game's, and decoding the picture again was a thirtieth of each opening.
    setModal(true);
    setFixedSize(twipsSize(layout::kClientWidth, layout::kClientHeight));
    buildWindow();
    // The refresh that ends the restock shows the fixed paths as the game
    // state has them, and the offers are drawn.
    Restock();
}

frmUpgrade::~frmUpgrade() = default;

void frmUpgrade::buildWindow()
{
    QStringList captions;
    for (const char* caption : layout::kTabCaptions)
        captions << QString::fromUtf8(caption);
    TabStrip1 = new TabStrip(captions, twipsToPixels(layout::kTabBand), this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setGeometry(layout::kTabStrip.pixels());
    connect(TabStrip1, &TabStrip::clicked, this, [this] { TabStrip1_Click(); });

    for (int tab = 1; tab <= layout::kTabs; ++tab) {
        auto* page = new QWidget(this);
        page->setObjectName(indexed("Upgrade", tab));
        page->setGeometry(layout::kPage.pixels());
        // A screen reader names the page the focus enters.
        page->setAccessibleName(pageName(tab));
        Upgrade[tab] = page;
    }
    for (int k = 0; k < kShopCategoryCount; ++k)
        buildComponentPage(k);
    buildScsiBox();
    buildMotherboardPage(0);
    buildMotherboardPage(1);
    buildFixedPaths();
    for (int tab = ProcessorPage; tab <= CdDrivePage; ++tab)
        Upgrade[tab]->hide();
    orderTabStops();
    gatherDescribed();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kRefreshMs);
    connect(Timer1, &QTimer::timeout, this, &frmUpgrade::Timer1_Timer);
    Timer1->start();
}

void frmUpgrade::buildComponentPage(int k)
{
    const ShopCategory& category = kShopCategories[std::size_t(k)];
    QWidget* page = Upgrade[category.tab];
    Label1[k] = makeSizedLabel(page, indexed("Label1", k), QString::fromUtf8(layout::kOffersCaption), layout::kLabel1);
    const TwipsPlace label2{layout::kLabel2Left, layout::kLabel2Top, layout::kOwnedListCaptionWidth[std::size_t(k)],
                            layout::kLabel2Height};
    Label2[k] = makeSizedLabel(page, indexed("Label2", k), QString::fromUtf8(category.ownedHeading), label2);
    List2[k] = makeList(page, indexed("List2", k), layout::kList2);
    List3[k] = makeList(page, indexed("List3", k), layout::kList3);
    // Screen readers name each box by the words a sighted player reads beside it.
    Label1[k]->setBuddy(List2[k]);
    Label2[k]->setBuddy(List3[k]);
    listWords_[List2[k]] = Label1[k]->text();
    listWords_[List3[k]] = Label2[k]->text();
    Text1[k] = new QLineEdit(page);
    Text1[k]->setObjectName(indexed("Text1", k));
    Text1[k]->setGeometry(layout::kText1.pixels());
    // A description to read, as on the motherboard page: typing must not wipe it.
    Text1[k]->setReadOnly(true);
    Text1[k]->setAccessibleName(descriptionName(category.tab));
    Command3[k] = makeButton(page, indexed("Command3", k), QString::fromUtf8(layout::kBuyCaption), layout::kCommand3);
    Command3[k]->setEnabled(false);
    Command4[k] = makeButton(page, indexed("Command4", k), QString::fromUtf8(layout::kSellCaption), layout::kCommand4);
    Command4[k]->setEnabled(false);

    connect(List2[k], &QListWidget::itemSelectionChanged, this, [this, k] { List2_Click(k); });
    connect(List3[k], &QListWidget::itemSelectionChanged, this, [this, k] { List3_Click(k); });
    connect(Command3[k], &QPushButton::clicked, this, [this, k] { Command3_Click(k); });
    connect(Command4[k], &QPushButton::clicked, this, [this, k] { Command4_Click(k); });
}

// The SCSI controller's box on the case page; the case and floppy buttons come
// with the fixed paths.
void frmUpgrade::buildScsiBox()
{
    QWidget* page = Upgrade[CasePage];
    Frame1 = new QGroupBox(QString::fromUtf8(layout::kFrame1Caption), page);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(layout::kFrame1.pixels());

    Label4[0] = new QLabel(QString::fromUtf8(layout::kNoScsiCaption), Frame1);
    Label4[0]->setObjectName(QStringLiteral("Label4(0)"));
    Label4[0]->setGeometry(layout::kLabel4None.pixels());
    Label4[1] = new QLabel(QString::fromUtf8(layout::kOwnedScsiCaption), Frame1);
    Label4[1]->setObjectName(QStringLiteral("Label4(1)"));
    Label4[1]->setGeometry(layout::kLabel4Owned.pixels());
    for (QLabel* label : Label4) {
        label->setTextFormat(Qt::PlainText);
        // Opaque: whichever lies in front hides the other.
        label->setAutoFillBackground(true);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    Image1 = new QLabel(Frame1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(layout::kImage1.pixels());
    Image1->setPixmap(gamePicture(QStringLiteral(":/pictures/scsi.png"), devicePixelRatioF()));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Command8 = makeButton(Frame1, QStringLiteral("Command8"), QString(), layout::kCommand8);
    connect(Command8, &QPushButton::clicked, this, &frmUpgrade::Command8_Click);
    stack(Frame1, layout::kFrame1Stacking);
}

void frmUpgrade::buildMotherboardPage(int index)
{
    const int tab = index == 0 ? MotherboardPage : AudioSystemPage;
    QWidget* page = Upgrade[tab];
    Label3[index] = makeSizedLabel(page, indexed("Label3", index), QString(), layout::kLabel3);
    List4[index] = makeList(page, indexed("List4", index), layout::kList4);
    listWords_[List4[index]] = pageName(tab);
    Command5[index] =
        makeButton(page, indexed("Command5", index), QString::fromUtf8(layout::kBuyCaption), layout::kCommand5);
    Text2[index] = new QPlainTextEdit(page);
    Text2[index]->setObjectName(indexed("Text2", index));
    Text2[index]->setGeometry(layout::kText2.pixels());
    Text2[index]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2[index]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2[index]->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text2[index]->document()->setDocumentMargin(2);
    // A description to read, not to type into; Tab moves on.
    Text2[index]->setReadOnly(true);
    Text2[index]->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text2[index]->setTabChangesFocus(true);
    Text2[index]->setAccessibleName(descriptionName(tab));
    connect(List4[index], &QListWidget::itemSelectionChanged, this, [this, index] { List4_Click(index); });
    connect(Command5[index], &QPushButton::clicked, this, [this, index] { Command5_Click(index); });
    // The copy on the sound page shows no board, so its button has nothing to
    // sell: greyed like the buttons of the other empty pages.
    if (index != 0)
        Command5[index]->setEnabled(false);
}

// Tab runs from the strip through each page as it is read; only the page in
// view takes part, the others being hidden.
void frmUpgrade::orderTabStops()
{
    QWidget* previous = TabStrip1;
    for (QWidget* page : Upgrade) {
        for (QWidget* stop : tabStopsAsRead(page)) {
            setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

// The four fixed paths, each from its table in the rules, with the status lists
// they write in: List1 on the case page, List5(0) on the input devices'; the
// microphone page's List5(1) stays empty.
void frmUpgrade::buildFixedPaths()
{
    List1 = makeList(Upgrade[CasePage], QStringLiteral("List1"), layout::kList1);
    listWords_[List1] = pageName(CasePage);
    for (int i = 0; i < 2; ++i) {
        const int tab = i == 0 ? InputDevicesPage : MicrophonePage;
        List5[i] = makeList(Upgrade[tab], indexed("List5", i), layout::kList5);
        listWords_[List5[i]] = pageName(tab);
    }
    const auto span = [](auto& buttons) { return std::span<QPushButton*>(buttons.begin(), buttons.end()); };
    paths_ = {{
        {&kCasePath, span(Command1), &layout::kCommand1, List1},
        {&kFloppyPath, span(Command2), &layout::kCommand2, List1},
        {&kKeyboardPath, span(Command6), &layout::kCommand6, List5[0]},
        {&kMousePath, span(Command7), &layout::kCommand7, List5[0]},
    }};
    for (int path = 0; path < int(paths_.size()); ++path)
        buildPathButtons(path);
    stack(Upgrade[CasePage], layout::kPage2Stacking);
    stack(Upgrade[InputDevicesPage], layout::kPage11Stacking);
    stack(Upgrade[MicrophonePage], layout::kPage13Stacking);
    // Nothing changes on the microphone page, so the buttons beneath the seen
    // ones stay beneath for good.
    hideCoveredButtons(Upgrade[MicrophonePage]);
}

// A path's buttons at their shared place: its own on its page, the idle
// copies on the microphone page. Each press goes to the one path handler.
void frmUpgrade::buildPathButtons(int path)
{
    const PathControls& built = paths_[std::size_t(path)];
    const std::vector<std::string> captions = pathCaptions(*built.path);
    for (int i = 0; i < int(built.buttons.size()); ++i) {
        QWidget* page = Upgrade[i < pathButtonCount(*built.path) ? built.place->tab : layout::kIdleCopiesTab];
        QPushButton*& button = built.buttons[std::size_t(i)];
        button = makeButton(page, indexed(built.place->name, i), text(captions[std::size_t(i)]), built.place->place);
        if (pathButtonTradesNothing(*built.path, i))
            tradesNothing_ << button;
        connect(button, &QPushButton::clicked, this, [this, path, i] { PathButton_Click(path, i); });
    }
}

// The lists the fixed paths write their status rows in, each once, in the
// order of the paths.
QList<QListWidget*> frmUpgrade::statusLists() const
{
    QList<QListWidget*> lists;
    for (const PathControls& shown : paths_) {
        if (!lists.contains(shown.statusList))
            lists << shown.statusList;
    }
    return lists;
}

// Each path shows the button of its next step, enabled as the money allows,
// and its status row.
void frmUpgrade::showPaths()
{
    for (const PathControls& shown : paths_) {
        const std::size_t seen = std::size_t(seenButton(*shown.path, play_));
        shown.buttons[seen]->setEnabled(seenButtonEnabled(*shown.path, play_));
        showOnly(shown.buttons.first(std::size_t(pathButtonCount(*shown.path))), seen);
    }
    for (QListWidget* list : statusLists()) {
        QList<ShownRow> rows;
        for (const PathControls& shown : paths_) {
            const std::optional<std::string> row = statusRow(*shown.path, play_);
            if (shown.statusList == list && row)
                rows.append({text(*row), kNoRow, QString()});
        }
        showRows(list, rows);
    }
}

void frmUpgrade::Restock()
{
    const ShopStock stock = drawRestock(catalogue_, play_, services_.random);
    for (int k = 0; k < kShopCategoryCount; ++k) {
        // Each row tells a screen reader what its button would say, so a price
        // is heard even while the button is greyed and Tab passes it by.
        QList<ShownRow> owned, offered;
        for (const long index : stock[std::size_t(k)].owned) {
            const GoodsItem& entry = catalogueEntry(catalogue_, k, index);
            owned.append({text(entry.Name), int(index), text(componentSellCaption(salePrice(index, entry.Price)))});
        }
        for (const long index : stock[std::size_t(k)].offered) {
            const GoodsItem& entry = catalogueEntry(catalogue_, k, index);
            offered.append({text(entry.Name), int(index), text(componentBuyCaption(entry.Price))});
        }
        clearChoice(List3[k]);
        clearChoice(List2[k]);
        showRows(List3[k], owned);
        showRows(List2[k], offered);
    }
    QList<ShownRow> boards;
    for (long board = catalogue_.Motherboards.lower; board <= catalogue_.Motherboards.upper; ++board) {
        boards.append(
            {text(catalogue_.Motherboards[board].Name), kNoRow, text(motherboardCaption(catalogue_, play_, board))});
    }
    clearChoice(List4[0]);
    showRows(List4[0], boards);
    Label4[1]->setText(shownText(scsiOwnedText(catalogue_)));
    // The refresh that follows rewrites the SCSI box too.
    TabStrip1_Click();
}

void frmUpgrade::TabStrip1_Click()
{
    // Named after the page in view, the strip tells a screen reader where the
    // player is as soon as it takes the focus, at the shop's opening too, or
    // when hiding the page left gives it the focus.
    const QString inView = pageName(TabStrip1->selectedTab());
    if (TabStrip1->accessibleName() != inView)
        TabStrip1->setAccessibleName(inView);
    // The page in view stays shown throughout, so the focus it holds stays put.
    QWidget* shown = Upgrade[TabStrip1->selectedTab()];
    for (QWidget* page : Upgrade) {
        if (page != shown)
            page->hide();
    }
    shown->show();
    Update();
}

void frmUpgrade::Timer1_Timer()
{
    Update();
}

void frmUpgrade::Update()
{
    for (int k = 0; k < kShopCategoryCount; ++k) {
        const long index = itemIndex(List2[k]);
        Command3[k]->setEnabled(index != kNoRow && play_.Money >= catalogueEntry(catalogue_, k, index).Price);
    }

    if (selectedRow(List4[0])) {
        const std::string caption = readCaption(Command5[0]).toStdString();
        const bool negative = caption.find("$-") != std::string::npos;
        Command5[0]->setEnabled(!negative && captionAmount(caption) <= play_.Money);
    } else {
        Command5[0]->setEnabled(false);
    }

    setSizedCaption(Label3[0], text(motherboardSentence(catalogue_, play_)));
    // The board list is named by the sentence over it, the words a sighted
    // player reads beside it, so the board just bought is heard as the focus
    // comes back to the list.
    listWords_[List4[0]] = Label3[0]->text();

    showPaths();
    SCSI_Update();
    showMoney();
}

// A screen reader hears the money with every control that buys, sells or lists
// goods, and with the window; the status lists of the fixed paths add the
// buttons shown greyed, which Tab passes by, with their prices. A button tells
// it in its description, a list in its name (see nameList). A description
// changes only when its text does, so a reader speaks the change once.
//
// Some buttons say more first: the SCSI button the sentence beside it, and a
// button that trades nothing says so.
void frmUpgrade::showMoney()
{
    const QString money = QStringLiteral("Деньги: ") + text(moneyRowText(play_.Money));
    describe(this, money);
    describe(TabStrip1, money);
    const auto sentenceFirst = [&money](const QString& sentence) {
        return sentence + (sentence.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(". ")) + money;
    };
    // A list tells in its name, a button in its description.
    const auto tell = [this](QWidget* control, const QString& told) {
        if (auto* list = qobject_cast<QListWidget*>(control))
            nameList(list, listWords_.value(list), told);
        else
            describe(control, told);
    };
    for (const Described& told : described_) {
        switch (told.says) {
        case Says::Money: tell(told.control, money); break;
        case Says::MoneyAndGreyed:
            tell(told.control, money + greyedButtons(told.control->parentWidget(), told.stopsAsRead));
            break;
        case Says::ScsiSentence:
            describe(told.control, sentenceFirst((play_.ScsiOwned ? Label4[1] : Label4[0])->text()));
            break;
        case Says::NothingTraded: describe(told.control, sentenceFirst(doesNothingText())); break;
        }
    }
}

// The controls showMoney describes, found once the window is built, as none is
// added later: finding them again was three quarters of every refresh. The
// status lists come first, then every button and list of the pages, inside a
// frame too; a control's own parts (a list's scroll bars) are not looked into.
void frmUpgrade::gatherDescribed()
{
    const QList<QListWidget*> statuses = statusLists();
    for (QListWidget* status : statuses)
        described_.append({status, Says::MoneyAndGreyed, tabStopsAsRead(status->parentWidget())});
    for (QWidget* page : Upgrade) {
        walkWidgets(page, [&](QWidget* control) {
            auto* list = qobject_cast<QListWidget*>(control);
            if (!list && !qobject_cast<QAbstractButton*>(control))
                return true;
            if (statuses.contains(list))
                return false;
            Says says = Says::Money;
            if (control == Command8)
                says = Says::ScsiSentence;
            else if (tradesNothing_.contains(control))
                says = Says::NothingTraded;
            described_.append({control, says, {}});
            return false;
        });
    }
}

void frmUpgrade::SCSI_Update()
{
    Command8->setText(buttonCaption(text(scsiCaption(catalogue_, play_))));
    if (play_.ScsiOwned) {
        Label4[1]->raise();
    } else {
        Command8->setEnabled(play_.Money >= catalogue_.ScsiPrice());
        Label4[0]->raise();
    }
    // The labels stay under the button and the picture.
    Image1->raise();
    Command8->raise();
    Image1->setVisible(play_.ScsiOwned);
}

void frmUpgrade::List2_Click(int k)
{
    if (!selectedRow(List2[k])) {
        // The highlight went (Ctrl+click): nothing is offered to buy any more.
        Update();
        return;
    }
    const GoodsItem& entry = catalogueEntry(catalogue_, k, itemIndex(List2[k]));
    Text1[k]->setText(text(entry.Info));
    Text1[k]->setCursorPosition(0);
    Command3[k]->setText(text(componentBuyCaption(entry.Price)));
    Update();
}

void frmUpgrade::List3_Click(int k)
{
    if (!selectedRow(List3[k]))
        return;
    const long index = itemIndex(List3[k]);
    const GoodsItem& entry = catalogueEntry(catalogue_, k, index);
    Text1[k]->setText(text(entry.Info));
    Text1[k]->setCursorPosition(0);
    Command4[k]->setEnabled(List3[k]->count() > 0);
    Command4[k]->setText(text(componentSellCaption(salePrice(index, entry.Price))));
}

void frmUpgrade::Command3_Click(int k)
{
    if (!selectedRow(List2[k]))
        return;
    if (!buyComponent(catalogue_, play_, k, itemIndex(List2[k]))) {
        Update();
        return;
    }
    // The money left is told before the focus moves, so the reader speaks the
    // new amount with the control the player lands on.
    showMoney();
    // The buy button goes grey with no offer selected; the player picks the next one.
    focusFirstUsable({List2[k]});
    Restock();
    markFocusAfterKeyboardTrade();
    emit moneyChanged();
}

void frmUpgrade::Command4_Click(int k)
{
    if (!selectedRow(List3[k]))
        return;
    sellComponent(catalogue_, play_, k, itemIndex(List3[k]));
    showMoney();
    focusFirstUsable({List3[k]});
    Restock();
    Command4[k]->setEnabled(List3[k]->count() > 0);
    if (List3[k]->count() == 0)
        focusFirstUsable({List2[k]});
    markFocusAfterKeyboardTrade();
    emit moneyChanged();
}

// The motherboard list of the sound page's idle copy never fills.
void frmUpgrade::List4_Click(int)
{
    const int row = selectedRowNumber(List4[0]);
    if (row == kNoRow) {
        Update();
        return;
    }
    const long board = row + 1;
    Text2[0]->setPlainText(shownText(motherboardDescription(catalogue_.Motherboards[board])));
    Command5[0]->setText(text(motherboardCaption(catalogue_, play_, board)));
    Update();
}

// Only the motherboard page's button trades: the copy on the sound page shows
// no board and says "$0", so a press there must not take the board selected on
// another page at that page's price.
void frmUpgrade::Command5_Click(int index)
{
    if (index != 0)
        return;
    const int row = selectedRowNumber(List4[0]);
    if (row == kNoRow)
        return;
    if (!takeMotherboard(catalogue_, play_, row + 1)) {
        Update();
        return;
    }
    showMoney();
    focusFirstUsable({List4[0]});
    Restock();
    markFocusAfterKeyboardTrade();
    emit moneyChanged();
}

// A press of a fixed path's button: the rules take the step if it is the one
// due and the money covers it. The seen button's place then holds the next
// step, where the focus stays; a complete path's greyed button hands the focus
// to the status list. The button that says the case is complete does nothing,
// not even a refresh; an idle copy only refreshes.
void frmUpgrade::PathButton_Click(int path, int index)
{
    const PathControls& pressed = paths_[std::size_t(path)];
    const PathPress press = pressPathButton(play_, *pressed.path, index);
    if (press == PathPress::Ignored)
        return;
    if (press == PathPress::Traded) {
        // Told before the focus moves, so a reader speaks the new amount with
        // the button the player lands on.
        showMoney();
        emit moneyChanged();
    }
    Update();
    if (press != PathPress::Idle)
        focusFirstUsable({pressed.buttons[std::size_t(seenButton(*pressed.path, play_))], pressed.statusList});
    markFocusAfterKeyboardTrade();
}

void frmUpgrade::Command8_Click()
{
    const bool traded = pressScsi(catalogue_, play_);
    if (traded)
        emit moneyChanged();
    // The whole refresh, so no button stays enabled for money just spent.
    Update();
    focusFirstUsable({Command8, List1});
    markFocusAfterKeyboardTrade();
    // The button keeps the focus with a new caption, sentence and money, which
    // a reader would not speak by itself.
    if (traded)
        retellFocus();
}

// Where the player continues after a press: the first candidate in sight and
// enabled, else the tab strip. A list takes the focus without a row mark, so a
// mouse player never sees the mark round a row that is not selected (see
// markFocusAfterKeyboardTrade for a keyboard player).
void frmUpgrade::focusFirstUsable(std::initializer_list<QWidget*> candidates)
{
    for (QWidget* candidate : candidates) {
        if (!candidate->isVisibleTo(this) || !candidate->isEnabled())
            continue;
        if (candidate->hasFocus())
            return;
        if (auto* list = qobject_cast<QListWidget*>(candidate); list && !selectedRow(list))
            list->QAbstractItemView::setCurrentIndex(QModelIndex());
        candidate->setFocus(Qt::OtherFocusReason);
        return;
    }
    TabStrip1->setFocus(Qt::OtherFocusReason);
}

// A trade made by a key leaves the focus where the player sees it. A button
// keeps its mark; a list marks its first row as the current one, highlighting
// nothing (the buttons trade only a highlighted row, so nothing is chosen for
// the player), and Space takes that row and Down the next, as the mark says.
// An empty list would show no mark at all, so the tab strip takes the focus.
// After a click the shop stays as it was: the mouse player sees no mark.
void frmUpgrade::markFocusAfterKeyboardTrade()
{
    if (!lastPressWasKey())
        return;
    setAttribute(Qt::WA_KeyboardFocusChange);
    auto* list = qobject_cast<QListWidget*>(focusWidget());
    if (!list || list->currentItem())
        return;
    if (list->count() == 0) {
        TabStrip1->setFocus(Qt::OtherFocusReason);
        return;
    }
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::NoUpdate);
}

} // namespace vostal::ui
