// The two kinds of control Form1 needs beyond Qt's own: a note cell that reports clicks without
// taking the focus, and a text box that reports gaining and losing the focus.
#pragma once

#include <QLabel>
#include <QLineEdit>

namespace qxe {

class NoteCell : public QLabel {
    Q_OBJECT
  public:
    explicit NoteCell(QWidget* parent);

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class FocusLineEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit FocusLineEdit(QWidget* parent) : QLineEdit(parent) {}

  signals:
    void focusGained();
    // Only when the focus moves to another control of the window; switching to another window
    // or opening a menu is no loss of focus for the editor.
    void focusLost();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace qxe
