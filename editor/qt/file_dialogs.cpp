#include "editor/qt/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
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

namespace {

QString RunFileDialog(QWidget* owner, const std::string& filter, const QString& initialFolder,
                      QFileDialog::AcceptMode mode) {
    const bool open = mode == QFileDialog::AcceptOpen;
    QFileDialog dialog(owner, open ? "ファイルを開く" : "ファイルを保存", initialFolder);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt's own dialog on every desktop, so that the options below hold everywhere; the
    // description already shows its patterns, so Qt's copy of them is hidden.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(QString());
    const QStringList filters = NameFiltersOf(FilterToNulList(filter));
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) {
        dialog.selectNameFilter(filters.front());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    const QString path = dialog.selectedFiles().front();
    // The next stage dialog opens where the last chosen file lay.
    QDir::setCurrent(QFileInfo(path).absolutePath());
    return path;
}

}  // namespace

QString OpenFileDialog(QWidget* owner, const std::string& filter, const QString& initialFolder) {
    return RunFileDialog(owner, filter, initialFolder, QFileDialog::AcceptOpen);
}

QString SaveFileDialog(QWidget* owner, const std::string& filter, const QString& initialFolder) {
    return RunFileDialog(owner, filter, initialFolder, QFileDialog::AcceptSave);
}

}  // namespace qxe
