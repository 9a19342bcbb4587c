#include "game/platform/real/qt_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <utility>

#include "game/platform/real/dialog_owner.h"
#include "game/platform/real/stage_folder_dialog.h"
#include "qt_common/japanese_qt.h"

namespace {

// How often the game window's events are handled while a dialog runs modal over it.
constexpr int ModalPumpMs = 15;

QMessageBox::Icon QtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons QtButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

MessageAnswer AnswerOf(int clicked, MessageButtons buttons) {
    switch (clicked) {
        case QMessageBox::Ok:
            return MessageAnswer::Ok;
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        default:
            return SafestAnswer(buttons);
    }
}

// The game's messages break lines with CR; Qt breaks them with LF.
QString MessageText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return QString::fromStdString(out);
}

// Runs a dialog modal while the game window keeps repainting; once the player asks to close
// the game window, every dialog open closes, nested ones first.
template <typename Dialog>
auto RunModal(const KeepWindowAlive& keepAlive, Dialog dialog) {
    QTimer pump;
    QObject::connect(&pump, &QTimer::timeout, [&keepAlive] {
        if (keepAlive()) {
            if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                open->done(QDialog::Rejected);
            }
        }
    });
    pump.start(ModalPumpMs);
    return dialog();
}

class QtDialogs : public DesktopDialogs {
  public:
    explicit QtDialogs(StageFolderDialogRunner folderDialog)
        : folderDialog_(std::move(folderDialog)) {
        if (QApplication::instance() == nullptr) {
            ownApplication_ = std::make_unique<QApplication>(argc_, argv_);
        }
        // First of all, so that even the message of a failed start has Japanese buttons.
        LoadQtJapanese(*QCoreApplication::instance());
    }

    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons, const DialogOwnerWindow& owner,
                              const KeepWindowAlive& keepAlive) override {
        return RunModal(keepAlive, [&] {
            QMessageBox box(QtIcon(icon), QString::fromStdString(caption), MessageText(text),
                            QtButtons(buttons));
            box.setTextFormat(Qt::PlainText);
            box.setWindowModality(Qt::ApplicationModal);
            PlaceDialog(box, Owner(owner));
            return AnswerOf(box.exec(), buttons);
        });
    }

    std::optional<std::string> ChooseStageFolder(const std::string& currentFolder,
                                                 const DialogOwnerWindow& owner,
                                                 const KeepWindowAlive& keepAlive) override {
        return RunModal(keepAlive, [&] { return folderDialog_(currentFolder, Owner(owner)); });
    }

    void ShowFailedStart(const std::string& caption, const std::string& why) override {
        QMessageBox::warning(nullptr, QString::fromStdString(caption), QString::fromStdString(why));
    }

  private:
    // The game window as Qt knows it, wrapped once: Qt can wrap it only when both speak to the
    // same kind of display.
    DialogOwner Owner(const DialogOwnerWindow& owner) {
        if (owner.x11Window != wrappedId_) {
            ownerWindow_.reset();
            wrappedId_ = 0;
            if (owner.x11Window != 0 && QGuiApplication::platformName() == QStringLiteral("xcb")) {
                ownerWindow_.reset(QWindow::fromWinId(owner.x11Window));
                wrappedId_ = owner.x11Window;
            }
        }
        return {ownerWindow_.get(), QRect(owner.x, owner.y, owner.width, owner.height)};
    }

    StageFolderDialogRunner folderDialog_;
    // Only when the program made none; ends after the wrapped game window.
    int argc_ = 1;
    char name_[10] = "tovar_orb";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> ownApplication_;
    std::unique_ptr<QWindow> ownerWindow_;
    std::uintptr_t wrappedId_ = 0;
};

}  // namespace

std::unique_ptr<DesktopDialogs> OpenQtDialogs() {
    return OpenQtDialogs(RunStageFolderDialog);
}

std::unique_ptr<DesktopDialogs> OpenQtDialogs(StageFolderDialogRunner folderDialog) {
    return std::make_unique<QtDialogs>(std::move(folderDialog));
}
