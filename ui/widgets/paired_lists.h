#pragma once

#include <QString>

#include <cstddef>

class QListWidget;

namespace vostal::ui {

// Two lists side by side that read as one table: labels on the left, values on
// the right, a row of each making one "label: value" pair.

// Selecting a row in either list selects the same row in the other, and both
// are named for a screen reader (name: the frame's caption). The labels list
// leaves the Tab order: its rows are heard in the values list, so Tab stops
// once per pair; a click still selects in it and gives it the keyboard.
void pairLists(QListWidget* labels, QListWidget* values, const QString& name);

// Adds a row to each list, rowPixels high.
void addRowPair(QListWidget* labels, QListWidget* values, const QString& label, const QString& value, int rowPixels);
// Names every pair as a reader hears it. A row with no label of its own reads
// under the label above it.
void nameRowsForReaders(QListWidget* labels, QListWidget* values);

// Rows of labels and values, rowPixels high, each pair named for a reader.
template <std::size_t Rows>
void fillPairedLists(QListWidget* labels, QListWidget* values, const char* const (&rows)[Rows][2], int rowPixels)
{
    for (const auto& row : rows)
        addRowPair(labels, values, QString::fromUtf8(row[0]), QString::fromUtf8(row[1]), rowPixels);
    nameRowsForReaders(labels, values);
}

// Writes a row's value; the pair is heard as it now reads.
void setPairedValue(QListWidget* labels, QListWidget* values, int row, const QString& value);

// A row as a screen reader hears it, from either list: "Деньги: $1000".
QString heardRow(const QListWidget* list, int row);

} // namespace vostal::ui
