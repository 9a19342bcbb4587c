// Form1, the editor's only window: the chart grid, the property frame, the eight commands and
// the about line. A thin view over ModProgram: events go to the model, FormView comes back.
#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "editor/mod_program.h"
#include "editor/qt/desktop_host.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace qxe {

class NoteCell;

class Form1 : public QWidget {
    Q_OBJECT
  public:
    Form1(ProgramPlace place, stage::RandomByteSource random);
    ~Form1() override;

    // Start-up: a new document and the launch button's state, shown in the controls.
    void StartUp();

    ModProgram& model() { return model_; }
    DesktopHost& host() { return host_; }

    // The controls under their form names, for the tests.
    NoteCell* lblObj(int k) const { return lblObj_[k]; }
    QLineEdit* txtBPM(int r) const { return txtBPM_[r]; }
    QRadioButton* optMes(int r) const { return optMes_[r]; }
    QScrollBar* vscMeter() const { return vscMeter_; }
    QScrollBar* hscLevel() const { return hscLevel_; }
    QLabel* lblLevel() const { return lblLevel_; }
    QLineEdit* txtEnd() const { return txtEnd_; }
    QLineEdit* propertyBox(PropertyBox box) const { return property_[static_cast<int>(box)]; }
    QPushButton* cmdFunc(int index) const { return cmdFunc_[index]; }
    QPushButton* cmdBrowser(int index) const { return cmdBrowser_[index]; }
    QPushButton* cmdMitsudo() const { return cmdMitsudo_; }
    QLabel* lblAbout() const { return lblAbout_; }

  protected:
    // The wheel over the grid scrolls it as the wheel over vscMeter does.
    void wheelEvent(QWheelEvent* event) override;

  private:
    void BuildGrid();
    void BuildPropertyFrame();
    void BuildCommands();
    void BuildAboutLine();
    void ConnectGrid();
    void ConnectProperties();
    void ConnectCommands();
    void ConnectFocus();
    void FocusArrived(QWidget* now);
    std::optional<TextBox> BoxOf(const QWidget* widget) const;

    void RunCommand(Command command);
    // Copies the model's FormView into the controls that differ from it.
    void Sync();

    DesktopHost host_{this};
    ModProgram model_;

    std::array<QLabel*, 6> label1_{};
    std::array<QRadioButton*, GridRows> optMes_{};
    std::array<NoteCell*, GridCells> lblObj_{};
    std::array<QLineEdit*, GridRows> txtBPM_{};
    QScrollBar* vscMeter_ = nullptr;
    std::array<QLineEdit*, PropertyBoxCount> property_{};
    std::array<QPushButton*, 3> cmdBrowser_{};
    QScrollBar* hscLevel_ = nullptr;
    QLabel* lblLevel_ = nullptr;
    QPushButton* cmdMitsudo_ = nullptr;
    QLineEdit* txtEnd_ = nullptr;
    std::array<QPushButton*, 8> cmdFunc_{};
    QLabel* lblAbout_ = nullptr;

    QMetaObject::Connection focusConnection_;
    // The control of the form that last held the focus.
    const QWidget* focusedControl_ = nullptr;
};

}  // namespace qxe
