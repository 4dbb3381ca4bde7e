#include "ui/reader/reader.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <deque>

namespace vostal::ui {

namespace {

// A short-lived copy of the focused control (or row) as a reader sees it: its
// name, role, description and place, focused. The reader's focus moves to it,
// and so it speaks the control again, as it is now, while the keyboard focus
// stays where it was. The reader stays on the copy until the keyboard focus
// next moves, when Qt tells of the control that takes it; returning at once
// would not do, as a reader that sees two focus events in a row skips the first
// and then finds itself on the object it was on, and says nothing.
//
// A reader takes an object whose parent does not list it for gone, so the copy
// stands in a holder of its own: a nameless filler, which a reader passes over
// as layout, where the control's parent would be. A reader also takes two
// nameless fillers at the same place for the same one: finding the holders of
// two copies in a row alike, it looks for the second's place under the first
// one's holder, misses it, and speaks the window and every panel around the
// control as if the focus came from elsewhere; the window's own description
// then takes the place of the control's (the SCSI sentence went unheard after
// the second trade). So each holder has the place of its copy, which differs
// from the one before.
class CopyHolder final : public QAccessibleObject {
public:
    CopyHolder(QObject* anchor, QAccessibleInterface* original, int narrower)
        : QAccessibleObject(anchor), originalId_(QAccessible::uniqueId(original)), narrower_(narrower)
    {
    }
    void setCopy(QAccessibleInterface* copy) { copyId_ = QAccessible::uniqueId(copy); }

    QAccessibleInterface* parent() const override
    {
        QAccessibleInterface* original = QAccessible::accessibleInterface(originalId_);
        return original ? original->parent() : nullptr;
    }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::accessibleInterface(copyId_) : nullptr;
    }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child)) == copyId_ ? 0 : -1;
    }
    QString text(QAccessible::Text) const override { return QString(); }
    QAccessible::Role role() const override { return QAccessible::Client; }
    QAccessible::State state() const override { return {}; }
    QRect rect() const override
    {
        QAccessibleInterface* original = QAccessible::accessibleInterface(originalId_);
        return original ? original->rect().adjusted(0, 0, -narrower_, 0) : QRect();
    }

private:
    QAccessible::Id originalId_;
    QAccessible::Id copyId_ = 0;
    int narrower_;
};

class FocusCopy final : public QAccessibleObject {
public:
    FocusCopy(QObject* anchor, QAccessibleInterface* original, QAccessibleInterface* holder, int narrower,
              const QString& context)
        : QAccessibleObject(anchor),
          originalId_(QAccessible::uniqueId(original)),
          holderId_(QAccessible::uniqueId(holder)),
          narrower_(narrower),
          context_(context)
    {
    }

    QAccessibleInterface* parent() const override { return QAccessible::accessibleInterface(holderId_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        const QString text = original() ? original()->text(kind) : QString();
        return kind == QAccessible::Name && !context_.isEmpty() ? context_ + QStringLiteral(": ") + text : text;
    }
    QAccessible::Role role() const override { return original() ? original()->role() : QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state = original() ? original()->state() : QAccessible::State();
        state.focusable = true;
        state.focused = true;
        return state;
    }
    // A reader takes an object of the same name and role at the same place for
    // the one it is on, and says nothing: the copy is a pixel or two narrower
    // than the control and than the copy before it.
    QRect rect() const override { return original() ? original()->rect().adjusted(0, 0, -narrower_, 0) : QRect(); }
    QWindow* window() const override { return original() ? original()->window() : nullptr; }

private:
    QAccessibleInterface* original() const { return QAccessible::accessibleInterface(originalId_); }

    QAccessible::Id originalId_;
    QAccessible::Id holderId_;
    int narrower_;
    QString context_;
};

// Copies stay a while after use, as the reader asks about them after the
// events arrive; the oldest goes when a new one comes.
constexpr std::size_t kCopiesKept = 4;

// The copy the reader was last told of, and the object it copies: a change of
// that object's state goes to the copy too, where the reader stands.
struct LastCopy {
    QPointer<QObject> anchor;
    QAccessible::Id copy = 0;
    QAccessible::Id original = 0;
};

LastCopy& lastCopy()
{
    static LastCopy last;
    return last;
}

QObject* newCopyAnchor(QWidget* window)
{
    static std::deque<QPointer<QObject>> kept;
    auto* anchor = new QObject(window);
    anchor->setObjectName(QStringLiteral("readerFocusCopy"));
    kept.push_back(anchor);
    while (kept.size() > kCopiesKept) {
        delete kept.front().data();
        kept.pop_front();
    }
    return anchor;
}


} // namespace

QString doesNothingText()
{
    return QStringLiteral("Нажатие ничего не делает");
}

void tellCurrentRow(QAbstractItemView* list)
{
    if (!QAccessible::isActive() || !list->hasFocus())
        return;
    const QModelIndex current = list->currentIndex();
    if (!current.isValid())
        return;
    QAccessibleEvent event(list, QAccessible::Focus);
    event.setChild(current.row());
    QAccessible::updateAccessibility(&event);
    // The reader has left any copy for the row itself.
    lastCopy() = {};
}

void tellAsFocused(QAccessibleInterface* original, QWidget* window, const QString& context)
{
    if (!QAccessible::isActive() || !original || !window)
        return;
    QObject* holderAnchor = newCopyAnchor(window);
    static int copies = 0;
    const int narrower = 1 + copies++ % 2;
    auto* holder = new CopyHolder(holderAnchor, original, narrower);
    QAccessible::registerAccessibleInterface(holder);
    auto* copy = new FocusCopy(new QObject(holderAnchor), original, holder, narrower, context);
    QAccessible::registerAccessibleInterface(copy);
    holder->setCopy(copy);
    lastCopy() = {holderAnchor, QAccessible::uniqueId(copy), QAccessible::uniqueId(original)};
    QAccessibleEvent event(copy, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void tellRowSelection(QAbstractItemView* list)
{
    const LastCopy& last = lastCopy();
    if (!QAccessible::isActive() || !list->hasFocus() || !last.anchor || !list->currentIndex().isValid())
        return;
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(list);
    QAccessibleInterface* row = shown ? shown->child(list->currentIndex().row()) : nullptr;
    QAccessibleInterface* copy = QAccessible::accessibleInterface(last.copy);
    if (!row || !copy || QAccessible::uniqueId(row) != last.original)
        return;
    // The bridge sends the copy's selected state, which is the row's.
    QAccessibleEvent event(copy, row->state().selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
    QAccessible::updateAccessibility(&event);
}

void retellFocus()
{
    QWidget* focused = QApplication::focusWidget();
    if (!QAccessible::isActive() || !focused)
        return;
    QAccessibleInterface* original = QAccessible::queryAccessibleInterface(focused);
    auto* list = qobject_cast<QAbstractItemView*>(focused);
    if (list && list->currentIndex().isValid() && original)
        original = original->child(list->currentIndex().row());
    tellAsFocused(original, focused->window());
}

} // namespace vostal::ui
