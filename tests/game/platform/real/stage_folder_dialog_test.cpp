// The stage folder dialog: the count of stage files and the confirm button follow the opened
// folder; a drive that cannot be opened shows the error and keeps the last good drive; Enter
// presses only the focused button; folders whose names are not valid UTF-8 are listed,
// counted and chosen by their own bytes.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "game/platform/real/stage_folder_dialog.h"

namespace {

// Creates or truncates the file and writes a few bytes. QVERIFY in a void helper returns only from
// the helper, so a failed open is recorded as a failure while init goes on building the tree.
void Touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x\r\n");
}

// A folder of the test's temporary tree as the dialog holds it (the tree's own names are ASCII).
std::string Path(const QTemporaryDir& dir, const QString& sub = {}) {
    // QTemporaryDir gives '/' separators and toStdString yields UTF-8; there is no trailing slash,
    // which is the form OpenedFolder is compared against throughout.
    return (sub.isEmpty() ? dir.path() : dir.path() + "/" + sub).toStdString();
}

// The same as the game gives it, ending in "/".
std::string FolderText(const QTemporaryDir& dir, const QString& sub = {}) {
    return Path(dir, sub) + "/";
}

// Two names that are not valid UTF-8 and differ only in the invalid byte: both show as
// "st\uFFFDage", so only their bytes tell them apart.
const std::string BadNameFF =
    "st\xFF"
    "age";
const std::string BadNameFE =
    "st\xFE"
    "age";

// Goes through std::filesystem with a std::string, so the folder's bytes reach the file system as
// they are, which QString paths cannot do for names that are not valid UTF-8. With stages 2 it
// writes s0.sdt and s1.sdt, which the dialog is expected to count as 2.
void MakeStageFolder(const std::string& folder, int stages) {
    std::filesystem::create_directory(folder);
    for (int i = 0; i < stages; ++i) {
        std::ofstream(folder + "/s" + std::to_string(i) + ".sdt") << "x\r\n";
    }
}

}  // namespace

class StageFolderDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before every test slot on the one shared root_. The tests expect "stages" to count 3:
    // a.sdt, B.SDX and c.sdx, with the hidden file, the text file and the subfolder left out.
    // "empty" holds files but none the tests expect to count, so it shows 0.
    void init() {
        QVERIFY(root_.isValid());
        const QDir dir(root_.path());
        QVERIFY(dir.mkpath("stages"));
        QVERIFY(dir.mkpath("empty"));
        QVERIFY(dir.mkpath("stages/sub"));
        Touch(root_.path() + "/stages/a.sdt");
        Touch(root_.path() + "/stages/B.SDX");
        Touch(root_.path() + "/stages/c.sdx");
        Touch(root_.path() + "/stages/.hidden.sdt");
        Touch(root_.path() + "/stages/notes.txt");
        Touch(root_.path() + "/empty/readme.txt");
        Touch(root_.path() + "/empty/sdata.dat");
    }

    // Qt cannot remove what it cannot name: every test's tree goes by its bytes, even after a
    // failure half-way.
    void cleanup() {
        // The entries are gathered first and removed afterwards, so no directory is changed while
        // an iterator walks it. The error_code overloads never throw, so a listing that fails only
        // stops the loop.
        std::vector<std::filesystem::path> entries;
        std::error_code error;
        for (std::filesystem::directory_iterator it(Path(root_), error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            entries.push_back(it->path());
        }
        for (const std::filesystem::path& entry : entries) {
            std::filesystem::remove_all(entry, error);
        }
    }

    // Neither default nor autoDefault on the confirm button is what lets
    // enterPressesOnlyTheFocusedButton and enterInTheListsOpensNoButton hold.
    void captionAndControls() {
        StageFolderDialog dialog(FolderText(root_, "stages"), Drives());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ステージデータフォルダ選択"));
        QCOMPARE(Find<QLabel>(dialog, "countHeading")->text(), QStringLiteral("収録ステージ数"));
        QCOMPARE(Find<QPushButton>(dialog, "confirmButton")->text(), QStringLiteral("決定(&O)"));
        QCOMPARE(Find<QPushButton>(dialog, "cancelButton")->text(),
                 QStringLiteral("キャンセル(&C)"));
        QVERIFY(!Find<QPushButton>(dialog, "confirmButton")->isDefault());
        QVERIFY(!Find<QPushButton>(dialog, "confirmButton")->autoDefault());
        QLabel* count = Find<QLabel>(dialog, "stageCount");
        QVERIFY(count->font().bold());
        QCOMPARE(count->font().pointSize(), 24);
    }

    // Opening a folder recounts its stage files and enables confirm only for a count above 0. A
    // folder that cannot be opened makes OpenFolder return false and leaves both the opened folder
    // and the count as they were.
    void countAndConfirmFollowTheOpenedFolder() {
        StageFolderDialog dialog(FolderText(root_, "stages"), Drives());
        QLabel* count = Find<QLabel>(dialog, "stageCount");
        QPushButton* ok = Find<QPushButton>(dialog, "confirmButton");
        QCOMPARE(count->text(), QStringLiteral("3"));
        QVERIFY(ok->isEnabled());

        QVERIFY(dialog.OpenFolder(Path(root_, "empty")));
        QCOMPARE(count->text(), QStringLiteral("0"));
        QVERIFY(!ok->isEnabled());

        QVERIFY(dialog.OpenFolder(Path(root_, "stages")));
        QCOMPARE(count->text(), QStringLiteral("3"));
        QVERIFY(ok->isEnabled());

        QVERIFY(!dialog.OpenFolder(Path(root_, "no such folder")));
        QCOMPARE(dialog.OpenedFolder(), Path(root_, "stages"));
        QCOMPARE(count->text(), QStringLiteral("3"));
    }

    // setCurrentItem only moves the highlight and must not open anything; only itemActivated
    // opens. Items are found by the folder bytes in Qt::UserRole, not by their text.
    void openingFromTheFolderListNotTheHighlight() {
        StageFolderDialog dialog(FolderText(root_, "stages"), Drives());
        QListWidget* list = Find<QListWidget>(dialog, "folderList");
        QListWidgetItem* sub = FindItem(list, Path(root_, "stages/sub"));
        QVERIFY(sub != nullptr);
        list->setCurrentItem(sub);
        QCOMPARE(Find<QLabel>(dialog, "stageCount")->text(), QStringLiteral("3"));

        emit list->itemActivated(sub);
        QCOMPARE(dialog.OpenedFolder(), Path(root_, "stages/sub"));
        QCOMPARE(Find<QLabel>(dialog, "stageCount")->text(), QStringLiteral("0"));
        QVERIFY(!Find<QPushButton>(dialog, "confirmButton")->isEnabled());

        // The parents stand above the opened folder: one of them leads back.
        QListWidgetItem* parent = FindItem(list, Path(root_, "stages"));
        QVERIFY(parent != nullptr);
        emit list->itemActivated(parent);
        QCOMPARE(Find<QLabel>(dialog, "stageCount")->text(), QStringLiteral("3"));
    }

    // The folder is opened through "stages/../stages", yet the chosen folder equals
    // FolderText(root_, "stages"): the result comes back without the ".." step and with a trailing
    // "/".
    void confirmGivesTheFolderEndingInSlash() {
        StageFolderDialog dialog(FolderText(root_, "stages"), Drives());
        QVERIFY(dialog.OpenFolder(Path(root_, "stages/../stages")));
        QTest::mouseClick(Find<QPushButton>(dialog, "confirmButton"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.ChosenFolder().has_value());
        QCOMPARE(*dialog.ChosenFolder(), FolderText(root_, "stages"));
    }

    // Escape alone leaves the dialog open; only the cancel button rejects it, and a rejected
    // dialog has no chosen folder.
    void cancelAndEscapeChooseNothing() {
        StageFolderDialog dialog(FolderText(root_, "stages"), Drives());
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(Find<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.ChosenFolder().has_value());
    }

    // Enter acts on the control that has the focus and on nothing else: neither button is the
    // dialog's default.
    void enterPressesOnlyTheFocusedButton() {
        // ShowActive is needed first, since focus and key clicks only reach widgets of an active
        // window.
        StageFolderDialog confirm(FolderText(root_, "stages"), Drives());
        ShowActive(confirm);
        Find<QPushButton>(confirm, "confirmButton")->setFocus();
        QTest::keyClick(confirm.focusWidget(), Qt::Key_Return);
        QCOMPARE(confirm.result(), int(QDialog::Accepted));
        QCOMPARE(confirm.ChosenFolder().value_or("none"), FolderText(root_, "stages"));

        StageFolderDialog cancel(FolderText(root_, "stages"), Drives());
        ShowActive(cancel);
        Find<QPushButton>(cancel, "cancelButton")->setFocus();
        // Keypad Enter is a separate key from Return, so the cancel button is checked with it as
        // well.
        QTest::keyClick(cancel.focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!cancel.isVisible());
        QCOMPARE(cancel.result(), int(QDialog::Rejected));
        QVERIFY(!cancel.ChosenFolder().has_value());
    }

    // Return in the folder list opens the highlighted folder and keeps the dialog open. Return in
    // the drive list must neither accept nor choose a folder.
    void enterInTheListsOpensNoButton() {
        StageFolderDialog dialog(FolderText(root_, "stages"), Drives());
        ShowActive(dialog);
        QListWidget* list = Find<QListWidget>(dialog, "folderList");
        list->setFocus();
        list->setCurrentItem(FindItem(list, Path(root_, "stages/sub")));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(dialog.OpenedFolder(), Path(root_, "stages/sub"));
        QVERIFY(dialog.isVisible());

        Find<QComboBox>(dialog, "driveList")->setFocus();
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.ChosenFolder().has_value());
    }

    // Neither "gone" nor "deeper" exists, so the dialog climbs to the nearest existing parent,
    // "stages".
    void missingStageFolderOpensItsNearestParent() {
        StageFolderDialog dialog(FolderText(root_, "stages/gone/deeper"), Drives());
        QCOMPARE(dialog.OpenedFolder(), Path(root_, "stages"));
        QCOMPARE(Find<QLabel>(dialog, "stageCount")->text(), QStringLiteral("3"));
    }

    // The timer is queued before the index changes. If the dialog shows its error box modally
    // while handling the change, the box's own event loop runs the timer, which reads the box and
    // accepts it. If no box appears, both strings stay empty and the comparisons fail.
    void driveThatCannotBeOpenedKeepsTheLastGoodDrive() {
        std::vector<StageFolderDrive> drives = Drives();
        drives.push_back({"not ready", Path(root_, "no medium")});
        StageFolderDialog dialog(FolderText(root_, "stages"), drives);
        QString shownText;
        QString shownCaption;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr) {
                shownText = box->text();
                shownCaption = box->windowTitle();
                box->accept();
            }
        });
        auto* driveList = dialog.findChild<QComboBox*>("driveList");
        QVERIFY(driveList != nullptr);
        driveList->setCurrentIndex(1);
        QCOMPARE(shownText, QStringLiteral("ドライブの準備ができていません。"));
        QCOMPARE(shownCaption, QStringLiteral("エラー"));
        QCOMPARE(driveList->currentIndex(), 0);
        QCOMPARE(dialog.OpenedFolder(), Path(root_, "stages"));
        QCOMPARE(Find<QLabel>(dialog, "stageCount")->text(), QStringLiteral("3"));
    }

    // Index 1 is the drive pushed after the single one from Drives(); choosing it opens that
    // drive's folder directly.
    void goodDriveOpensAtItsFolder() {
        std::vector<StageFolderDrive> drives = Drives();
        drives.push_back({"empty", Path(root_, "empty")});
        StageFolderDialog dialog(FolderText(root_, "stages"), drives);
        dialog.findChild<QComboBox*>("driveList")->setCurrentIndex(1);
        QCOMPARE(dialog.OpenedFolder(), Path(root_, "empty"));
        QCOMPARE(Find<QLabel>(dialog, "stageCount")->text(), QStringLiteral("0"));
    }

    // The stage folder given by the game opens as it is, and a missing folder below it opens
    // at it, not at the nearest parent whose name survives a round trip through text.
    void nonUtf8StageFolderOpensAsItIs() {
        // Both the existing folder and a missing one two levels below it must open at the folder's
        // own bytes. Confirm then gives those bytes back with "/" added.
        const std::string bad = Path(root_) + "/" + BadNameFF;
        MakeStageFolder(bad, 1);
        for (const std::string& given : {bad + "/", bad + "/gone/deeper/"}) {
            StageFolderDialog dialog(given, Drives());
            QCOMPARE(dialog.OpenedFolder(), bad);
            QCOMPARE(Find<QLabel>(dialog, "stageCount")->text(), QStringLiteral("1"));
            QTest::mouseClick(Find<QPushButton>(dialog, "confirmButton"), Qt::LeftButton);
            QCOMPARE(dialog.ChosenFolder().value_or("none"), bad + "/");
        }
    }

    // Two folders that show alike are two entries, each opened, counted and chosen by its own
    // bytes; the way back up the list leads to the same bytes again.
    void nonUtf8FoldersAreListedAndChosenByTheirBytes() {
        // The two folders get different stage counts, 1 and 2, so the count shows which one was
        // really opened even though both names look the same.
        const std::string ff = Path(root_) + "/" + BadNameFF;
        const std::string fe = Path(root_) + "/" + BadNameFE;
        MakeStageFolder(ff, 1);
        MakeStageFolder(fe, 2);
        StageFolderDialog dialog(FolderText(root_), Drives());
        ShowActive(dialog);
        QListWidget* list = Find<QListWidget>(dialog, "folderList");
        QLabel* count = Find<QLabel>(dialog, "stageCount");
        // One replacement character stands for the invalid byte; the item text is compared
        // trimmed, so only the name itself counts.
        const QString shown = QStringLiteral("st\uFFFDage");
        for (const std::string& folder : {ff, fe}) {
            QListWidgetItem* item = FindItem(list, folder);
            QVERIFY(item != nullptr);
            QCOMPARE(item->text().trimmed(), shown);
        }

        list->setFocus();
        list->setCurrentItem(FindItem(list, fe));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(dialog.OpenedFolder(), fe);
        QCOMPARE(count->text(), QStringLiteral("2"));
        QCOMPARE(list->currentItem()->text().trimmed(), shown);

        // The root item in the list leads back up. The root holds only folders, so its count is 0
        // before the other look-alike folder is opened.
        list->setCurrentItem(FindItem(list, Path(root_)));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(count->text(), QStringLiteral("0"));
        list->setCurrentItem(FindItem(list, ff));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(dialog.OpenedFolder(), ff);
        QCOMPARE(count->text(), QStringLiteral("1"));

        // Return on the focused confirm button accepts; the chosen folder must be the FF folder's
        // bytes, not the FE folder opened earlier.
        Find<QPushButton>(dialog, "confirmButton")->setFocus();
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.ChosenFolder().value_or("none"), ff + "/");
    }

    // Names at the edges: the longest a name can be, all of it invalid; a sequence cut short;
    // a line break; valid UTF-8. Each is listed, shown and opened by its own bytes.
    void unusualNamesOpenByTheirBytes() {
        // Each case pairs a name's bytes with the text it must show as. The 255-byte name shows
        // one replacement character per invalid byte, and the cut sequence shows a single one.
        struct Case {
            std::string name;
            QString shown;
        };
        const Case cases[] = {
            {std::string(255, '\xFF'), QString(255, QChar::ReplacementCharacter)},
            {"cut\xC3", QStringLiteral("cut\uFFFD")},
            {"two\nlines", QStringLiteral("two\nlines")},
            {"caf\xC3\xA9", QStringLiteral("caf\u00E9")},
        };
        for (const Case& c : cases) {
            const std::string folder = Path(root_) + "/" + c.name;
            MakeStageFolder(folder, 2);
            StageFolderDialog dialog(FolderText(root_), Drives());
            QListWidget* list = Find<QListWidget>(dialog, "folderList");
            QListWidgetItem* item = FindItem(list, folder);
            QVERIFY2(item != nullptr, c.shown.toUtf8().constData());
            QCOMPARE(item->text().trimmed(), c.shown);
            emit list->itemActivated(item);
            QCOMPARE(dialog.OpenedFolder(), folder);
            QCOMPARE(Find<QLabel>(dialog, "stageCount")->text(), QStringLiteral("2"));
            // Each case removes its folder again, so the next case lists the tree init built plus
            // only its own folder.
            std::filesystem::remove_all(folder);
        }
    }

  private:
    // QVERIFY in a static helper returns only from the helper; the calling test continues after a
    // failed wait.
    static void ShowActive(StageFolderDialog& dialog) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }

    // qFatal ends the whole run instead of returning null, so callers dereference the result
    // without checking it.
    template <typename Widget>
    static Widget* Find(const StageFolderDialog& dialog, const char* name) {
        auto* widget = dialog.findChild<Widget*>(name);
        if (widget == nullptr) {
            qFatal("no control %s", name);
        }
        return widget;
    }

    // Matches the bytes kept in Qt::UserRole rather than the shown text, because different names
    // can show alike. It returns the first matching row, or null when no row holds those bytes.
    static QListWidgetItem* FindItem(QListWidget* list, const std::string& folder) {
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(Qt::UserRole).toByteArray().toStdString() == folder) {
                return list->item(row);
            }
        }
        return nullptr;
    }

    // A single drive whose folder is the temporary root; tests needing more drives push onto this
    // list, so their added drive is index 1.
    std::vector<StageFolderDrive> Drives() const { return {{"test", Path(root_)}}; }

    // One temporary root lives as long as the test object, so every slot shares it; cleanup
    // empties it and init rebuilds it.
    QTemporaryDir root_;
};

// Creates the application object the widgets need and runs each private slot between init and
// cleanup.
QTEST_MAIN(StageFolderDialogTest)
#include "stage_folder_dialog_test.moc"
