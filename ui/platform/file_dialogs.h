#pragma once

#include <QString>

class QWidget;

namespace vostal::ui {

// The open and save dialogs for saved games, so tests can answer a dialog
// without one ever opening.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The path the player chose, or an empty text when the dialog was cancelled;
    // the dialog opens in folder.
    virtual QString askSavePath(QWidget* parent, const QString& folder) = 0;
    virtual QString askOpenPath(QWidget* parent, const QString& folder) = 0;
};

// The real dialogs.
class QtFileDialogs final : public FileDialogs {
public:
    QString askSavePath(QWidget* parent, const QString& folder) override;
    QString askOpenPath(QWidget* parent, const QString& folder) override;
};

// Qt's own words in its dialogs (column heads, "Computer", tool tips) in Russian, from
// Qt's translations (package qt6-translations-l10n) where installed: loaded at the first
// dialog, not at start. Returns whether they are in use.
bool useRussianQtTexts();

// The filter the dialogs offer, naming the extension.
QString savedGameFilter();

// The path with ".vostal" added when the player left the extension out.
QString withSavedGameExtension(const QString& path);

} // namespace vostal::ui
