#include "game/platform/real/dialog_owner.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdint>

namespace {

// One axis of CentredOver, in 64 bits: the rectangles come from outside (a window far off the
// screen, a screen of any size) and their sums must not overflow.
int CentredStart(std::int64_t ownerStart, std::int64_t ownerLength, std::int64_t length,
                 std::int64_t screenStart, std::int64_t screenLength) {
    std::int64_t start = ownerStart + (ownerLength - length) / 2;
    start = std::min(start, screenStart + screenLength - length);
    start = std::max(start, screenStart);
    return static_cast<int>(start);
}

// The available area of the screen under the owner's centre, else of the primary screen.
QRect ScreenAround(const QRect& owner) {
    QScreen* screen = QGuiApplication::screenAt(owner.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : owner;
}

// Centres the dialog at its show: after the dialog's own show handling, which gives a message
// box the size that fits its text, and before its window appears, so it never jumps.
class CentreAtShow : public QObject {
  public:
    CentreAtShow(QDialog& dialog, const QRect& owner) : QObject(&dialog), owner_(owner) {
        dialog.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog == nullptr || event->type() != QEvent::Show) {
            return false;
        }
        dialog->removeEventFilter(this);
        QCoreApplication::sendEvent(dialog, event);
        dialog->setGeometry(
            QRect(CentredOver(owner_, dialog->size(), ScreenAround(owner_)), dialog->size()));
        return true;
    }

  private:
    QRect owner_;
};

}  // namespace

QPoint CentredOver(const QRect& owner, const QSize& size, const QRect& screen) {
    return {CentredStart(owner.x(), owner.width(), size.width(), screen.x(), screen.width()),
            CentredStart(owner.y(), owner.height(), size.height(), screen.y(), screen.height())};
}

void PlaceDialog(QDialog& dialog, const DialogOwner& owner) {
    if (owner.window != nullptr) {
        // The dialog's own window has to exist before it can be given an owner.
        dialog.winId();
        if (QWindow* handle = dialog.windowHandle()) {
            handle->setTransientParent(owner.window);
        }
    } else {
        // Without an owner the window system might put the game window over the dialog.
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    new CentreAtShow(dialog, owner.area);
}
