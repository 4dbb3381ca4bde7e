#pragma once

#include <QString>

class QWidget;

namespace vostal::ui {

// SaveAsQuitCancel: "Сохранить как...", "Выйти без сохранения", "Отмена", asked
// when the game cannot keep the play it is closing with.
enum class MessageButtons { Ok, YesNo, SaveAsQuitCancel };
enum class MessageIcon { None, Information, Question, Critical };

// Results as the game's handlers compare them.
inline constexpr int kMessageOk = 1;
inline constexpr int kMessageYes = 6;
inline constexpr int kMessageNo = 7;
inline constexpr int kMessageCancel = 2;
inline constexpr int kMessageSaveAs = 101;
inline constexpr int kMessageQuitUnsaved = 102;

// The title every box without a title of its own carries.
QString programTitle();

// Every question and notice goes through here, so tests can answer boxes
// without a modal window ever blocking them.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // An empty title shows the program's title.
    virtual int show(QWidget* parent, const QString& text, const QString& title, MessageButtons buttons,
                     MessageIcon icon) = 0;
};

class QtMessageBoxes final : public MessageBoxes {
public:
    int show(QWidget* parent, const QString& text, const QString& title, MessageButtons buttons,
             MessageIcon icon) override;
};

} // namespace vostal::ui
