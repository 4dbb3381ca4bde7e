#pragma once

// ui/reader/: what a screen reader is told beyond what Qt tells it by itself.
//
// Qt 6.4's AT-SPI bridge sends a changed name or description with the object in
// place of the new text, so Orca 43 speaks no change on the object it is on, and
// in a burst of such changes (the shop's money on every control) it drops the
// rest as a flood. What it always speaks is an object taking the focus: these
// functions send focus events, and never move the keyboard focus itself.

#include <QString>

class QAbstractItemView;
class QAccessibleInterface;
class QWidget;

namespace vostal::ui {

// The description of a button that is there to be seen and does nothing.
QString doesNothingText();

// Tells a screen reader the row a focused list's keyboard focus stands on, as
// the focused object. Nothing when the list has no focus or no current row.
void tellCurrentRow(QAbstractItemView* list);

// Makes a screen reader read the control with the keyboard focus again, with the
// name and description it has now (the row, in a list): its focus moves to a
// short-lived copy of the control. Nothing without a reader.
void retellFocus();

// Tells a screen reader that the current row of a focused list was selected
// or released, when the reader stands on a copy of that row (retellFocus after
// a key that moved nowhere): the row's own event goes to an object the reader
// is not on, and so the press would go unheard. Nothing otherwise.
void tellRowSelection(QAbstractItemView* list);

// Makes a screen reader speak `original` as the focused object of `window`,
// through such a copy; a context given goes before its name ("Время: …").
void tellAsFocused(QAccessibleInterface* original, QWidget* window, const QString& context = QString());

} // namespace vostal::ui
