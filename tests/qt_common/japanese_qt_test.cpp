// Qt's own texts in Japanese for both programs: the standard buttons of a message box and the
// labels and buttons of the file dialog read in Japanese beside the programs' own texts.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include "qt_common/japanese_qt.h"

namespace {

// The texts are sorted, so comparisons do not depend on the order in which the box lays out its
// buttons.
QStringList TextsOf(const QList<QAbstractButton*>& buttons) {
    QStringList texts;
    for (const QAbstractButton* button : buttons) {
        texts << button->text();
    }
    texts.sort();
    return texts;
}

}  // namespace

class JapaneseQtTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Runs once before the other slots; they rely on the Japanese texts being loaded into the
        // application.
        QCOMPARE(LoadQtJapanese(*QCoreApplication::instance()), QtJapanese::Loaded);
    }

    // A second load still reports Loaded, and the application must then have exactly one direct
    // QTranslator child, so repeated calls do not stack translators.
    void loadsOnceOnly() {
        QCOMPARE(LoadQtJapanese(*QCoreApplication::instance()), QtJapanese::Loaded);
        QCOMPARE(QCoreApplication::instance()
                     ->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly)
                     .size(),
                 1);
    }

    void messageBoxButtons() {
        QMessageBox question(QMessageBox::Question, "QXE", "新規作成します。よろしいですか？",
                             QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(TextsOf(question.buttons()),
                 (QStringList{QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)")}));
        QMessageBox warning(QMessageBox::Warning, "Tovarinth ORB", "x",
                            QMessageBox::Ok | QMessageBox::Cancel);
        QVERIFY(TextsOf(warning.buttons()).contains(QStringLiteral("キャンセル")));
    }

    void saveDialogTexts() {
        QFileDialog dialog(nullptr, "ファイルを保存");
        // Only Qt's own widget dialog has the named labels and button box looked up below.
        dialog.setOptions(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QCOMPARE(Label(dialog, "fileNameLabel"), QStringLiteral("ファイル名(&N):"));
        QCOMPARE(Label(dialog, "fileTypeLabel"), QStringLiteral("ファイルの種類:"));
        QCOMPARE(Label(dialog, "lookInLabel"), QStringLiteral("アドレス:"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        QVERIFY(buttons != nullptr);
        QCOMPARE(TextsOf(buttons->buttons()),
                 (QStringList{QStringLiteral("キャンセル"), QStringLiteral("保存(&S)")}));
    }

  private:
    static QString Label(const QFileDialog& dialog, const char* name) {
        auto* label = dialog.findChild<QLabel*>(name);
        // A missing label yields a text naming it, so a failing QCOMPARE shows which child was not
        // found.
        return label != nullptr ? label->text() : QString("no label %1").arg(name);
    }
};

// QTEST_MAIN creates the application object that the slots reach through
// QCoreApplication::instance().
QTEST_MAIN(JapaneseQtTest)
#include "japanese_qt_test.moc"
