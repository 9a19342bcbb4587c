// The kinds of control EditorWindow needs beyond Qt's own: a note cell that reports clicks
// without taking the focus and shows the cursor, and the grid's key holder, which takes the
// focus for the grid and hands its keys to the window.
#pragma once

#include <QLabel>
#include <functional>

namespace qxe {

// How a cell shows the cursor: brightly while the grid has the keyboard focus, faintly else.
enum class CursorLook { None, Focused, Unfocused };

class NoteCell : public QLabel {
    Q_OBJECT
  public:
    explicit NoteCell(QWidget* parent);

    void ShowCursor(CursorLook look);
    CursorLook cursorLook() const { return look_; }
    // A cell of a selected row is shaded; its mark stays black on the shade.
    void ShowSelected(bool selected);
    bool selected() const { return selected_; }

  signals:
    // A press and release of the left button on the cell, as a click of a button is: a press
    // that became a drag over rows is no click.
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void ShowBackground();

    CursorLook look_ = CursorLook::None;
    bool selected_ = false;
    bool pressed_ = false;
};

// The shade of a selected row's cells and row button.
QColor SelectedRowColour();

// Lies under the note cells. It holds the focus while the author charts with the keys; a key it
// does not use goes on to the window as usual.
class GridKeys : public QWidget {
    Q_OBJECT
  public:
    explicit GridKeys(QWidget* parent);

    // Returns whether the key was used.
    std::function<bool(const QKeyEvent&)> onKey;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace qxe
