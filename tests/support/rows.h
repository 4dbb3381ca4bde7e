#pragma once

// A list as the player reads it: the texts of its rows, top to bottom.

#include <QListWidget>
#include <QStringList>

namespace vostal::test {

inline QStringList rows(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace vostal::test
