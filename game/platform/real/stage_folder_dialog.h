// The stage folder dialog: pick a drive (a mounted file system), open a folder, see its count of
// stage files, confirm or cancel. Run modal by the real platform for the music select screen.
// Folders travel as the file system's bytes, as the game holds them: a name that is not valid
// UTF-8 is shown with replacement characters but opened, counted and chosen by its own bytes.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "game/platform/real/dialog_owner.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// One entry of the drive list.
struct StageFolderDrive {
    QString label;     // what the list shows
    std::string root;  // the folder the drive opens at, as bytes
};

class StageFolderDialog : public QDialog {
    Q_OBJECT

  public:
    // Opens at the given stage folder (or its nearest existing parent), with the mounted file
    // systems as drives.
    explicit StageFolderDialog(const std::string& stageFolder, QWidget* parent = nullptr);
    // The same with a given drive list, for tests.
    StageFolderDialog(const std::string& stageFolder, std::vector<StageFolderDrive> drives,
                      QWidget* parent = nullptr);

    // Opens a folder in the folder list and counts its stage files; false when it cannot be
    // opened, and then nothing changes.
    bool OpenFolder(const std::string& path);
    // Selects drive `index` as the player does; a drive that cannot be opened shows the error
    // and goes back to the last good drive.
    void SelectDrive(int index);

    std::string OpenedFolder() const { return opened_; }
    // The new stage folder, ending in "/", once the player confirmed.
    std::optional<std::string> ChosenFolder() const { return chosen_; }

    // The mounted file systems, sorted by their folder.
    static std::vector<StageFolderDrive> MountedDrives();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void BuildControls();
    void FillFolderList();
    void UpdateCount();
    int DriveIndexOf(const std::string& folder) const;
    void OnFolderActivated(QListWidgetItem* item);
    void OnConfirm();

    std::vector<StageFolderDrive> drives_;
    int lastGoodDrive_ = -1;
    std::string opened_;
    std::optional<std::string> chosen_;

    QComboBox* driveList_ = nullptr;
    QListWidget* folderList_ = nullptr;
    QLabel* countHeading_ = nullptr;
    QLabel* stageCount_ = nullptr;
    QPushButton* confirmButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

// Shows the dialog modal over its owner, the game window; the chosen stage folder (ending in
// "/") or nothing on cancel.
std::optional<std::string> RunStageFolderDialog(const std::string& stageFolder,
                                                const DialogOwner& owner);
