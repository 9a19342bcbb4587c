/*
 * A Qt dialog for choosing the stage folder: a drive box of the mounted volumes, a list of the
 * opened folder's chain and its subfolders, and the count of stage files in that folder.
 * OpenFolder is the only place that changes opened_, and each time it refills the list and the
 * count. Activating a list item and choosing a drive both go through it. OK stores the opened
 * folder, ending in "/", in chosen_ and accepts. RunForm3 runs the dialog modal over the owner and
 * returns that folder, or nothing when it is cancelled.
 */
#include "game/platform/real/form3.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>

#include "game/stage_library.h"

namespace {

// The folder a path names, without a trailing "/" (except the root itself).
QString CleanFolder(const QString& path) {
    // QDir resolves a relative path against the working folder, and cleanPath drops "." and ".."
    // parts and any trailing "/": "/home/a/../b/" becomes "/home/b".
    return QDir::cleanPath(QDir(path).absolutePath());
}

// The folder itself when it can be opened, else its nearest parent that can.
QString NearestOpenableFolder(const QString& path) {
    // An empty stage folder starts from the home folder.
    QString folder = CleanFolder(path.isEmpty() ? QDir::homePath() : path);
    // The search climbs one parent at a time. At the root, cleaning "/" + "/.." gives "/" back, so
    // the climb ends there instead of looping.
    while (!(QFileInfo(folder).isDir() && QFileInfo(folder).isReadable())) {
        const QString parent = CleanFolder(folder + "/..");
        if (parent == folder) {
            return QDir::rootPath();
        }
        folder = parent;
    }
    return folder;
}

// This compares whole path parts, so "/mnt/ab" is not beneath "/mnt/a". Root "/" needs its own
// case, because "/" + "/" is "//" and no cleaned path starts with that.
bool IsBeneath(const QString& folder, const QString& root) {
    return folder == root || root == "/" || folder.startsWith(root + "/");
}

}  // namespace

Form3::Form3(const std::string& stageFolder, QWidget* parent)
    : Form3(stageFolder, MountedDrives(), parent) {}

Form3::Form3(const std::string& stageFolder, std::vector<Form3Drive> drives, QWidget* parent)
    : QDialog(parent), drives_(std::move(drives)) {
    BuildControls();
    // If no drive holds the start folder, the index is -1, which leaves the drive box with nothing
    // selected.
    const QString start = NearestOpenableFolder(QString::fromStdString(stageFolder));
    lastGoodDrive_ = DriveIndexOf(start);
    {
        // Signals are blocked so SelectDrive does not open the drive's root in place of the start
        // folder.
        const QSignalBlocker quiet(Drive1);
        Drive1->setCurrentIndex(lastGoodDrive_);
    }
    OpenFolder(start);
}

std::vector<Form3Drive> Form3::MountedDrives() {
    std::vector<Form3Drive> drives;
    // Each valid mounted volume gets one entry. Its label is the root, followed by the display
    // name in brackets when the two differ, e.g. "/mnt/usb  [STICK]".
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid()) {
            continue;
        }
        const QString root = volume.rootPath();
        const QString name = volume.displayName();
        const QString label = name == root ? root : root + "  [" + name + "]";
        drives.push_back({label, root});
    }
    // The drives are sorted by root, so the box's order does not follow the order the volumes were
    // mounted in.
    std::sort(drives.begin(), drives.end(),
              [](const Form3Drive& a, const Form3Drive& b) { return a.root < b.root; });
    return drives;
}

void Form3::BuildControls() {
    setWindowTitle(QStringLiteral("ステージデータフォルダ選択"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(305, 172);

    Drive1 = new QComboBox(this);
    Drive1->setObjectName("Drive1");
    Drive1->setGeometry(16, 8, 173, 20);
    for (const Form3Drive& drive : drives_) {
        Drive1->addItem(drive.label);
    }
    // This is connected after the items are added, so filling the box, which moves its index from
    // -1 to 0, calls no SelectDrive.
    connect(Drive1, &QComboBox::currentIndexChanged, this, &Form3::SelectDrive);

    Dir1 = new QListWidget(this);
    Dir1->setObjectName("Dir1");
    Dir1->setGeometry(16, 32, 173, 132);
    // The count follows the folder that is opened (double click or Enter), not the highlight.
    connect(Dir1, &QListWidget::itemActivated, this, &Form3::OnFolderActivated);

    Label1 = new QLabel(QStringLiteral("収録ステージ数"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(200, 8, 89, 17);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    lblNum = new QLabel(this);
    lblNum->setObjectName("lblNum");
    lblNum->setGeometry(200, 32, 89, 33);
    lblNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont countFont(QStringLiteral("IPAPGothic"));
    countFont.setPointSize(24);
    countFont.setBold(true);
    lblNum->setFont(countFont);

    // Neither button is the dialog's default: Enter acts only on the control with the focus.
    cmdOK = new QPushButton(QStringLiteral("決定(&O)"), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setGeometry(196, 76, 97, 41);
    cmdOK->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &Form3::OnConfirm);

    Command1 = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    Command1->setObjectName("Command1");
    Command1->setGeometry(196, 124, 97, 41);
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
}

int Form3::DriveIndexOf(const QString& folder) const {
    // The drive with the longest folder that holds this one.
    int best = -1;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        const QString& root = drives_[i].root;
        if (IsBeneath(folder, CleanFolder(root)) &&
            (best < 0 || root.size() > drives_[static_cast<std::size_t>(best)].root.size())) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool Form3::OpenFolder(const QString& path) {
    const QString folder = CleanFolder(path);
    const QFileInfo info(folder);
    // A folder that is missing or unreadable leaves opened_, the list and the count as they were
    // and returns false. SelectDrive reads that false as a drive that is not ready.
    if (!info.isDir() || !info.isReadable() || !QDir(folder).isReadable()) {
        return false;
    }
    opened_ = folder;
    FillFolderList();
    UpdateCount();
    return true;
}

void Form3::FillFolderList() {
    Dir1->clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirIcon);

    // The opened folder's parents from the root down, then the opened folder, then its
    // subfolders one step further in.
    QStringList parts = opened_.split('/', Qt::SkipEmptyParts);
    // For "/home/a" the list is "/", then "  home", then "    a" (highlighted), then a's
    // subfolders indented six spaces. Each item holds the full path it opens under Qt::UserRole.
    QString path = "/";
    int depth = 0;
    auto add = [&](const QString& text, const QString& target, const QIcon& icon) {
        auto* item = new QListWidgetItem(icon, QString(depth * 2, ' ') + text, Dir1);
        item->setData(Qt::UserRole, target);
    };
    add("/", "/", openIcon);
    for (const QString& part : parts) {
        ++depth;
        // This keeps the first part from becoming "//home" after the root.
        path = path == "/" ? "/" + part : path + "/" + part;
        add(part, path, openIcon);
    }
    // The highlight rests on the opened folder, the last item of its chain.
    Dir1->setCurrentRow(Dir1->count() - 1);
    ++depth;
    // Subfolders are sorted by name, ignoring case. "." and ".." are left out because the chain
    // above already leads upward.
    const QStringList children =
        QDir(opened_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& child : children) {
        add(child, opened_ == "/" ? "/" + child : opened_ + "/" + child, closedIcon);
    }
}

void Form3::UpdateCount() {
    // OK is enabled only when the opened folder holds at least one stage file, so an empty folder
    // cannot be chosen.
    const std::size_t count = ListStageFiles(opened_.toStdString() + "/").size();
    lblNum->setText(QString::number(count));
    cmdOK->setEnabled(count > 0);
}

void Form3::OnFolderActivated(QListWidgetItem* item) {
    OpenFolder(item->data(Qt::UserRole).toString());
}

void Form3::SelectDrive(int index) {
    // An index outside the list, such as -1 when the box is cleared, does nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= drives_.size()) {
        return;
    }
    // On success this drive becomes the one to fall back to. On failure a warning shows and the
    // box returns to the last good drive with signals blocked, so this is not called again.
    if (OpenFolder(drives_[static_cast<std::size_t>(index)].root)) {
        lastGoodDrive_ = index;
        return;
    }
    QMessageBox::warning(this, QStringLiteral("エラー"),
                         QStringLiteral("ドライブの準備ができていません。"));
    const QSignalBlocker quiet(Drive1);
    Drive1->setCurrentIndex(lastGoodDrive_);
}

void Form3::OnConfirm() {
    // The root stays "/", and any other folder gets a "/" appended: "/home/a" becomes "/home/a/".
    chosen_ = opened_.endsWith('/') ? opened_.toStdString() : opened_.toStdString() + "/";
    accept();
}

void Form3::keyPressEvent(QKeyEvent* event) {
    // Escape is no cancel key here: only the cancel button and the close box cancel.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Enter presses the button that has the focus, and only that one: neither is the
    // dialog's default. The folder list takes its own Enter (it opens the folder) before this.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Only an enabled button is clicked. Enter with the focus anywhere else is swallowed.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget());
            button != nullptr && button->isEnabled()) {
            button->click();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The dialog is modal to the whole application and is placed by PlaceDialog before exec shows it.
// Any close but acceptance (the cancel button or the close box) returns nothing.
std::optional<std::string> RunForm3(const std::string& stageFolder, const DialogOwner& owner) {
    Form3 dialog(stageFolder);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowIcon(QApplication::windowIcon());
    PlaceDialog(dialog, owner);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.ChosenFolder();
}
