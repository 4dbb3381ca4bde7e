#pragma once

// A list as the player reads it: the texts of its rows, top to bottom, the rows
// highlighted, and the row the focus mark stands round.

#include <QColor>
#include <QImage>
#include <QList>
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

// The rows the player sees highlighted.
inline QList<int> selectedRows(const QListWidget* list)
{
    QList<int> selected;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            selected << row;
    }
    return selected;
}

// Whether a row shows the focus mark, the dotted line round it: the row's
// right edge, which no row's text reaches, is then not all the list's white.
inline bool rowMarked(QListWidget* list, int row)
{
    const QImage shown = list->viewport()->grab().toImage();
    const qreal scale = shown.devicePixelRatio();
    // Only what is scrolled into view can be seen; the edge is the row's last
    // device pixel at any scale.
    const QRect place = list->visualItemRect(list->item(row)) & list->viewport()->rect();
    const int edge = qRound((place.right() + 1) * scale) - 1;
    for (int y = qRound(place.top() * scale); y < qRound((place.bottom() + 1) * scale); ++y) {
        if (shown.pixelColor(edge, y) != QColor(Qt::white))
            return true;
    }
    return false;
}

} // namespace vostal::test
