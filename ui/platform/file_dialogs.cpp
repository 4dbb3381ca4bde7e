#include "ui/platform/file_dialogs.h"

#include "core/saved_game.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QTreeView>

namespace vostal::ui {

namespace {

// The saves' extension without its dot, as the dialog adds it.
const QString kExtension = QString::fromUtf8(kSavedGameExtension.substr(1));

// Room the dialog opens with: its places pane, the columns' longest Russian
// texts (sizes as "120,6 КиБ", whole dates, the type of a saved game) and a
// file name of some length, in the dialog's own font.
int roomyWidth(const QFileDialog& dialog)
{
    return dialog.fontMetrics().averageCharWidth() * 120;
}

// Qt's dialog gives its columns widths made for short English words: Russian
// sizes, types and dates were cut ("239…йты"). The size, type and date columns
// take the width of their widest text and heading, and follow it as the folder
// fills; the name column takes the rest.
void fitColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr)
        return;
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    dialog.resize(qMax(dialog.width(), roomyWidth(dialog)), dialog.height());
}

QString askPath(QWidget* parent, const QString& folder, QFileDialog::AcceptMode mode)
{
    useRussianQtTexts();
    const bool saving = mode == QFileDialog::AcceptSave;
    QFileDialog dialog(parent, saving ? QStringLiteral("Сохранить игру") : QStringLiteral("Загрузить игру"), folder,
                       savedGameFilter());
    dialog.setAcceptMode(mode);
    // The game's own dialog on every desktop: a desktop's (GTK's under its platform
    // theme) sorts by name, selects the oldest save first, speaks its own language
    // and ignores the game's scale.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(kExtension);
    // The game asks before replacing, once the extension is added: Qt would ask
    // about the name as typed.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // With the last write of each file beside it, and when loading the newest first,
    // so the evening before is at the top among the autosaves.
    dialog.setViewMode(QFileDialog::Detail);
    if (auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // Names and times whole: autosaves differ only in them.
        files->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        files->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
        if (!saving)
            files->sortByColumn(3, Qt::DescendingOrder);
    }
    // Qt's own labels are English unless its translations are installed.
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Имя файла:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Тип файлов:"));
    dialog.setLabelText(QFileDialog::Accept, saving ? QStringLiteral("Сохранить") : QStringLiteral("Загрузить"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
    fitColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

bool useRussianQtTexts()
{
    static const bool inUse = [] {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
            QCoreApplication::installTranslator(translator)) {
            // The windows hear of the new language through posted events, which a dialog
            // made now would receive too, resetting the labels the game sets on it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
            return true;
        }
        delete translator;
        return false;
    }();
    return inUse;
}

QString QtFileDialogs::askSavePath(QWidget* parent, const QString& folder)
{
    return askPath(parent, folder, QFileDialog::AcceptSave);
}

QString QtFileDialogs::askOpenPath(QWidget* parent, const QString& folder)
{
    return askPath(parent, folder, QFileDialog::AcceptOpen);
}

QString savedGameFilter()
{
    return QStringLiteral("Сохранённые игры (*.%1)").arg(kExtension);
}

QString withSavedGameExtension(const QString& path)
{
    if (QFileInfo(path).suffix().compare(kExtension, Qt::CaseInsensitive) == 0)
        return path;
    return path + QLatin1Char('.') + kExtension;
}

} // namespace vostal::ui
