#include "editor/qt/form_controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcutEvent>

namespace qxe {

namespace {

// How long a button started by its access key shows itself pressed.
constexpr int PressShownMs = 100;

// The width of the level bar's focus frame, in pixels.
constexpr int FocusFrameWidth = 2;

}  // namespace

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    pressShown_.setSingleShot(true);
    pressShown_.setInterval(PressShownMs);
    connect(&pressShown_, &QTimer::timeout, this, [this] {
        // A button the mouse holds down stays down.
        if (!(underMouse() && QApplication::mouseButtons() & Qt::LeftButton)) {
            setDown(false);
        }
    });
}

bool CommandButton::event(QEvent* event) {
    // The only shortcut a button holds is its access key. An ambiguous one (two buttons with the
    // same key) only moves the focus, as Qt does.
    if (event->type() == QEvent::Shortcut && isEnabled() &&
        !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        click();
        setDown(true);
        pressShown_.start();
        return true;
    }
    return QPushButton::event(event);
}

LevelBar::LevelBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    // Rightwards and upwards mean more, for the wheel as for the keys.
    setInvertedControls(false);
}

void LevelBar::keyPressEvent(QKeyEvent* event) {
    if (onKey && onKey(*event)) {
        event->accept();
        return;
    }
    QScrollBar::keyPressEvent(event);
}

void LevelBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight));
    pen.setWidth(FocusFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const int inset = FocusFrameWidth / 2;
    painter.drawRect(rect().adjusted(inset, inset, -inset, -inset));
}

void LevelBar::focusInEvent(QFocusEvent* event) {
    QScrollBar::focusInEvent(event);
    update();
}

void LevelBar::focusOutEvent(QFocusEvent* event) {
    QScrollBar::focusOutEvent(event);
    update();
}

}  // namespace qxe
