// The file dialogs and the message boxes as the desktop shows them: each modal window is inspected
// and answered from a timer while it runs.
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "editor/qt/desktop_host.h"
#include "editor/qt/file_dialogs.h"

using namespace qxe;

namespace {

// Closes a dialog that a failed check left open, so that the test goes on.
struct CloseWhenDone {
    // The modal window that WhenShown found and that the check inspects.
    QDialog* dialog;
    // Rejects only a dialog that is still visible, so a check that already answered it is not
    // answered twice. A failed QCOMPARE returns from the check early, and this still closes the
    // modal dialog, so the blocking call under test returns and the next test can run.
    ~CloseWhenDone() {
        if (dialog->isVisible()) {
            dialog->reject();
        }
    }
};

// Runs `check` on the next modal window of type Window, once it is up.
template <typename Window>
void WhenShown(std::function<void(Window*)> check) {
    // A zero-delay timer queues the check until the event loop runs, which is the modal loop of
    // the dialog call made after WhenShown returns. WhenShown must therefore come before the call
    // that shows the window.
    QTimer::singleShot(0, [check] {
        Window* window = nullptr;
        // Polls until the active modal widget casts to Window; qobject_cast yields null for any
        // other window. On timeout the macro returns from the lambda, so the check never runs.
        QTRY_VERIFY((window = qobject_cast<Window*>(QApplication::activeModalWidget())));
        // Declared before the check, so it is destroyed after the check returns, whether that
        // return is normal or early.
        const CloseWhenDone closer{window};
        check(window);
    });
}

// Texts each ended by a NUL, and the NUL that ends the list.
std::string NulList(std::initializer_list<std::string> texts) {
    // Example: {"a", "b"} gives "a\0b\0\0"; an empty list gives the single closing NUL.
    std::string list;
    for (const std::string& text : texts) {
        list += text;
        list += '\0';
    }
    list += '\0';
    return list;
}

}  // namespace

// QTest::qExec runs each private slot as one test function.
class DialogTest : public QObject {
    Q_OBJECT

  private slots:
    void filterTurnsIntoANulListAndNameFilters();
    void openDialogShowsTheCallersFilterAndFolder();
    void openDialogReturnsTheChosenFile();
    void saveDialogAddsNoExtensionAndAsksNothing();
    void messageBoxesCarryTheirIconButtonsAndCaption();
    void enterAnswersTheDefaultButtonOfAQuestion();
};

// Each case turns a "description|pattern|…" filter into NUL-separated pairs and into Qt name
// filters. The cases show that semicolons between patterns become spaces, and that a text with no
// '|' gets the pattern "*".
void DialogTest::filterTurnsIntoANulListAndNameFilters() {
    struct Case {
        const char* filter;
        std::string nulList;
        QStringList nameFilters;
    };
    const Case cases[] = {
        {"Tovarinthｽﾃｰｼﾞﾃﾞｰﾀ(*.sdt)|*.sdt",
         NulList({"Tovarinthｽﾃｰｼﾞﾃﾞｰﾀ(*.sdt)", "*.sdt"}),
         {"Tovarinthｽﾃｰｼﾞﾃﾞｰﾀ(*.sdt) (*.sdt)"}},
        {"MIDIﾌｧｲﾙ(*.mid)|*.mid|MP3形式ﾌｧｲﾙ(*.mp3)|*.mp3",
         NulList({"MIDIﾌｧｲﾙ(*.mid)", "*.mid", "MP3形式ﾌｧｲﾙ(*.mp3)", "*.mp3"}),
         {"MIDIﾌｧｲﾙ(*.mid) (*.mid)", "MP3形式ﾌｧｲﾙ(*.mp3) (*.mp3)"}},
        {"画像ﾌｧｲﾙ(*.bmp,*.gif,*.jpg,*.png)|*.bmp;*.gif;*.jpg;*.png",
         NulList({"画像ﾌｧｲﾙ(*.bmp,*.gif,*.jpg,*.png)", "*.bmp;*.gif;*.jpg;*.png"}),
         {"画像ﾌｧｲﾙ(*.bmp,*.gif,*.jpg,*.png) (*.bmp *.gif *.jpg *.png)"}},
        {"no pattern", NulList({"no pattern"}), {"no pattern (*)"}},
    };
    for (const Case& c : cases) {
        const std::string list = FilterToNulList(c.filter);
        // Compares std::string values, so QVERIFY2 is used here with the filter as the failure
        // message.
        QVERIFY2(list == c.nulList, c.filter);
        QCOMPARE(NameFiltersOf(list), c.nameFilters);
    }
}

void DialogTest::openDialogShowsTheCallersFilterAndFolder() {
    QTemporaryDir folder;
    WhenShown<QFileDialog>([&folder](QFileDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("ファイルを開く"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        // Two description/pattern pairs give two name filters.
        QCOMPARE(dialog->nameFilters().size(), 2);
        // The first pair is preselected, shown as the caller describes it.
        QCOMPARE(dialog->selectedNameFilter(), QString("MIDIﾌｧｲﾙ(*.mid)"));
        // The folder is passed with a trailing slash and compared after absolutePath, so the slash
        // does not matter.
        QCOMPARE(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
        QVERIFY(dialog->defaultSuffix().isEmpty());
        // Cancelling makes OpenFileDialog return an empty string, which the line below checks.
        dialog->reject();
    });
    const QString chosen = OpenFileDialog(nullptr, "MIDIﾌｧｲﾙ(*.mid)|*.mid|MP3形式ﾌｧｲﾙ(*.mp3)|*.mp3",
                                          folder.path() + "/");
    QVERIFY(chosen.isEmpty());
}

void DialogTest::openDialogReturnsTheChosenFile() {
    QTemporaryDir folder;
    const QString file = folder.filePath("stage.sdt");
    // An empty file is enough for the ExistingFile mode to accept it; the temporary QFile closes
    // it at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    const QString before = QDir::currentPath();
    WhenShown<QFileDialog>([file](QFileDialog* dialog) {
        dialog->selectFile(file);
        // accept is virtual, so calling it through the QDialog pointer still runs the file
        // dialog's own acceptance.
        static_cast<QDialog*>(dialog)->accept();  // the slot, as the Open button calls it
    });
    QCOMPARE(OpenFileDialog(nullptr, "Tovarinthｽﾃｰｼﾞﾃﾞｰﾀ(*.sdt)|*.sdt", folder.path()), file);
    // The next stage dialog opens where this file lay.
    QCOMPARE(QDir::currentPath(), QDir(folder.path()).absolutePath());
    // OpenFileDialog changed the working folder, so it is put back for the later tests.
    QDir::setCurrent(before);
}

// The chosen name "song" has no extension. The call must return it unchanged, with no default
// suffix and no overwrite question from the dialog itself.
void DialogTest::saveDialogAddsNoExtensionAndAsksNothing() {
    QTemporaryDir folder;
    const QString existing = folder.filePath("song");
    QFile(existing).open(QIODevice::WriteOnly);
    const QString before = QDir::currentPath();
    WhenShown<QFileDialog>([existing](QFileDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("ファイルを保存"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        QVERIFY(dialog->defaultSuffix().isEmpty());
        dialog->selectFile(existing);
        static_cast<QDialog*>(dialog)->accept();  // the slot, as the Open button calls it
    });
    QCOMPARE(SaveFileDialog(nullptr, "Tovarinthｽﾃｰｼﾞﾃﾞｰﾀ(*.sdx)|*.sdx", folder.path()), existing);
    // Restores the working folder, as the open test does.
    QDir::setCurrent(before);
}

// CR LF in the message text reaches the box as LF, and the caption becomes the window title. Each
// ButtonsKind maps to standard buttons, and the clicked button comes back as the MessageAnswer.
void DialogTest::messageBoxesCarryTheirIconButtonsAndCaption() {
    DesktopHost host(nullptr);
    WhenShown<QMessageBox>([](QMessageBox* box) {
        QCOMPARE(box->windowTitle(), QString("TovarinthStageEditor"));
        QCOMPARE(box->text(), QString("一行目\n二行目"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        box->button(QMessageBox::No)->click();
    });
    QVERIFY(host.ShowMessage(Message{"一行目\r\n二行目", "TovarinthStageEditor",
                                     MessageIcon::Question, MessageButtons::YesNo}) ==
            MessageAnswer::No);

    WhenShown<QMessageBox>([](QMessageBox* box) {
        QCOMPARE(box->windowTitle(), QString("保存できません"));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        box->button(QMessageBox::Ok)->click();
    });
    QVERIFY(host.ShowMessage(Message{"ｼﾞｬﾝﾙを設定してください。", "保存できません",
                                     MessageIcon::Warning, MessageButtons::Ok}) ==
            MessageAnswer::Ok);

    WhenShown<QMessageBox>([](QMessageBox* box) {
        // MessageIcon::None maps to QMessageBox::NoIcon; only the icon is checked here.
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        box->button(QMessageBox::Ok)->click();
    });
    host.ShowMessage(Message{"ステージデータを作成しました。", "TovarinthStageEditor",
                             MessageIcon::None, MessageButtons::Ok});
}

void DialogTest::enterAnswersTheDefaultButtonOfAQuestion() {
    DesktopHost host(nullptr);
    struct Case {
        DefaultAnswer preset;
        QMessageBox::StandardButton button;
        MessageAnswer answer;
    };
    const Case cases[] = {
        {DefaultAnswer::Yes, QMessageBox::Yes, MessageAnswer::Yes},
        {DefaultAnswer::No, QMessageBox::No, MessageAnswer::No},
    };
    for (const Case& c : cases) {
        WhenShown<QMessageBox>([c](QMessageBox* box) {
            QCOMPARE(box->defaultButton(), box->button(c.button));
            // Return presses the default button, so the answer shows which button the preset made
            // the default.
            QTest::keyClick(box, Qt::Key_Return);
        });
        QVERIFY(host.ShowMessage(Message{"song.sdt は既に存在します。\r\n上書きしますか？",
                                         "TovarinthStageEditor", MessageIcon::Warning,
                                         MessageButtons::YesNo, c.preset}) == c.answer);
    }
}

// Returns the value of QTest::qExec, which is 0 only when every test function passed.
int RunDialogTest(int argc, char** argv) {
    DialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "dialog_test.moc"
