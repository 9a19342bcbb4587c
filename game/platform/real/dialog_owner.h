// Where the game's Qt dialogs (its message boxes and the stage folder dialog) open: centred
// over the game window, on its screen, and belonging to it, so that a window manager keeps
// them above the game and hands the keyboard back to the game when they close. The real
// platform describes its window; the dialogs place themselves with that description.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QDialog;
class QWindow;

struct DialogOwner {
    // The game window as Qt knows it; none where Qt cannot reach it (another window system).
    QWindow* window = nullptr;
    // The game window's drawing area in screen coordinates.
    QRect area;
};

// The top left corner that centres a window of `size` over `owner`, moved inside `screen`
// where it fits; one wider or taller than the screen starts at the screen's left or top.
QPoint CentredOver(const QRect& owner, const QSize& size, const QRect& screen);

// Makes the dialog belong to the owner's window and centres it over the owner's area when it
// is shown, once it has its final size. Called before the dialog runs.
void PlaceDialog(QDialog& dialog, const DialogOwner& owner);
