/*
 * Draws and runs the music panel. MusicStrip keeps its own copy of each grid row's visibility,
 * play line, guide and wave, and repaints only when the window's view differs from that copy,
 * painting one band per row at rowTop plus the row times rowPitch. MusicPanel builds the fold
 * button, the strip and a column of playback controls stacked downward from rowTop. On each Show
 * it passes the view to the strip and brings the state text and the rate box up to date. Fold
 * hides or shows every child but the fold button and then reports the new state through the folded
 * callback.
 */
#include "editor/qt/music_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "editor/editor_session.h"

namespace qxe {

namespace {

const QColor WaveColour(40, 120, 200);
const QColor GuideColour(230, 120, 0);
const QColor PlayLineColour(220, 0, 0);

}  // namespace

MusicStrip::MusicStrip(QWidget* parent, int rowTop, int rowPitch)
    : QWidget(parent), rowTop_(rowTop), rowPitch_(rowPitch) {}

void MusicStrip::Show(const WindowView& view) {
    // Only the four fields the painting reads are compared and copied, so a view that differs in
    // nothing drawn causes no repaint.
    bool changed = false;
    for (int r = 0; r < GridRows; ++r) {
        const GridRowView& now = view.rows[r];
        GridRowView& shown = rows_[r];
        if (now.visible != shown.visible || now.playLine != shown.playLine ||
            now.guide != shown.guide || now.wave != shown.wave) {
            shown.visible = now.visible;
            shown.playLine = now.playLine;
            shown.guide = now.guide;
            shown.wave = now.wave;
            changed = true;
        }
    }
    if (changed) {
        // update() schedules one paintEvent for the whole strip, which then redraws every row from
        // rows_.
        update();
    }
}

void MusicStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(250, 250, 250));
    // The waveform is centred on this column. With the strip's width of 60 it is 30, and
    // amplitudes scale by middle - 2 = 28, which leaves two pixels at each edge.
    const int middle = width() / 2;
    for (int r = 0; r < GridRows; ++r) {
        const GridRowView& row = rows_[r];
        if (!row.visible) {
            continue;
        }
        // y is relative to the strip: the panel puts the strip itself at the grid's rowTop and
        // passes 0 here.
        const int y = rowTop_ + r * rowPitch_;
        // The tinted band is painted first so that the wave, the guide and the play line all draw
        // over it.
        if (row.playLine) {
            painter.fillRect(0, y, width(), rowPitch_, QColor(255, 220, 220));
        }
        if (row.wave) {
            // The loudest and quietest sample of the row's time, around the middle.
            const int high =
                static_cast<int>(std::clamp(row.wave->high, -1.0F, 1.0F) * (middle - 2));
            const int low = static_cast<int>(std::clamp(row.wave->low, -1.0F, 1.0F) * (middle - 2));
            // Example: high 0.5 and low -0.5 give 14 and -14, so the bar starts at 30 - 14 = 16
            // and is 28 pixels wide. A silent row, with high equal to low, still gets a bar one
            // pixel wide. One pixel is left free above and below so that neighbouring rows' bars
            // stay apart.
            painter.fillRect(middle + std::min(low, 0), y + 1, std::max(high - low, 1),
                             rowPitch_ - 2, WaveColour);
        }
        if (row.guide) {
            // The pen is cleared on every guide row, because a play line on an earlier row leaves
            // the painter with its red pen.
            painter.setBrush(GuideColour);
            painter.setPen(Qt::NoPen);
            // c is the row's vertical centre; the polygon is a diamond ten pixels wide and ten
            // tall near the strip's left edge.
            const int c = y + rowPitch_ / 2;
            painter.drawPolygon(
                QPolygon({QPoint(2, c), QPoint(7, c - 5), QPoint(12, c), QPoint(7, c + 5)}));
        }
        // Drawn last, so the two-pixel line lies on top of the row's wave and guide.
        if (row.playLine) {
            painter.setPen(QPen(PlayLineColour, 2));
            painter.drawLine(0, y + rowPitch_ / 2, width(), y + rowPitch_ / 2);
        }
    }
}

MusicPanel::MusicPanel(QWidget* parent, int rowTop, int rowPitch) : QWidget(parent) {
    foldButton = new QPushButton("≪", this);
    foldButton->setToolTip("音楽の欄をたたむ");
    foldButton->setGeometry(2, 8, 22, 22);
    foldButton->setFocusPolicy(Qt::TabFocus);
    // The lambda reads folded_ when the click happens, so the button always flips the current
    // state.
    connect(foldButton, &QPushButton::clicked, this, [this] { Fold(!folded_); });

    // The strip gets rowTop 0 because its own top is set to rowTop just below, and it is exactly
    // GridRows rows tall so that its bands line up with the grid's rows.
    strip = new MusicStrip(this, 0, rowPitch);
    strip->setGeometry(2, rowTop, 60, rowPitch * GridRows);

    const int x = 70;
    const int w = UnfoldedWidth - x - 4;
    int y = rowTop;
    // next returns the current top for a control of the given height and moves y past it plus a
    // 6-pixel gap. With rowTop 40, state sits at 40, the rate label at 66 and the rate box at 88.
    const auto next = [&y](int height) {
        const int at = y;
        y += height + 6;
        return at;
    };
    state = new QLabel(this);
    state->setGeometry(x, next(20), w, 20);
    QLabel* rateLabel = new QLabel("速度 (Shift+F6)", this);
    rateLabel->setGeometry(x, next(16), w, 16);
    rate = new QComboBox(this);
    for (const int percent : PlaybackRates) {
        // Each item carries its percent as data, which is how Show finds the item for a rate.
        rate->addItem(QString::number(percent) + " %", percent);
    }
    rate->setGeometry(x, next(24), 90, 24);
    cursorFollows = new QCheckBox("停止した所へｶｰｿﾙ", this);
    cursorFollows->setGeometry(x, next(20), w, 20);
    assistTick = new QCheckBox("ﾉｰﾄでｸﾘｯｸ音", this);
    assistTick->setGeometry(x, next(20), w, 20);
    waveform = new QCheckBox("波形 (MP3)", this);
    waveform->setChecked(true);
    waveform->setGeometry(x, next(20), w, 20);
    QLabel* guideLabel = new QLabel("ｶﾞｲﾄﾞ (MIDI の音の頭)", this);
    guideLabel->setGeometry(x, next(16), w, 16);
    guides = new QComboBox(this);
    // This order gives index 0 for none, 1 for all channels and index n + 1 for channel n.
    guides->addItem("なし");
    guides->addItem("全ﾁｬﾝﾈﾙ");
    for (int channel = 1; channel <= 16; ++channel) {
        guides->addItem("ﾁｬﾝﾈﾙ " + QString::number(channel));
    }
    guides->setGeometry(x, next(24), 120, 24);
    readBpm = new QPushButton("ﾌｧｲﾙから BPM", this);
    readBpm->setToolTip("MIDI の曲のﾃﾝﾎﾟから BPM の欄を埋めます");
    readBpm->setGeometry(x, next(26), 130, 26);
    tap = new QPushButton("ﾀｯﾌﾟ (T)", this);
    tap->setToolTip("曲に合わせて 8 回以上押すと、ｶｰｿﾙの行の BPM になります");
    tap->setGeometry(x, next(26), 130, 26);
    keys = new QLabel(
        "F6: ｶｰｿﾙの行から再生/停止\nEsc: 停止\nShift+F6: 速度\nT: ﾀｯﾌﾟ BPM\nCtrl+G: 次の"
        "ｶﾞｲﾄﾞにﾉｰﾄ",
        this);
    keys->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // keys takes the y left by the last next call and gets a fixed 90-pixel height for its five
    // lines.
    keys->setGeometry(x, y, w, 90);
    // The panel's controls never keep the keys from the grid: a click leaves the focus where it
    // was, and Tab reaches them.
    for (QWidget* control : std::initializer_list<QWidget*>{rate, cursorFollows, assistTick,
                                                            waveform, guides, readBpm, tap}) {
        control->setFocusPolicy(Qt::TabFocus);
    }
}

void MusicPanel::Fold(bool fold) {
    folded_ = fold;
    foldButton->setText(fold ? "≫" : "≪");
    foldButton->setToolTip(fold ? "音楽の欄を開く" : "音楽の欄をたたむ");
    // children() includes the strip and every label as well as the controls, so all of them follow
    // the fold; only foldButton stays, which keeps a way to unfold.
    for (QObject* child : children()) {
        if (auto* widget = qobject_cast<QWidget*>(child); widget && widget != foldButton) {
            widget->setVisible(!fold);
        }
    }
    // The callback runs after the widgets have changed, and is skipped when none was set.
    if (folded) {
        folded(fold);
    }
}

void MusicPanel::Show(const WindowView& view, int ratePercent) {
    strip->Show(view);
    const QString text = QString::fromStdString(view.playbackText);
    if (state->text() != text) {
        state->setText(text);
    }
    const int index = rate->findData(ratePercent);
    // A rate missing from PlaybackRates gives -1 and leaves the box on its current item.
    if (index >= 0 && rate->currentIndex() != index) {
        rate->setCurrentIndex(index);
    }
}

}  // namespace qxe
