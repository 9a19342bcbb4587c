// The music panel beside the editor's form: a strip aligned row by row with the grid (the
// waveform of an MP3, the guide marks of a MIDI song, the play line's row) and the playback's
// controls. The author can fold it away to a narrow button; the form's own controls stay as
// they are. It only shows what the window hands it and reports what the author chose.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "editor/window_view.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace qxe {

// The strip: one band per grid row, at the grid rows' places.
class MusicStrip : public QWidget {
    Q_OBJECT
  public:
    MusicStrip(QWidget* parent, int rowTop, int rowPitch);
    void Show(const WindowView& view);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int rowTop_ = 0;
    int rowPitch_ = 20;
    std::array<GridRowView, GridRows> rows_{};
};

class MusicPanel : public QWidget {
    Q_OBJECT
  public:
    // rowTop and rowPitch: where the grid's rows stand, in the panel's pixels.
    MusicPanel(QWidget* parent, int rowTop, int rowPitch);

    void Show(const WindowView& view, int ratePercent);
    // Folded: only the button that unfolds it is shown; `folded` is called with the new state.
    bool Folded() const { return folded_; }
    void Fold(bool folded);
    // The panel's width unfolded and folded, in pixels.
    static constexpr int UnfoldedWidth = 262;
    static constexpr int FoldedWidth = 26;

    QPushButton* foldButton = nullptr;
    MusicStrip* strip = nullptr;
    QLabel* state = nullptr;
    QComboBox* rate = nullptr;
    QCheckBox* cursorFollows = nullptr;
    QCheckBox* assistTick = nullptr;
    QCheckBox* waveform = nullptr;
    QComboBox* guides = nullptr;  // なし, every channel, then channels 1 to 16
    QPushButton* readBpm = nullptr;
    QPushButton* tap = nullptr;
    QLabel* keys = nullptr;

    std::function<void(bool)> folded;

  private:
    bool folded_ = false;
};

}  // namespace qxe
