#include "frmUpgrade.h"

#include "core/shop_rules.h"
#include "ui/services/look.h"
#include "ui/services/tab_strip.h"
#include "ui/services/twips.h"
#include "ui/shop/upgrade_layout.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace vostal::ui {

namespace layout = upgrade_layout;

namespace {

constexpr int kRefreshMs = 5000;
constexpr int kNoRow = -1;
// The SCSI box's sentence, with the line break the controller's description follows.
constexpr const char* kOwnedScsiPrefix = "У вас есть контроллер Mylex AcceleRAID: ";

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

QString indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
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

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const TwipsPlace& place)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place.pixels());
    button->setAutoDefault(false);
    return button;
}

QListWidget* makeList(QWidget* parent, const QString& name, const TwipsPlace& place)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setGeometry(place.pixels());
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    return list;
}

// A label that takes the width of its caption, keeping its place and height.
void setSizedCaption(QLabel* label, const QString& caption)
{
    label->setText(caption);
    label->resize(label->fontMetrics().horizontalAdvance(caption) + 1, label->height());
}

QLabel* makeSizedLabel(QWidget* parent, const QString& name, const QString& caption, const TwipsPlace& place)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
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

// The row's catalogue index, from its item data.
long itemIndex(const QListWidget* list)
{
    return list->currentItem() ? list->currentItem()->data(Qt::UserRole).toInt() : kNoRow;
}

bool isCatalogueCategory(int k)
{
    return k >= 0 && k < kCatalogueCategories;
}

// The first n characters of a caption, then a new amount: the buy and sell
// buttons keep their wording and change their price.
void setCaptionAmount(QPushButton* button, int keep, long long amount)
{
    button->setText(button->text().left(keep) + QString::number(amount));
}

// Of buttons sharing one place, shows only the seen one: the ones that lie
// under it could otherwise still take the keyboard focus and a press.
template <typename Buttons>
void showOnly(Buttons& buttons, long lower, long upper, long seen)
{
    for (long i = lower; i <= upper; ++i)
        buttons[i]->setVisible(i == seen);
}

} // namespace

frmUpgrade::frmUpgrade(GameState& state, Services& services, QWidget& owner)
    : QDialog(&owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      state_(state),
      services_(services)
{
    setObjectName(QStringLiteral("frmUpgrade"));
    setWindowTitle(QStringLiteral("Апгрейд вашей техники"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    setModal(true);
    setFixedSize(twipsSize(layout::kClientWidth, layout::kClientHeight));
    buildWindow();
    load();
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
        Upgrade[tab] = page;
    }
    for (int k = 0; k < layout::kCategories; ++k)
        buildComponentPage(k);
    buildCasePage();
    buildMotherboardPage(0);
    buildMotherboardPage(1);
    buildInputPage();
    buildMicrophonePage();
    for (int tab = 4; tab <= 10; ++tab)
        Upgrade[tab]->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kRefreshMs);
    connect(Timer1, &QTimer::timeout, this, &frmUpgrade::Timer1_Timer);
    Timer1->start();
}

void frmUpgrade::buildComponentPage(int k)
{
    QWidget* page = Upgrade[layout::kCategoryTab[std::size_t(k)]];
    Label1[k] = makeSizedLabel(page, indexed("Label1", k), QString::fromUtf8(layout::kOffersCaption), layout::kLabel1);
    const TwipsPlace label2{layout::kLabel2Left, layout::kLabel2Top, layout::kOwnedListCaptionWidth[std::size_t(k)],
                            layout::kLabel2Height};
    Label2[k] = makeSizedLabel(page, indexed("Label2", k), QString::fromUtf8(layout::kOwnedListCaption[std::size_t(k)]),
                               label2);
    List2[k] = makeList(page, indexed("List2", k), layout::kList2);
    List3[k] = makeList(page, indexed("List3", k), layout::kList3);
    Text1[k] = new QLineEdit(page);
    Text1[k]->setObjectName(indexed("Text1", k));
    Text1[k]->setGeometry(layout::kText1.pixels());
    Command3[k] = makeButton(page, indexed("Command3", k), QString::fromUtf8(layout::kBuyCaption), layout::kCommand3);
    Command3[k]->setEnabled(false);
    Command4[k] = makeButton(page, indexed("Command4", k), QString::fromUtf8(layout::kSellCaption), layout::kCommand4);
    Command4[k]->setEnabled(false);

    connect(List2[k], &QListWidget::currentRowChanged, this, [this, k] { List2_Click(k); });
    connect(List3[k], &QListWidget::currentRowChanged, this, [this, k] { List3_Click(k); });
    connect(Command3[k], &QPushButton::clicked, this, [this, k] { Command3_Click(k); });
    connect(Command4[k], &QPushButton::clicked, this, [this, k] { Command4_Click(k); });
}

void frmUpgrade::buildCasePage()
{
    QWidget* page = Upgrade[2];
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
        // Opaque: whichever lies in front hides the other.
        label->setAutoFillBackground(true);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    Image1 = new QLabel(Frame1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(layout::kImage1.pixels());
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/scsi.png")));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Command8 = makeButton(Frame1, QStringLiteral("Command8"), QString(), layout::kCommand8);
    connect(Command8, &QPushButton::clicked, this, &frmUpgrade::Command8_Click);
    stack(Frame1, layout::kFrame1Stacking);

    for (int i = 0; i < kCaseSteps; ++i) {
        Command1[i] = makeButton(page, indexed("Command1", i), QString::fromUtf8(kCaseCaptions[std::size_t(i)]),
                                 layout::kCommand1);
        Command1[i]->setVisible(i == 0);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        Command2[i] = makeButton(page, indexed("Command2", i), QString::fromUtf8(kFloppyCaptions[std::size_t(i)]),
                                 layout::kCommand2);
        Command2[i]->setVisible(i == 0);
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    }
    List1 = makeList(page, QStringLiteral("List1"), layout::kList1);
    List1->addItems({QString::fromUtf8(layout::kNoCaseRow), QString::fromUtf8(layout::kNoFloppyRow)});
    stack(page, layout::kPage2Stacking);
}

void frmUpgrade::buildMotherboardPage(int index)
{
    QWidget* page = Upgrade[index == 0 ? 3 : 12];
    Label3[index] = makeSizedLabel(page, indexed("Label3", index), QString(), layout::kLabel3);
    List4[index] = makeList(page, indexed("List4", index), layout::kList4);
    Command5[index] =
        makeButton(page, indexed("Command5", index), QString::fromUtf8(layout::kBuyCaption), layout::kCommand5);
    Text2[index] = new QPlainTextEdit(page);
    Text2[index]->setObjectName(indexed("Text2", index));
    Text2[index]->setGeometry(layout::kText2.pixels());
    Text2[index]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2[index]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2[index]->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text2[index]->document()->setDocumentMargin(2);
    connect(List4[index], &QListWidget::currentRowChanged, this, [this, index] { List4_Click(index); });
    connect(Command5[index], &QPushButton::clicked, this, [this, index] { Command5_Click(index); });
}

void frmUpgrade::buildInputPage()
{
    QWidget* page = Upgrade[11];
    for (int i = 0; i < kKeyboardSteps; ++i) {
        Command6[i] = makeButton(page, indexed("Command6", i), QString::fromUtf8(kKeyboardCaptions[std::size_t(i)]),
                                 layout::kCommand6);
        connect(Command6[i], &QPushButton::clicked, this, [this, i] { Command6_Click(i); });
    }
    for (int i = 0; i < kMouseSteps; ++i) {
        Command7[i] = makeButton(page, indexed("Command7", i), QString::fromUtf8(kMouseCaptions[std::size_t(i)]),
                                 layout::kCommand7);
        connect(Command7[i], &QPushButton::clicked, this, [this, i] { Command7_Click(i); });
    }
    List5[0] = makeList(page, QStringLiteral("List5(0)"), layout::kList5);
    stack(page, layout::kPage11Stacking);
}

void frmUpgrade::buildMicrophonePage()
{
    QWidget* page = Upgrade[13];
    for (int i = kKeyboardSteps; i < 6; ++i) {
        Command6[i] = makeButton(page, indexed("Command6", i), QString::fromUtf8(kKeyboardCaptions[std::size_t(i)]),
                                 layout::kCommand6);
        connect(Command6[i], &QPushButton::clicked, this, [this, i] { Command6_Click(i); });
    }
    for (int i = kMouseSteps; i < 8; ++i) {
        Command7[i] = makeButton(page, indexed("Command7", i), QString::fromUtf8(kMouseCaptions[std::size_t(i)]),
                                 layout::kCommand7);
        connect(Command7[i], &QPushButton::clicked, this, [this, i] { Command7_Click(i); });
    }
    List5[1] = makeList(page, QStringLiteral("List5(1)"), layout::kList5);
    stack(page, layout::kPage13Stacking);
}

// The fixed paths show the player's possessions, then the offers are drawn.
void frmUpgrade::load()
{
    showPathStates();
    Restock();
}

void frmUpgrade::showPathStates()
{
    showCaseStep();
    showFloppyStep();
    showKeyboardStep();
    showMouseStep();
}

void frmUpgrade::showCaseStep()
{
    showOnly(Command1, 0, kCaseSteps - 1, caseButtonSeen(state_));
    List1->item(0)->setText(text(caseStatusRow(state_)));
}

void frmUpgrade::showFloppyStep()
{
    showOnly(Command2, 0, 1, floppyButtonSeen(state_));
    List1->item(1)->setText(text(floppyStatusRow(state_)));
}

// A complete path keeps its last button in view, disabled.
void frmUpgrade::showKeyboardStep()
{
    const int seen = keyboardButtonSeen(state_);
    showOnly(Command6, 0, kKeyboardSteps - 1, seen);
    if (state_.KeyboardLevel >= kKeyboardSteps)
        Command6[seen]->setEnabled(false);
}

void frmUpgrade::showMouseStep()
{
    const int seen = mouseButtonSeen(state_);
    showOnly(Command7, 0, kMouseSteps - 1, seen);
    if (state_.MouseLevel >= kMouseSteps)
        Command7[seen]->setEnabled(false);
}

void frmUpgrade::Restock()
{
    const ShopStock stock = drawRestock(state_, services_.random);
    for (int k = 0; k < kCatalogueCategories; ++k) {
        List3[k]->clear();
        List2[k]->clear();
        const auto addRow = [&](QListWidget* list, long index) {
            auto* row = new QListWidgetItem(text(catalogueEntry(state_, k, index).Name));
            row->setData(Qt::UserRole, static_cast<int>(index));
            list->addItem(row);
        };
        for (const long index : stock[std::size_t(k)].owned)
            addRow(List3[k], index);
        for (const long index : stock[std::size_t(k)].offered)
            addRow(List2[k], index);
        // Adding the first row makes it current; nothing is selected after a restock.
        List3[k]->setCurrentRow(kNoRow);
        List2[k]->setCurrentRow(kNoRow);
    }
    List4[0]->clear();
    for (const GoodsItem& board : state_.Motherboards)
        List4[0]->addItem(text(board.Name));
    List4[0]->setCurrentRow(kNoRow);
    Label4[1]->setText(shownText(std::string(kOwnedScsiPrefix) + "\r" + state_.ScsiInfo()));
    SCSI_Update();
    TabStrip1_Click();
}

void frmUpgrade::TabStrip1_Click()
{
    for (QWidget* page : Upgrade)
        page->hide();
    Upgrade[TabStrip1->selectedTab()]->show();
    Update();
}

void frmUpgrade::Timer1_Timer()
{
    Update();
}

void frmUpgrade::Update()
{
    Command2[0]->setEnabled(state_.Money >= kFloppyPrice);

    for (int k = 0; k < kCatalogueCategories; ++k) {
        const long index = itemIndex(List2[k]);
        Command3[k]->setEnabled(index != kNoRow && state_.Money >= catalogueEntry(state_, k, index).Price);
    }

    if (const auto price = nextCasePrice(state_))
        Command1[state_.CaseLevel]->setEnabled(state_.Money >= *price);

    if (List4[0]->currentRow() != kNoRow) {
        const std::string caption = Command5[0]->text().toStdString();
        const bool negative = caption.find("$-") != std::string::npos;
        Command5[0]->setEnabled(!negative && captionAmount(caption) <= state_.Money);
    } else {
        Command5[0]->setEnabled(false);
    }

    setSizedCaption(Label3[0], text(motherboardSentence(state_)));

    if (const auto price = nextKeyboardPrice(state_))
        Command6[state_.KeyboardLevel]->setEnabled(state_.Money >= *price);
    if (const auto price = nextMousePrice(state_))
        Command7[state_.MouseLevel]->setEnabled(state_.Money >= *price);

    List5[0]->clear();
    for (const std::string& row : inputDeviceRows(state_))
        List5[0]->addItem(text(row));

    SCSI_Update();
}

void frmUpgrade::SCSI_Update()
{
    const QString name = text(state_.ScsiName());
    if (state_.ScsiOwned) {
        Command8->setText(QStringLiteral("Продать %1 за $%2").arg(name).arg(scsiSalePrice(state_.ScsiPrice())));
        Label4[1]->raise();
    } else {
        Command8->setText(QStringLiteral("Купить %1 за $%2").arg(name).arg(state_.ScsiPrice()));
        Command8->setEnabled(state_.Money >= state_.ScsiPrice());
        Label4[0]->raise();
    }
    // The labels stay under the button and the picture.
    Image1->raise();
    Command8->raise();
    Image1->setVisible(state_.ScsiOwned);
}

void frmUpgrade::List2_Click(int k)
{
    if (!isCatalogueCategory(k) || List2[k]->currentRow() == kNoRow)
        return;
    const GoodsItem& entry = catalogueEntry(state_, k, itemIndex(List2[k]));
    Text1[k]->setText(text(entry.Info));
    Text1[k]->setCursorPosition(0);
    setCaptionAmount(Command3[k], 11, entry.Price);
    Update();
}

void frmUpgrade::List3_Click(int k)
{
    if (!isCatalogueCategory(k) || List3[k]->currentRow() == kNoRow)
        return;
    const long index = itemIndex(List3[k]);
    const GoodsItem& entry = catalogueEntry(state_, k, index);
    Text1[k]->setText(text(entry.Info));
    Text1[k]->setCursorPosition(0);
    Command4[k]->setEnabled(List3[k]->count() > 0);
    setCaptionAmount(Command4[k], 12, salePrice(index, entry.Price));
}

void frmUpgrade::Command3_Click(int k)
{
    if (!isCatalogueCategory(k) || List2[k]->currentRow() == kNoRow)
        return;
    if (!buyComponent(state_, k, itemIndex(List2[k]))) {
        Update();
        return;
    }
    Restock();
    emit moneyChanged();
}

void frmUpgrade::Command4_Click(int k)
{
    if (!isCatalogueCategory(k) || List3[k]->currentRow() == kNoRow)
        return;
    sellComponent(state_, k, itemIndex(List3[k]));
    Restock();
    Command4[k]->setEnabled(List3[k]->count() > 0);
    emit moneyChanged();
}

// Both motherboard pages act on the page-3 list; the copy on page 12 never fills.
void frmUpgrade::List4_Click(int)
{
    const int row = List4[0]->currentRow();
    if (row == kNoRow)
        return;
    const long board = row + 1;
    Text2[0]->setPlainText(shownText(motherboardDescription(state_.Motherboards[board])));
    Command5[0]->setText(text(motherboardCaption(state_, board)));
    Update();
}

void frmUpgrade::Command5_Click(int)
{
    const int row = List4[0]->currentRow();
    if (row == kNoRow)
        return;
    if (!takeMotherboard(state_, row + 1)) {
        Update();
        return;
    }
    Restock();
    emit moneyChanged();
}

void frmUpgrade::Command1_Click(int index)
{
    if (index >= kCaseSteps - 1)
        return; // "you have it": no purchase and no refresh
    if (index == state_.CaseLevel && buyNextCase(state_)) {
        showCaseStep();
        emit moneyChanged();
    }
    Update();
}

void frmUpgrade::Command2_Click(int index)
{
    const bool changed = index == 0 ? buyFloppy(state_) : sellFloppy(state_);
    if (changed) {
        showFloppyStep();
        emit moneyChanged();
    }
    Update();
}

void frmUpgrade::Command6_Click(int index)
{
    if (index == state_.KeyboardLevel && index < kKeyboardSteps && buyNextKeyboard(state_)) {
        Command6[index]->setEnabled(false);
        showKeyboardStep();
        emit moneyChanged();
    }
    Update();
}

void frmUpgrade::Command7_Click(int index)
{
    if (index == state_.MouseLevel && index < kMouseSteps && buyNextMouse(state_)) {
        Command7[index]->setEnabled(false);
        showMouseStep();
        emit moneyChanged();
    }
    Update();
}

void frmUpgrade::Command8_Click()
{
    if (pressScsi(state_))
        emit moneyChanged();
    // The whole refresh, so no button stays enabled for money just spent.
    Update();
}

} // namespace vostal::ui
