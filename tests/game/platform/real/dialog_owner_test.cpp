// Where the game's dialogs open: centred over the game window and kept on its screen, a
// message box at the size that fits its text, and belonging to the game window when Qt can
// reach it.
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <limits>

#include "game/platform/real/dialog_owner.h"
#include "game/platform/real/stage_folder_dialog.h"

namespace {

constexpr int Huge = std::numeric_limits<int>::max() / 2;

// Runs `look` on the modal dialog as soon as it is open, then closes it with `close`.
template <typename Look, typename Close>
void WhenModal(Look look, Close close) {
    QTimer::singleShot(0, [look, close] {
        QWidget* open = QApplication::activeModalWidget();
        QVERIFY(open != nullptr);
        look(*open);
        close(*open);
    });
}

}  // namespace

class DialogOwnerTest : public QObject {
    Q_OBJECT

  private slots:
    void centredOver_data() {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("topLeft");
        const QRect screen(0, 0, 1024, 768);
        QTest::newRow("centred") << QRect(60, 40, 320, 320) << QSize(305, 172) << screen
                                 << QPoint(67, 114);
        QTest::newRow("odd sizes round down")
            << QRect(0, 0, 321, 321) << QSize(100, 100) << screen << QPoint(110, 110);
        QTest::newRow("off the right and bottom")
            << QRect(900, 700, 320, 320) << QSize(305, 172) << screen << QPoint(719, 596);
        QTest::newRow("off the left and top")
            << QRect(-300, -300, 320, 320) << QSize(305, 172) << screen << QPoint(0, 0);
        QTest::newRow("screen not at the origin") << QRect(0, 0, 320, 320) << QSize(200, 100)
                                                  << QRect(1024, 24, 800, 600) << QPoint(1024, 110);
        QTest::newRow("larger than the screen")
            << QRect(100, 100, 320, 320) << QSize(2000, 900) << screen << QPoint(0, 0);
        QTest::newRow("empty owner") << QRect() << QSize(305, 172) << screen << QPoint(0, 0);
        QTest::newRow("owner far away")
            << QRect(Huge, Huge, Huge, Huge) << QSize(305, 172) << screen << QPoint(719, 596);
        QTest::newRow("owner far away the other way")
            << QRect(-Huge, -Huge, 320, 320) << QSize(305, 172) << screen << QPoint(0, 0);
    }

    void centredOver() {
        QFETCH(QRect, owner);
        QFETCH(QSize, size);
        QFETCH(QRect, screen);
        QFETCH(QPoint, topLeft);
        QCOMPARE(CentredOver(owner, size, screen), topLeft);
    }

    // A message box finds its size only when it is shown; it is centred at that size.
    void messageBoxCentredAtItsShownSize() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect owner(screen.x() + 40, screen.y() + 30, 320, 320);
        // One long line: the box wraps it only when it is shown.
        QMessageBox box(QMessageBox::Warning, "Tovarinth ORB",
                        QString("ステージデータの読み込みに失敗しました。").repeated(8),
                        QMessageBox::Ok);
        PlaceDialog(box, {nullptr, owner});
        QRect shown;
        WhenModal([&](QWidget& open) { shown = open.geometry(); },
                  [](QWidget& open) { static_cast<QDialog&>(open).accept(); });
        box.exec();
        QVERIFY(shown.isValid());
        QCOMPARE(shown.size(), box.size());
        QCOMPARE(shown.topLeft(), CentredOver(owner, shown.size(), screen));
    }

    void dialogBelongsToTheOwnerWindow() {
        QWindow game;
        game.setGeometry(50, 60, 320, 320);
        game.create();
        QDialog owned;
        PlaceDialog(owned, {&game, game.geometry()});
        QVERIFY(owned.windowHandle() != nullptr);
        QCOMPARE(owned.windowHandle()->transientParent(), &game);
        QVERIFY(!(owned.windowFlags() & Qt::WindowStaysOnTopHint));

        // Without a window to belong to, the dialog at least stays above the game.
        QDialog alone;
        PlaceDialog(alone, {nullptr, game.geometry()});
        QVERIFY(alone.windowFlags() & Qt::WindowStaysOnTopHint);
    }

    void stageFolderDialogOpensOverTheGame() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect owner(screen.x() + 10, screen.y() + 20, 320, 320);
        const std::string folder = root.path().toStdString() + "/";
        QRect shown;
        WhenModal([&](QWidget& open) { shown = open.geometry(); },
                  [](QWidget& open) {
                      QTest::mouseClick(open.findChild<QPushButton*>("cancelButton"),
                                        Qt::LeftButton);
                  });
        QVERIFY(!RunStageFolderDialog(folder, {nullptr, owner}).has_value());
        QCOMPARE(shown.topLeft(), CentredOver(owner, shown.size(), screen));
        QCOMPARE(shown.size(), QSize(305, 172));
    }
};

QTEST_MAIN(DialogOwnerTest)
#include "dialog_owner_test.moc"
