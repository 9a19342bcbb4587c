/*
 * Supplies the grid's cells and its key holder. NoteCell tracks its cursor look and its selection,
 * recomputes its background from both whenever either changes, and turns a left press and release
 * on itself into clicked. GridKeys passes each key to onKey and lets a key that onKey did not use
 * go on through QWidget.
 */
#include "editor/qt/note_cell.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace qxe {

namespace {

// The focused cursor's colour wins over the selection shade; an unfocused cursor on a selected row
// gets a blue of its own.
QColor BackgroundOf(CursorLook look, bool selected) {
    switch (look) {
        case CursorLook::Focused:
            return QColor(255, 200, 90);
        case CursorLook::Unfocused:
            return selected ? QColor(170, 190, 230) : QColor(215, 215, 215);
        case CursorLook::None:
            break;
    }
    return selected ? SelectedRowColour() : QColor(Qt::white);
}

}  // namespace

QColor SelectedRowColour() {
    return QColor(190, 215, 255);
}

NoteCell::NoteCell(QWidget* parent) : QLabel(parent) {
    // NoFocus keeps a click on a cell from taking the focus away from GridKeys. autoFillBackground
    // is what makes the palette's Window colour get painted.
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
    ShowBackground();
    // A thicker frame marks the cursor cell in either look.
    setLineWidth(look == CursorLook::None ? 1 : 2);
}

void NoteCell::ShowSelected(bool selected) {
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    ShowBackground();
}

void NoteCell::ShowBackground() {
    QPalette shown = palette();
    shown.setColor(QPalette::Window, BackgroundOf(look_, selected_));
    setPalette(shown);
}

void NoteCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void NoteCell::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        event->accept();
        // While the button is held, Qt's mouse grab keeps sending events to the pressed cell, so a
        // release after a drag arrives here outside the cell's rectangle and is dropped by this
        // check.
        if (rect().contains(event->position().toPoint())) {
            emit clicked();
        }
        return;
    }
    QLabel::mouseReleaseEvent(event);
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
