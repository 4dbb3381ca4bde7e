#include "ui/widgets/paired_lists.h"

#include <QListWidget>

namespace vostal::ui {

namespace {

// A screen reader hears a row of either list of a pair as a sighted player reads
// the two side by side: "Деньги: $1000". A row with no label of its own reads
// under the label above it, as the languages after "Языки программирования" do.
void nameRowForReaders(QListWidget* labels, QListWidget* values, int row)
{
    QString label;
    for (int above = row; above >= 0 && label.isEmpty(); --above)
        label = labels->item(above)->text();
    const QString value = values->item(row)->text();
    const QString heard = label.isEmpty() ? value : label + QStringLiteral(": ") + value;
    labels->item(row)->setData(Qt::AccessibleTextRole, heard);
    values->item(row)->setData(Qt::AccessibleTextRole, heard);
}

// The selection, not the keyboard's current row: the keyboard entering a list
// marks a current row without selecting it, and selects nothing in either list.
void followSelection(QListWidget* from, QListWidget* to)
{
    const QList<QListWidgetItem*> selected = from->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = from->row(selected.constFirst());
    // The partner that already holds the row gives nothing back.
    if (to->currentRow() != row || !to->item(row)->isSelected())
        to->setCurrentRow(row);
}

} // namespace

void pairLists(QListWidget* labels, QListWidget* values, const QString& name)
{
    QObject::connect(labels, &QListWidget::itemSelectionChanged, values, [=] { followSelection(labels, values); });
    QObject::connect(values, &QListWidget::itemSelectionChanged, labels, [=] { followSelection(values, labels); });
    labels->setAccessibleName(name);
    values->setAccessibleName(name);
    labels->setFocusPolicy(Qt::ClickFocus);
}

void addRowPair(QListWidget* labels, QListWidget* values, const QString& label, const QString& value, int rowPixels)
{
    for (QListWidget* list : {labels, values}) {
        auto* item = new QListWidgetItem(list == labels ? label : value);
        item->setSizeHint(QSize(0, rowPixels));
        list->addItem(item);
    }
}

void nameRowsForReaders(QListWidget* labels, QListWidget* values)
{
    for (int row = 0; row < labels->count(); ++row)
        nameRowForReaders(labels, values, row);
}

void setPairedValue(QListWidget* labels, QListWidget* values, int row, const QString& value)
{
    values->item(row)->setText(value);
    nameRowForReaders(labels, values, row);
}

QString heardRow(const QListWidget* list, int row)
{
    return list->item(row)->data(Qt::AccessibleTextRole).toString();
}

} // namespace vostal::ui
