#include "ui/platform/message_boxes.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace vostal::ui {

QString programTitle()
{
    return QStringLiteral("Востал");
}

namespace {

// Room that window managers take from a title bar for the icon and the buttons.
constexpr int kTitleBarExtras = 150;

// A box as narrow as a short text would leave its title no room on the title bar.
void keepTitleReadable(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarExtras;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

int QtMessageBoxes::show(QWidget* parent, const QString& text, const QString& title, MessageButtons buttons,
                         MessageIcon icon)
{
    QMessageBox box(parent);
    box.setWindowTitle(title.isEmpty() ? programTitle() : title);
    // The game's texts break lines with a carriage return, which Qt's labels
    // would run together; a line feed shows each line on its own.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    // After the icon: setting one lays the box out anew.
    keepTitleReadable(box);
    if (buttons == MessageButtons::YesNo) {
        QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        return box.clickedButton() == static_cast<QAbstractButton*>(yes) ? kMessageYes : kMessageNo;
    }
    if (buttons == MessageButtons::SaveAsQuitCancel) {
        QPushButton* saveAs = box.addButton(QStringLiteral("Сохранить как..."), QMessageBox::AcceptRole);
        QPushButton* quit = box.addButton(QStringLiteral("Выйти без сохранения"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
        box.setDefaultButton(saveAs);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == static_cast<QAbstractButton*>(saveAs))
            return kMessageSaveAs;
        return box.clickedButton() == static_cast<QAbstractButton*>(quit) ? kMessageQuitUnsaved : kMessageCancel;
    }
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
    return kMessageOk;
}

} // namespace vostal::ui
