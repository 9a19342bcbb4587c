// The command buttons and the level bar of EditorWindow: Qt's button and scroll bar with the
// behaviour the editor promises its author (every access key press runs its command; the level
// bar's keys go to the session and its focus shows).
#pragma once

#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <functional>

namespace qxe {

// Runs its command once for every press of its access key, at the press, and shows the press
// briefly. Qt's own button runs it 100 ms later and drops every press that comes meanwhile, so
// that quick presses were lost.
class CommandButton : public QPushButton {
    Q_OBJECT
  public:
    CommandButton(const QString& caption, QWidget* parent);

  protected:
    bool event(QEvent* event) override;

  private:
    QTimer pressShown_;
};

// The level bar: its keys are handed to `onKey` (which returns whether it used the key), and a
// frame in the highlight colour shows when it has the focus.
class LevelBar : public QScrollBar {
    Q_OBJECT
  public:
    explicit LevelBar(QWidget* parent);

    std::function<bool(const QKeyEvent&)> onKey;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace qxe
