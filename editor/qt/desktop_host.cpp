#include "editor/qt/desktop_host.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <fstream>

#include "editor/qt/file_dialogs.h"

namespace qxe {

namespace {

// How often a started program is looked at: its end is seen within this time.
constexpr int WatchIntervalMs = 250;

// Whether the process still runs. A detached program is no child of ours, so its end is seen
// by asking for it; one that has ended but not yet been reaped counts as ended.
bool ProcessRuns(qint64 pid) {
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
        return false;
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

// Our own captions with access keys, so that the keyboard reaches every answer; Escape and
// the box's close button answer Cancel, Enter the default, which always keeps the work.
MessageAnswer AskSaveDiscardCancel(QMessageBox& box) {
    QPushButton* save = box.addButton("保存(&S)", QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton("保存しない(&N)", QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton("キャンセル", QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) {
        return MessageAnswer::Save;
    }
    if (box.clickedButton() == discard) {
        return MessageAnswer::Discard;
    }
    return MessageAnswer::Cancel;
}

}  // namespace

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

std::string DesktopHost::OpenFileDialog(const std::string& filter,
                                        const std::string& initialFolder) {
    return qxe::OpenFileDialog(owner_, filter, QString::fromStdString(initialFolder)).toStdString();
}

std::string DesktopHost::SaveFileDialog(const std::string& filter,
                                        const std::string& initialFolder) {
    return qxe::SaveFileDialog(owner_, filter, QString::fromStdString(initialFolder)).toStdString();
}

MessageAnswer DesktopHost::ShowMessage(const Message& message) {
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
    QMessageBox box(icon, QString::fromStdString(message.caption),
                    QString::fromStdString(DisplayText(message.text)), QMessageBox::NoButton,
                    owner_);
    box.setTextFormat(Qt::PlainText);
    switch (message.buttons) {
        case MessageButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            box.exec();
            return MessageAnswer::Ok;
        case MessageButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(message.defaultAnswer == DefaultAnswer::No ? QMessageBox::No
                                                                            : QMessageBox::Yes);
            return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
        case MessageButtons::SaveDiscardCancel:
            return AskSaveDiscardCancel(box);
    }
    return MessageAnswer::Ok;
}

void DesktopHost::Beep() {
    QApplication::beep();
}

bool DesktopHost::StartProgram(const std::string& path) {
    // No arguments and no working folder: the game inherits the editor's current folder.
    return QProcess::startDetached(QString::fromStdString(path), QStringList());
}

bool DesktopHost::StartWatchedProgram(const std::string& path, const std::vector<std::string>& args,
                                      std::function<void()> ended) {
    QStringList arguments;
    for (const std::string& arg : args) {
        arguments << QString::fromStdString(arg);
    }
    // Detached, so that closing the editor leaves a game being played running.
    qint64 pid = 0;
    if (!QProcess::startDetached(QString::fromStdString(path), arguments, QString(), &pid)) {
        return false;
    }
    auto* watch = new QTimer(owner_);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, pid, ended = std::move(ended)] {
        if (ProcessRuns(pid)) {
            return;
        }
        watch->stop();
        watch->deleteLater();
        ended();
    });
    watch->start(WatchIntervalMs);
    return true;
}

}  // namespace qxe
