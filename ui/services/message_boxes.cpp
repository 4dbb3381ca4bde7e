/*
 * Shows a modal message box and turns the button that closed it into one of the program's own
 * result codes. An empty title falls back to the program's name.
 */
#include "message_boxes.h"

#include <QMessageBox>
#include <QPushButton>

namespace vostal::ui {

QString programTitle()
{
    return QStringLiteral("Востал");
}

int QtMessageBoxes::show(QWidget* parent, const QString& text, const QString& title, MessageButtons buttons,
                         MessageIcon icon)
{
    QMessageBox box(parent);
    box.setWindowTitle(title.isEmpty() ? programTitle() : title);
    box.setText(text);
    switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    if (buttons == MessageButtons::YesNo) {
        QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        // The pressed button itself is compared, since exec() returns no standard code for buttons
        // added by text and role. Esc or closing the window counts as the sole NoRole button,
        // giving kMessageNo.
        return box.clickedButton() == static_cast<QAbstractButton*>(yes) ? kMessageYes : kMessageNo;
    }
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
    return kMessageOk;
}

} // namespace vostal::ui
