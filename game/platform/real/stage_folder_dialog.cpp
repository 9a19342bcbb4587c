#include "game/platform/real/stage_folder_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "stage/stage_files.h"

namespace {

// Names are shown decoded as UTF-8; bytes that are not valid UTF-8 show as U+FFFD, which is
// why every item keeps the bytes it stands for and nothing is ever encoded back from its text.
QString ShownName(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The folder a path names, absolute and without "." or ".." steps or a trailing "/" (except the
// root itself), worked on the bytes alone.
std::string CleanFolder(const std::string& path) {
    std::filesystem::path folder(path);
    if (!folder.is_absolute()) {
        std::error_code error;
        folder = std::filesystem::current_path(error) / folder;
    }
    std::string clean = folder.lexically_normal().native();
    while (clean.size() > 1 && clean.back() == '/') {
        clean.pop_back();
    }
    return clean.empty() ? "/" : clean;
}

std::string ParentOf(const std::string& folder) {
    const std::size_t slash = folder.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? "/" : folder.substr(0, slash);
}

std::string Child(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// A folder whose entries can be listed: the test that the folder list itself needs.
bool CanOpen(const std::string& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return false;
    }
    const std::filesystem::directory_iterator entries(folder, error);
    return !error;
}

// The folder itself when it can be opened, else its nearest parent that can.
std::string NearestOpenableFolder(const std::string& path) {
    std::string folder =
        CleanFolder(path.empty() ? QFile::encodeName(QDir::homePath()).toStdString() : path);
    while (!CanOpen(folder)) {
        if (folder == "/") {
            return folder;
        }
        folder = ParentOf(folder);
    }
    return folder;
}

bool IsBeneath(const std::string& folder, const std::string& root) {
    return folder == root || root == "/" || folder.starts_with(root + "/");
}

struct Subfolder {
    std::string name;
    QString shown;
};

// The folders inside `folder` (links to folders too), hidden ones left out, sorted by the
// names as shown, whatever their case; ties (names that differ only in case or in invalid
// bytes) keep a fixed order by their bytes.
std::vector<Subfolder> ListSubfolders(const std::string& folder) {
    std::vector<Subfolder> folders;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    // A folder that fails half-way keeps the folders listed so far.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().native();
        std::error_code statError;
        if (name.empty() || name.front() == '.' || !it->is_directory(statError)) {
            continue;
        }
        QString shown = ShownName(name);
        folders.push_back({std::move(name), std::move(shown)});
    }
    std::sort(folders.begin(), folders.end(), [](const Subfolder& a, const Subfolder& b) {
        const int order = a.shown.compare(b.shown, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    return folders;
}

}  // namespace

StageFolderDialog::StageFolderDialog(const std::string& stageFolder, QWidget* parent)
    : StageFolderDialog(stageFolder, MountedDrives(), parent) {}

StageFolderDialog::StageFolderDialog(const std::string& stageFolder,
                                     std::vector<StageFolderDrive> drives, QWidget* parent)
    : QDialog(parent), drives_(std::move(drives)) {
    BuildControls();
    const std::string start = NearestOpenableFolder(stageFolder);
    lastGoodDrive_ = DriveIndexOf(start);
    {
        const QSignalBlocker quiet(driveList_);
        driveList_->setCurrentIndex(lastGoodDrive_);
    }
    OpenFolder(start);
}

std::vector<StageFolderDrive> StageFolderDialog::MountedDrives() {
    std::vector<StageFolderDrive> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid()) {
            continue;
        }
        const QString root = volume.rootPath();
        const QString name = volume.displayName();
        const QString label = name == root ? root : root + "  [" + name + "]";
        drives.push_back({label, QFile::encodeName(root).toStdString()});
    }
    std::sort(drives.begin(), drives.end(),
              [](const StageFolderDrive& a, const StageFolderDrive& b) { return a.root < b.root; });
    return drives;
}

void StageFolderDialog::BuildControls() {
    setWindowTitle(QStringLiteral("ステージデータフォルダ選択"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(305, 172);

    driveList_ = new QComboBox(this);
    driveList_->setObjectName("driveList");
    driveList_->setGeometry(16, 8, 173, 20);
    for (const StageFolderDrive& drive : drives_) {
        driveList_->addItem(drive.label);
    }
    connect(driveList_, &QComboBox::currentIndexChanged, this, &StageFolderDialog::SelectDrive);

    folderList_ = new QListWidget(this);
    folderList_->setObjectName("folderList");
    folderList_->setGeometry(16, 32, 173, 132);
    // The count follows the folder that is opened (double click or Enter), not the highlight.
    connect(folderList_, &QListWidget::itemActivated, this, &StageFolderDialog::OnFolderActivated);

    countHeading_ = new QLabel(QStringLiteral("収録ステージ数"), this);
    countHeading_->setObjectName("countHeading");
    countHeading_->setGeometry(200, 8, 89, 17);
    countHeading_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    stageCount_ = new QLabel(this);
    stageCount_->setObjectName("stageCount");
    stageCount_->setGeometry(200, 32, 89, 33);
    stageCount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont countFont(QStringLiteral("IPAPGothic"));
    countFont.setPointSize(24);
    countFont.setBold(true);
    stageCount_->setFont(countFont);

    // Neither button is the dialog's default: Enter acts only on the control with the focus.
    confirmButton_ = new QPushButton(QStringLiteral("決定(&O)"), this);
    confirmButton_->setObjectName("confirmButton");
    confirmButton_->setGeometry(196, 76, 97, 41);
    confirmButton_->setAutoDefault(false);
    connect(confirmButton_, &QPushButton::clicked, this, &StageFolderDialog::OnConfirm);

    cancelButton_ = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    cancelButton_->setObjectName("cancelButton");
    cancelButton_->setGeometry(196, 124, 97, 41);
    cancelButton_->setAutoDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

int StageFolderDialog::DriveIndexOf(const std::string& folder) const {
    // The drive with the longest folder that holds this one.
    int best = -1;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        const std::string& root = drives_[i].root;
        if (IsBeneath(folder, CleanFolder(root)) &&
            (best < 0 || root.size() > drives_[static_cast<std::size_t>(best)].root.size())) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool StageFolderDialog::OpenFolder(const std::string& path) {
    const std::string folder = CleanFolder(path);
    if (!CanOpen(folder)) {
        return false;
    }
    opened_ = folder;
    FillFolderList();
    UpdateCount();
    return true;
}

void StageFolderDialog::FillFolderList() {
    folderList_->clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirIcon);

    // The opened folder's parents from the root down, then the opened folder, then its
    // subfolders one step further in.
    int depth = 0;
    auto add = [&](const QString& text, const std::string& target, const QIcon& icon) {
        auto* item = new QListWidgetItem(icon, QString(depth * 2, ' ') + text, folderList_);
        item->setData(Qt::UserRole, QByteArray::fromStdString(target));
    };
    add("/", "/", openIcon);
    std::string path = "/";
    std::size_t start = 1;
    while (start < opened_.size()) {
        const std::size_t slash = std::min(opened_.find('/', start), opened_.size());
        const std::string part = opened_.substr(start, slash - start);
        start = slash + 1;
        if (part.empty()) {
            continue;
        }
        ++depth;
        path = Child(path, part);
        add(ShownName(part), path, openIcon);
    }
    folderList_->setCurrentRow(folderList_->count() - 1);
    ++depth;
    for (const Subfolder& child : ListSubfolders(opened_)) {
        add(child.shown, Child(opened_, child.name), closedIcon);
    }
}

void StageFolderDialog::UpdateCount() {
    const std::size_t count = ListStageFiles(Child(opened_, "")).size();
    stageCount_->setText(QString::number(count));
    confirmButton_->setEnabled(count > 0);
}

void StageFolderDialog::OnFolderActivated(QListWidgetItem* item) {
    OpenFolder(item->data(Qt::UserRole).toByteArray().toStdString());
}

void StageFolderDialog::SelectDrive(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= drives_.size()) {
        return;
    }
    if (OpenFolder(drives_[static_cast<std::size_t>(index)].root)) {
        lastGoodDrive_ = index;
        return;
    }
    QMessageBox::warning(this, QStringLiteral("エラー"),
                         QStringLiteral("ドライブの準備ができていません。"));
    const QSignalBlocker quiet(driveList_);
    driveList_->setCurrentIndex(lastGoodDrive_);
}

void StageFolderDialog::OnConfirm() {
    chosen_ = Child(opened_, "");
    accept();
}

void StageFolderDialog::keyPressEvent(QKeyEvent* event) {
    // Escape is no cancel key here: only the cancel button and the close box cancel.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Enter presses the button that has the focus, and only that one: neither is the
    // dialog's default. The folder list takes its own Enter (it opens the folder) before this.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget());
            button != nullptr && button->isEnabled()) {
            button->click();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

std::optional<std::string> RunStageFolderDialog(const std::string& stageFolder,
                                                const DialogOwner& owner) {
    StageFolderDialog dialog(stageFolder);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowIcon(QApplication::windowIcon());
    PlaceDialog(dialog, owner);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.ChosenFolder();
}
