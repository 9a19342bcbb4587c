#include "editor/qt/desktop_host.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>

#include "editor/qt/file_dialogs.h"

namespace qxe {

std::string DisplayText(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        shown += text[i];
    }
    return shown;
}

void DesktopHost::BeforeModal() const {
    if (beforeModal_) {
        beforeModal_();
    }
}

std::string DesktopHost::OpenFileDialog(const std::string& filter,
                                        const std::string& initialFolder) {
    return ChooseFile(FileDialogKind::Open, filter, initialFolder);
}

std::string DesktopHost::SaveFileDialog(const std::string& filter,
                                        const std::string& initialFolder) {
    return ChooseFile(FileDialogKind::Save, filter, initialFolder);
}

std::string DesktopHost::ChooseFile(FileDialogKind kind, const std::string& filter,
                                    const std::string& initialFolder) {
    BeforeModal();
    const bool open = kind == FileDialogKind::Open;
    if (seam_) {
        return open ? seam_->OpenFileDialog(filter, initialFolder)
                    : seam_->SaveFileDialog(filter, initialFolder);
    }
    const QString folder = QString::fromStdString(initialFolder);
    const QString path = open ? qxe::OpenFileDialog(owner_, filter, folder)
                              : qxe::SaveFileDialog(owner_, filter, folder);
    return path.toStdString();
}

MessageAnswer DesktopHost::ShowMessage(const Message& message) {
    BeforeModal();
    const bool question = message.buttons == MessageButtons::YesNo;
    if (seam_) {
        return seam_->ShowMessage(message);
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (message.icon) {
        case MessageIcon::None:
            icon = QMessageBox::NoIcon;
            break;
        case MessageIcon::Warning:
            icon = QMessageBox::Warning;
            break;
        case MessageIcon::Question:
            icon = QMessageBox::Question;
            break;
    }
    const QMessageBox::StandardButtons buttons =
        question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    QMessageBox box(icon, QString::fromStdString(message.caption),
                    QString::fromStdString(DisplayText(message.text)), buttons, owner_);
    box.setTextFormat(Qt::PlainText);
    if (question) {
        box.setDefaultButton(message.defaultAnswer == DefaultAnswer::No ? QMessageBox::No
                                                                        : QMessageBox::Yes);
    } else {
        box.setDefaultButton(QMessageBox::Ok);
    }
    const int pressed = box.exec();
    if (!question) {
        return MessageAnswer::Ok;
    }
    return pressed == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

void DesktopHost::Beep() {
    if (seam_) {
        seam_->Beep();
        return;
    }
    QApplication::beep();
}

bool DesktopHost::StartProgram(const std::string& path) {
    if (seam_) {
        return seam_->StartProgram(path);
    }
    // No arguments and no working folder: the game inherits the editor's current folder.
    return QProcess::startDetached(QString::fromStdString(path), QStringList());
}

}  // namespace qxe
