#include "editor/qt/file_dialogs.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <iterator>
#include <vector>

namespace qxe {

std::string FilterToNulList(std::string_view filter) {
    std::string list(filter);
    for (char& c : list) {
        if (c == '|') {
            c = '\0';
        }
    }
    list += '\0';
    list += '\0';
    return list;
}

QStringList NameFiltersOf(const std::string& nulList) {
    std::vector<std::string> texts;
    std::string::size_type start = 0;
    while (start < nulList.size()) {
        const auto end = nulList.find('\0', start);
        if (end == std::string::npos || end == start) {
            break;  // the empty text ends the list
        }
        texts.push_back(nulList.substr(start, end - start));
        start = end + 1;
    }
    QStringList filters;
    for (std::size_t i = 0; i < texts.size(); i += 2) {
        const QString description = QString::fromStdString(texts[i]);
        // A description without its pattern (a filter with no "|") shows every file.
        QString patterns = i + 1 < texts.size() ? QString::fromStdString(texts[i + 1]) : "*";
        patterns.replace(';', ' ');
        filters << description + " (" + patterns + ")";
    }
    return filters;
}

QString FileSizeText(qint64 bytes) {
    constexpr qint64 Kilo = 1024;
    if (bytes < Kilo) {
        return QString::number(std::max<qint64>(bytes, 0)) + " バイト";
    }
    const char* const units[] = {"KB", "MB", "GB", "TB"};
    double size = static_cast<double>(bytes) / Kilo;
    int unit = 0;
    while (size >= Kilo && unit + 1 < static_cast<int>(std::size(units))) {
        size /= Kilo;
        ++unit;
    }
    return QString::number(size, 'f', 1) + " " + units[unit];
}

QString FileTypeText(EntryKind kind, const QString& fileName) {
    // Longer extensions are no type a reader knows, and would widen the column for nothing.
    constexpr int LongestNamedExtension = 5;
    if (kind == EntryKind::Folder) {
        return "フォルダー";
    }
    const QString extension = QFileInfo(fileName).suffix();
    if (extension.isEmpty() || extension.size() > LongestNamedExtension) {
        return "ファイル";
    }
    return extension.toUpper() + " ファイル";
}

QString FileTimeText(const QDateTime& time) {
    return time.isValid() ? time.toString("yyyy/MM/dd HH:mm") : QString();
}

namespace {

// The dialog's file list, named as the columns say: size, type and date in the words above.
// The order of the rows is the list's own (a sort by size sorts by the bytes).
class JapaneseFileDetails : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || index.column() < 1 ||
            index.column() > 3) {
            return QIdentityProxyModel::data(index, role);
        }
        const QModelIndex file = mapToSource(index);
        const bool folder = files->isDir(file);
        switch (index.column()) {
            case 1:
                return folder ? QString() : FileSizeText(files->size(file));
            case 2:
                return FileTypeText(folder ? EntryKind::Folder : EntryKind::File,
                                    files->fileName(file.siblingAtColumn(0)));
            default:
                return FileTimeText(files->lastModified(file));
        }
    }
};

// The texts the columns are made wide enough for, beside the texts of the folder shown.
const QString WidestSize = "1023.9 KB";
const QString WidestType = "WWWWW ファイル";
const QString WidestTime = "2000/00/00 00:00";
// Room for the icon and the margins beside a cell's text, in pixels.
constexpr int CellMargin = 16;
// The names of the files of a stage folder are seen whole at the first size.
const QString TypicalName = "WWWWWWWWWWWWWWWWWWWWWWWW.sdt";

QTreeView* DetailView(QFileDialog& dialog) {
    return dialog.findChild<QTreeView*>("treeView");
}

// Width for `text` in `column` of the detail view, never narrower than the column's heading.
int ColumnWidth(QTreeView& view, int column, const QString& text) {
    const QString heading =
        view.model() != nullptr ? view.model()->headerData(column, Qt::Horizontal).toString() : "";
    return std::max(view.fontMetrics().horizontalAdvance(text),
                    view.header()->fontMetrics().horizontalAdvance(heading) + CellMargin) +
           CellMargin;
}

void FitColumns(QFileDialog& dialog) {
    QTreeView* view = DetailView(dialog);
    if (view == nullptr) {
        return;
    }
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->resizeSection(1, ColumnWidth(*view, 1, WidestSize));
    header->resizeSection(2, ColumnWidth(*view, 2, WidestType));
    header->resizeSection(3, ColumnWidth(*view, 3, WidestTime));
    // The name takes what the others leave, and grows with the dialog.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

// Widens the dialog at its first showing, once its panes have their sizes and before it is on
// the screen, until a typical stage file's name fits beside the other columns and a vertical
// scroll bar.
class WidenWhenShown : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        if (event->type() != QEvent::Show || dialog == nullptr) {
            return false;
        }
        if (QTreeView* view = DetailView(*dialog)) {
            const QHeaderView* header = view->header();
            const int columns =
                ColumnWidth(*view, 0, TypicalName) + header->sectionSize(1) +
                header->sectionSize(2) + header->sectionSize(3) +
                view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
            const int missing = columns - view->viewport()->width();
            if (missing > 0) {
                dialog->resize(dialog->width() + missing, dialog->height());
            }
        }
        dialog->removeEventFilter(this);
        deleteLater();
        return false;
    }
};

QString RunFileDialog(QWidget* owner, const std::string& filter, const QString& initialFolder,
                      QFileDialog::AcceptMode mode) {
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(owner, filter, initialFolder, mode);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return QString();
    }
    const QString path = dialog->selectedFiles().front();
    // The next stage dialog opens where the last chosen file lay.
    QDir::setCurrent(QFileInfo(path).absolutePath());
    return path;
}

}  // namespace

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, const std::string& filter,
                                            const QString& initialFolder,
                                            QFileDialog::AcceptMode mode) {
    const bool open = mode == QFileDialog::AcceptOpen;
    auto dialog = std::make_unique<QFileDialog>(owner, open ? "ファイルを開く" : "ファイルを保存",
                                                initialFolder);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt's own dialog on every desktop, so that the options below hold everywhere; the
    // description already shows its patterns, so Qt's copy of them is hidden.
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                       QFileDialog::HideNameFilterDetails);
    dialog->setDefaultSuffix(QString());
    dialog->setProxyModel(new JapaneseFileDetails(dialog.get()));
    const QStringList filters = NameFiltersOf(FilterToNulList(filter));
    dialog->setNameFilters(filters);
    if (!filters.isEmpty()) {
        dialog->selectNameFilter(filters.front());
    }
    FitColumns(*dialog);
    dialog->installEventFilter(new WidenWhenShown(dialog.get()));
    return dialog;
}

QString OpenFileDialog(QWidget* owner, const std::string& filter, const QString& initialFolder) {
    return RunFileDialog(owner, filter, initialFolder, QFileDialog::AcceptOpen);
}

QString SaveFileDialog(QWidget* owner, const std::string& filter, const QString& initialFolder) {
    return RunFileDialog(owner, filter, initialFolder, QFileDialog::AcceptSave);
}

}  // namespace qxe
