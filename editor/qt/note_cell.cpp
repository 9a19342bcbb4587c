#include "editor/qt/note_cell.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace qxe {

namespace {

QColor BackgroundOf(CursorLook look) {
    switch (look) {
        case CursorLook::Focused:
            return QColor(255, 200, 90);
        case CursorLook::Unfocused:
            return QColor(215, 215, 215);
        case CursorLook::None:
            break;
    }
    return Qt::white;
}

}  // namespace

NoteCell::NoteCell(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
}

void NoteCell::ShowCursor(CursorLook look) {
    if (look == look_) {
        return;
    }
    look_ = look;
    QPalette shown = palette();
    shown.setColor(QPalette::Window, BackgroundOf(look));
    setPalette(shown);
    setLineWidth(look == CursorLook::None ? 1 : 2);
}

void NoteCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

GridKeys::GridKeys(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void GridKeys::keyPressEvent(QKeyEvent* event) {
    if (onKey && onKey(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace qxe
