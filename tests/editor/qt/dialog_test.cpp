// The file dialogs and the message boxes as the desktop shows them: each modal window is inspected
// and answered from a timer while it runs.
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <functional>

#include "editor/qt/desktop_host.h"
#include "editor/qt/file_dialogs.h"

using namespace qxe;

namespace {

// Closes a dialog that a failed check left open, so that the test goes on.
struct CloseWhenDone {
    // The window WhenShown found; the guard is built only after QTRY_VERIFY has found it.
    QDialog* dialog;
    // Also runs when a failed check returns from `check` early; rejecting the still visible dialog
    // ends its modal loop, so the call that opened it returns instead of blocking the test run.
    ~CloseWhenDone() {
        if (dialog->isVisible()) {
            dialog->reject();
        }
    }
};

// Runs `check` on the next modal window of type Window, once it is up.
template <typename Window>
void WhenShown(std::function<void(Window*)> check) {
    // The zero timer queues the check on the event loop; the call that opens the dialog comes
    // after WhenShown and blocks in the dialog's own loop, which then runs the check.
    QTimer::singleShot(0, [check] {
        Window* window = nullptr;
        // Polls until the active modal widget is of type Window; the assignment inside the
        // condition keeps the window found.
        QTRY_VERIFY((window = qobject_cast<Window*>(QApplication::activeModalWidget())));
        const CloseWhenDone closer{window};
        check(window);
    });
}

// Texts each ended by a NUL, and the NUL that ends the list.
std::string NulList(std::initializer_list<std::string> texts) {
    std::string list;
    for (const std::string& text : texts) {
        list += text;
        list += '\0';
    }
    list += '\0';
    return list;
}

}  // namespace

class DialogTest : public QObject {
    Q_OBJECT

  private slots:
    void filterTurnsIntoANulListAndNameFilters();
    void openDialogShowsTheCallersFilterAndFolder();
    void openDialogReturnsTheChosenFile();
    void saveDialogAddsNoExtensionAndAsksNothing();
    void fileDetailsReadInJapanese();
    void everyDetailColumnShowsItsTextWhole();
    void messageBoxesCarryTheirIconButtonsAndCaption();
    void enterAnswersTheDefaultButtonOfAQuestion();
};

// Each case holds a '|'-separated filter, the NUL list it becomes, and the name filters built from
// that list.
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
    // Name filters pair each description with its patterns in parentheses, ';' turning into
    // spaces; a description with no pattern after it gets "(*)".
    for (const Case& c : cases) {
        const std::string list = FilterToNulList(c.filter);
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
        QCOMPARE(dialog->nameFilters().size(), 2);
        // The first pair is preselected, shown as the caller describes it.
        QCOMPARE(dialog->selectedNameFilter(), QString("MIDIﾌｧｲﾙ(*.mid)"));
        // The folder was passed with a trailing "/", and the dialog opens in that folder.
        QCOMPARE(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
        QVERIFY(dialog->defaultSuffix().isEmpty());
        dialog->reject();
    });
    // The check rejects the dialog, so the open call returns an empty string.
    const QString chosen = OpenFileDialog(nullptr, "MIDIﾌｧｲﾙ(*.mid)|*.mid|MP3形式ﾌｧｲﾙ(*.mp3)|*.mp3",
                                          folder.path() + "/");
    QVERIFY(chosen.isEmpty());
}

void DialogTest::openDialogReturnsTheChosenFile() {
    QTemporaryDir folder;
    const QString file = folder.filePath("stage.sdt");
    // An empty file exists so that the dialog, in ExistingFile mode, can accept it.
    QFile(file).open(QIODevice::WriteOnly);
    const QString before = QDir::currentPath();
    WhenShown<QFileDialog>([file](QFileDialog* dialog) {
        dialog->selectFile(file);
        static_cast<QDialog*>(dialog)->accept();  // the slot, as the Open button calls it
    });
    QCOMPARE(OpenFileDialog(nullptr, "Tovarinthｽﾃｰｼﾞﾃﾞｰﾀ(*.sdt)|*.sdt", folder.path()), file);
    // The next stage dialog opens where this file lay.
    QCOMPARE(QDir::currentPath(), QDir(folder.path()).absolutePath());
    QDir::setCurrent(before);
}

// "song" already exists without an extension: the dialog returns that path unchanged, adds no
// suffix and asks no overwrite question.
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
    QDir::setCurrent(before);
}

void DialogTest::fileDetailsReadInJapanese() {
    // Below 1024 the size reads in whole bytes; from 1024 it reads with one decimal in KB, MB, GB
    // and TB, each step 1024; 3500000 / 1048576 is about 3.34, read "3.3 MB"; TB is the largest
    // unit, and a negative size reads as 0 bytes.
    const std::pair<qint64, QString> sizes[] = {
        {0, "0 バイト"},       {541, "541 バイト"},   {1023, "1023 バイト"},
        {1024, "1.0 KB"},      {1536, "1.5 KB"},      {3500000, "3.3 MB"},
        {5LL << 30, "5.0 GB"}, {3LL << 40, "3.0 TB"}, {5000LL << 40, "5000.0 TB"},
        {-5, "0 バイト"},
    };
    for (const auto& [bytes, text] : sizes) {
        QCOMPARE(FileSizeText(bytes), text);
    }
    // The type is the upper-cased last extension with a suffix word, "a.tar.gz" giving "GZ"; a
    // name with no extension, only a leading dot, a trailing dot, or the extension "verylong" gets
    // the bare type word.
    const std::pair<QString, QString> files[] = {
        {"song.sdt", "SDT ファイル"}, {"photo.JPEG", "JPEG ファイル"}, {"a.tar.gz", "GZ ファイル"},
        {"README", "ファイル"},       {".hidden", "ファイル"},         {"x.verylong", "ファイル"},
        {"trailing.", "ファイル"},
    };
    for (const auto& [name, text] : files) {
        QCOMPARE(FileTypeText(EntryKind::File, name), text);
    }
    // A folder reads as a folder whatever its name.
    QCOMPARE(FileTypeText(EntryKind::Folder, "stages.sdt"), QString("フォルダー"));
    // The time reads year/month/day hour:minute, seconds dropped; an invalid QDateTime gives an
    // empty text.
    QCOMPARE(FileTimeText(QDateTime(QDate(2024, 1, 5), QTime(9, 8, 59))),
             QString("2024/01/05 09:08"));
    QCOMPARE(FileTimeText(QDateTime()), QString());
}

void DialogTest::everyDetailColumnShowsItsTextWhole() {
    QTemporaryDir folder;
    struct File {
        QString name;
        qint64 bytes;
        QString size;
    };
    // Three files of chosen sizes plus the folder made below give the detail view exactly four
    // rows.
    const File files[] = {
        {"01_morning.sdt", 541, "541 バイト"},
        {"night_train_extended_mix.sdt", 3500000, "3.3 MB"},
        {"o.sdt", 1536, "1.5 KB"},
    };
    const QDateTime time(QDate(2025, 11, 30), QTime(23, 59));
    for (const File& file : files) {
        QFile made(folder.filePath(file.name));
        QVERIFY(made.open(QIODevice::WriteOnly));
        QVERIFY(made.resize(file.bytes));
        // The time is set after the resize, since resizing changes the modification time.
        QVERIFY(made.setFileTime(time, QFileDevice::FileModificationTime));
    }
    QVERIFY(QDir(folder.path()).mkdir("曲フォルダ"));

    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(
        nullptr, "Tovarinthｽﾃｰｼﾞﾃﾞｰﾀ(*.sdt)|*.sdt", folder.path(), QFileDialog::AcceptSave);
    dialog->setViewMode(QFileDialog::Detail);  // whatever view an earlier run left chosen
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // The dialog's detail view is looked up by its object name.
    auto* view = dialog->findChild<QTreeView*>("treeView");
    QVERIFY(view != nullptr);
    QVERIFY(view->isVisible());
    const QAbstractItemModel* list = view->model();
    // QTRY because the file system model fills its rows in after the folder is shown.
    QTRY_COMPARE(list->rowCount(view->rootIndex()), 4);
    // Each row's texts, by the name in its first column.
    QMap<QString, QStringList> rows;
    for (int row = 0; row < 4; ++row) {
        QStringList texts;
        for (int column = 0; column < 4; ++column) {
            texts << list->index(row, column, view->rootIndex()).data().toString();
        }
        // Rows are keyed by name, since the model's order is not checked.
        rows[texts[0]] = texts;
    }
    // Waits until the date column of row 0 has its text.
    QTRY_COMPARE(list->index(0, 3, view->rootIndex()).data().toString().isEmpty(), false);
    for (const File& file : files) {
        QCOMPARE(rows[file.name].mid(1),
                 (QStringList{file.size, "SDT ファイル", "2025/11/30 23:59"}));
    }
    // The folder's size column is empty and its type column reads the folder word.
    QCOMPARE(rows["曲フォルダ"][1], QString());
    QCOMPARE(rows["曲フォルダ"][2], QString("フォルダー"));

    // Whole at the first size: each text and heading fits its column, every column the view.
    const QHeaderView* header = view->header();
    const QFontMetrics metrics = view->fontMetrics();
    for (const QStringList& texts : rows) {
        for (int column = 0; column < 4; ++column) {
            // The name's column also holds the icon.
            const int room =
                header->sectionSize(column) - (column == 0 ? view->iconSize().width() + 8 : 4);
            QVERIFY2(metrics.horizontalAdvance(texts[column]) <= room,
                     qPrintable(texts[column] + " in column " + QString::number(column)));
        }
    }
    for (int column = 0; column < 4; ++column) {
        const QString heading = list->headerData(column, Qt::Horizontal).toString();
        // Headings must be strictly narrower than their sections.
        QVERIFY2(header->fontMetrics().horizontalAdvance(heading) < header->sectionSize(column),
                 qPrintable(heading));
    }
    // A horizontal scroll bar maximum of 0 means that the columns together fit the view's width.
    QTRY_COMPARE(view->horizontalScrollBar()->maximum(), 0);
    dialog->reject();
}

// ShowMessage shows a real QMessageBox: CR LF in the text becomes LF, the icon and button kinds
// map to Qt's standard ones, and the clicked button comes back as the answer.
void DialogTest::messageBoxesCarryTheirIconButtonsAndCaption() {
    DesktopHost host;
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

    // MessageIcon::None shows no icon; this call's answer is not checked.
    WhenShown<QMessageBox>([](QMessageBox* box) {
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        box->button(QMessageBox::Ok)->click();
    });
    host.ShowMessage(Message{"ステージデータを作成しました。", "TovarinthStageEditor",
                             MessageIcon::None, MessageButtons::Ok});
}

// The preset DefaultAnswer decides the box's default button, and Return answers with it; checked
// for Yes and for No.
void DialogTest::enterAnswersTheDefaultButtonOfAQuestion() {
    DesktopHost host;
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
            QTest::keyClick(box, Qt::Key_Return);
        });
        QVERIFY(host.ShowMessage(Message{"song.sdt は既に存在します。\r\n上書きしますか？",
                                         "TovarinthStageEditor", MessageIcon::Warning,
                                         MessageButtons::YesNo, c.preset}) == c.answer);
    }
}

// Runs the dialog suite through QTest::qExec and returns its result.
int RunDialogTest(int argc, char** argv) {
    DialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "dialog_test.moc"
