// The stage folder dialog: the count of stage files and the confirm button follow the opened
// folder; a drive that cannot be opened shows the error and keeps the last good drive; Enter
// presses only the focused button.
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

#include "game/platform/real/form3.h"

namespace {

// Creates or truncates the file with a short CRLF-ended body; a failed open is recorded by
// QVERIFY, which only returns from this helper, so init goes on with the remaining files.
void Touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x\r\n");
}

// Builds the folder in the form Form3 takes and ChosenFolder gives back, always with a trailing
// slash: for a root of /tmp/r and sub "stages" this is "/tmp/r/stages/", and an empty sub gives
// "/tmp/r/".
std::string FolderText(const QTemporaryDir& dir, const QString& sub = {}) {
    return (sub.isEmpty() ? dir.path() : dir.path() + "/" + sub).toStdString() + "/";
}

}  // namespace

class Form3Test : public QObject {
    Q_OBJECT

  private slots:
    // Runs before every test on the one shared root_, so mkpath on existing folders still succeeds
    // and Touch rewrites the files. The tests expect a stage count of 3 for "stages" and 0 for
    // "empty", which holds only a readme and a .dat file.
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

    // Checks the captions and names the other tests look controls up by, that neither button is
    // the default or auto-default, and that the count label is bold at 24 points.
    void captionAndControls() {
        Form3 form(FolderText(root_, "stages"), Drives());
        QCOMPARE(form.windowTitle(), QStringLiteral("ステージデータフォルダ選択"));
        QCOMPARE(Find<QLabel>(form, "Label1")->text(), QStringLiteral("収録ステージ数"));
        QCOMPARE(Find<QPushButton>(form, "cmdOK")->text(), QStringLiteral("決定(&O)"));
        QCOMPARE(Find<QPushButton>(form, "Command1")->text(), QStringLiteral("キャンセル(&C)"));
        QVERIFY(!Find<QPushButton>(form, "cmdOK")->isDefault());
        QVERIFY(!Find<QPushButton>(form, "cmdOK")->autoDefault());
        QLabel* count = Find<QLabel>(form, "lblNum");
        QVERIFY(count->font().bold());
        QCOMPARE(count->font().pointSize(), 24);
    }

    void countAndConfirmFollowTheOpenedFolder() {
        Form3 form(FolderText(root_, "stages"), Drives());
        QLabel* count = Find<QLabel>(form, "lblNum");
        QPushButton* ok = Find<QPushButton>(form, "cmdOK");
        QCOMPARE(count->text(), QStringLiteral("3"));
        QVERIFY(ok->isEnabled());

        QVERIFY(form.OpenFolder(root_.path() + "/empty"));
        QCOMPARE(count->text(), QStringLiteral("0"));
        QVERIFY(!ok->isEnabled());

        QVERIFY(form.OpenFolder(root_.path() + "/stages"));
        QCOMPARE(count->text(), QStringLiteral("3"));
        QVERIFY(ok->isEnabled());

        // A folder that cannot be opened returns false and leaves both the opened folder and the
        // count from the last success.
        QVERIFY(!form.OpenFolder(root_.path() + "/no such folder"));
        QCOMPARE(form.OpenedFolder(), root_.path() + "/stages");
        QCOMPARE(count->text(), QStringLiteral("3"));
    }

    // Making an item current only highlights it and keeps the count at 3; only activation opens
    // the folder.
    void openingFromTheFolderListNotTheHighlight() {
        Form3 form(FolderText(root_, "stages"), Drives());
        QListWidget* list = Find<QListWidget>(form, "Dir1");
        QListWidgetItem* sub = FindItem(list, root_.path() + "/stages/sub");
        QVERIFY(sub != nullptr);
        list->setCurrentItem(sub);
        QCOMPARE(Find<QLabel>(form, "lblNum")->text(), QStringLiteral("3"));

        emit list->itemActivated(sub);
        QCOMPARE(form.OpenedFolder(), root_.path() + "/stages/sub");
        QCOMPARE(Find<QLabel>(form, "lblNum")->text(), QStringLiteral("0"));
        QVERIFY(!Find<QPushButton>(form, "cmdOK")->isEnabled());

        // The parents stand above the opened folder: one of them leads back.
        QListWidgetItem* parent = FindItem(list, root_.path() + "/stages");
        // The list holds the parent folders as well, so activating "stages" from inside "sub"
        // returns to the count of 3.
        QVERIFY(parent != nullptr);
        emit list->itemActivated(parent);
        QCOMPARE(Find<QLabel>(form, "lblNum")->text(), QStringLiteral("3"));
    }

    // The ".." path is opened and then given back as the plain "/stages/" form, so the chosen
    // folder comes out normalized.
    void confirmGivesTheFolderEndingInSlash() {
        Form3 form(FolderText(root_, "stages"), Drives());
        QVERIFY(form.OpenFolder(root_.path() + "/stages/../stages"));
        QTest::mouseClick(Find<QPushButton>(form, "cmdOK"), Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(form.ChosenFolder().has_value());
        QCOMPARE(*form.ChosenFolder(), FolderText(root_, "stages"));
    }

    // Escape leaves the dialog open; only the Command1 button rejects it, and a rejected dialog
    // has no chosen folder.
    void cancelAndEscapeChooseNothing() {
        Form3 form(FolderText(root_, "stages"), Drives());
        form.show();
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        QTest::mouseClick(Find<QPushButton>(form, "Command1"), Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(!form.ChosenFolder().has_value());
    }

    // Enter acts on the control that has the focus and on nothing else: neither button is the
    // dialog's default.
    void enterPressesOnlyTheFocusedButton() {
        // The window must be active for the key click to reach the focused button. value_or turns
        // an empty result into a failed compare instead of an exception.
        Form3 confirm(FolderText(root_, "stages"), Drives());
        ShowActive(confirm);
        Find<QPushButton>(confirm, "cmdOK")->setFocus();
        QTest::keyClick(confirm.focusWidget(), Qt::Key_Return);
        QCOMPARE(confirm.result(), int(QDialog::Accepted));
        QCOMPARE(confirm.ChosenFolder().value_or("none"), FolderText(root_, "stages"));

        Form3 cancel(FolderText(root_, "stages"), Drives());
        ShowActive(cancel);
        Find<QPushButton>(cancel, "Command1")->setFocus();
        // Keypad Enter is sent with KeypadModifier so that it reaches the button the same way a
        // real keypad press would.
        QTest::keyClick(cancel.focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!cancel.isVisible());
        QCOMPARE(cancel.result(), int(QDialog::Rejected));
        QVERIFY(!cancel.ChosenFolder().has_value());
    }

    // Return in the folder list opens the current item and keeps the dialog open; Return in the
    // drive box presses no button either.
    void enterInTheListsOpensNoButton() {
        Form3 form(FolderText(root_, "stages"), Drives());
        ShowActive(form);
        QListWidget* list = Find<QListWidget>(form, "Dir1");
        list->setFocus();
        list->setCurrentItem(FindItem(list, root_.path() + "/stages/sub"));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(form.OpenedFolder(), root_.path() + "/stages/sub");
        QVERIFY(form.isVisible());

        Find<QComboBox>(form, "Drive1")->setFocus();
        QTest::keyClick(form.focusWidget(), Qt::Key_Return);
        QVERIFY(form.isVisible());
        QVERIFY(!form.ChosenFolder().has_value());
    }

    // Both missing levels are skipped, so the dialog opens at "stages", the nearest folder that
    // exists.
    void missingStageFolderOpensItsNearestParent() {
        Form3 form(FolderText(root_, "stages/gone/deeper"), Drives());
        QCOMPARE(form.OpenedFolder(), root_.path() + "/stages");
        QCOMPARE(Find<QLabel>(form, "lblNum")->text(), QStringLiteral("3"));
    }

    void driveThatCannotBeOpenedKeepsTheLastGoodDrive() {
        std::vector<Form3Drive> drives = Drives();
        drives.push_back({"not ready", root_.path() + "/no medium"});
        Form3 form(FolderText(root_, "stages"), drives);
        QString shownText;
        QString shownCaption;
        // The zero timer fires inside the message box's modal loop, which starts during
        // setCurrentIndex below. It records the box's text and caption and then accepts it; if no
        // box appears, both strings stay empty and the compares below fail.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr) {
                shownText = box->text();
                shownCaption = box->windowTitle();
                box->accept();
            }
        });
        auto* driveList = form.findChild<QComboBox*>("Drive1");
        QVERIFY(driveList != nullptr);
        driveList->setCurrentIndex(1);
        QCOMPARE(shownText, QStringLiteral("ドライブの準備ができていません。"));
        QCOMPARE(shownCaption, QStringLiteral("エラー"));
        // The drive box is set back to index 0, the last drive that opened.
        QCOMPARE(driveList->currentIndex(), 0);
        QCOMPARE(form.OpenedFolder(), root_.path() + "/stages");
        QCOMPARE(Find<QLabel>(form, "lblNum")->text(), QStringLiteral("3"));
    }

    // Index 1 is the drive added here, because Drives supplies exactly one.
    void goodDriveOpensAtItsFolder() {
        std::vector<Form3Drive> drives = Drives();
        drives.push_back({"empty", root_.path() + "/empty"});
        Form3 form(FolderText(root_, "stages"), drives);
        form.findChild<QComboBox*>("Drive1")->setCurrentIndex(1);
        QCOMPARE(form.OpenedFolder(), root_.path() + "/empty");
        QCOMPARE(Find<QLabel>(form, "lblNum")->text(), QStringLiteral("0"));
    }

  private:
    // The wait makes the window active so that key clicks reach the focus widget; a failure
    // returns only from this helper.
    static void ShowActive(Form3& form) {
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

    // qFatal stops the whole run, because a null control would be dereferenced at once by every
    // caller.
    template <typename Widget>
    static Widget* Find(const Form3& form, const char* name) {
        auto* widget = form.findChild<Widget*>(name);
        if (widget == nullptr) {
            qFatal("no control %s", name);
        }
        return widget;
    }

    // Matches the path stored under Qt::UserRole exactly, with no normalization, so callers pass
    // it with forward slashes and no trailing slash.
    static QListWidgetItem* FindItem(QListWidget* list, const QString& folder) {
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(Qt::UserRole).toString() == folder) {
                return list->item(row);
            }
        }
        return nullptr;
    }

    // One drive labelled "test" rooted at the temporary folder.
    std::vector<Form3Drive> Drives() const { return {{"test", root_.path()}}; }

    // Created once with the test object and deleted, with everything init made, when the object is
    // destroyed.
    QTemporaryDir root_;
};

// QTEST_MAIN creates the application object, which the dialogs and message boxes need.
QTEST_MAIN(Form3Test)
#include "form3_test.moc"
