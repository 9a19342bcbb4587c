// The editor's modal open and save file choosers, over QFileDialog.
// Used by DesktopHost for the stage load and save and the three media buttons.
#pragma once

#include <QDateTime>
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <string_view>

class QWidget;

namespace qxe {

// "description|pattern|description|pattern" -> every "|" turned into one NUL, plus a final NUL
// that ends the list: n pairs become 2n NUL-terminated texts and one more NUL.
std::string FilterToNulList(std::string_view filter);

// The NUL list as name filters for the dialog, one "description (patterns)" per pair; the
// patterns of a pair are separated by ";" in the list and by blanks here.
QStringList NameFiltersOf(const std::string& nulList);

// A file's size, kind and time as the dialogs list them, the way a Japanese desktop writes them
// whatever the system's locale: "541 バイト", "1.5 KB"; "フォルダー", "SDT ファイル";
// "2026/12/13 17:10".
QString FileSizeText(qint64 bytes);
enum class EntryKind { Folder, File };
QString FileTypeText(EntryKind kind, const QString& fileName);
QString FileTimeText(const QDateTime& time);

// The dialog the two below show, not yet shown: title, mode, filters, folder, the columns in
// those words and each wide enough for its text. Tests look at it without running it.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, const std::string& filter,
                                            const QString& initialFolder,
                                            QFileDialog::AcceptMode mode);

// Both show a modal dialog over `owner` with the pairs of `filter` (the first preselected),
// starting in `initialFolder`, and return the chosen full path or an empty text. The open
// dialog accepts only an existing file. Neither adds an extension or asks about replacing a
// file: the save asks that itself, for the name it writes.
QString OpenFileDialog(QWidget* owner, const std::string& filter, const QString& initialFolder);
QString SaveFileDialog(QWidget* owner, const std::string& filter, const QString& initialFolder);

}  // namespace qxe
