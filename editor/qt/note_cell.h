// The one kind of control EditorWindow needs beyond Qt's own: a note cell that reports clicks
// without taking the focus.
#pragma once

#include <QLabel>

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

}  // namespace qxe
