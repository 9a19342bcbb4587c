#include "editor/qt/form1.h"

#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include "editor/qt/form_widgets.h"

namespace qxe {

namespace {

// The form is laid out in twips; 15 twips are one pixel.
constexpr int TwipsPerPixel = 15;

void Place(QWidget* widget, int x, int y, int width, int height) {
    widget->setGeometry(x / TwipsPerPixel, y / TwipsPerPixel, width / TwipsPerPixel,
                        height / TwipsPerPixel);
}

// Faces at 96 dots per inch: 9 pt is 12 px, 12 pt 16 px, 14.25 pt 19 px.
QFont Face(const QString& family, int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}
QFont FixedFace() {
    return Face("IPAGothic", 12);
}
QFont ProportionalFace() {
    return Face("IPAPGothic", 12);
}

// Where each command button stands: column 0 (left) or 1, row 0 to 3.
struct CommandPlace {
    const char* caption;
    int column;
    int row;
};
constexpr CommandPlace Commands[8] = {
    {"新規作成(&N)", 0, 0},          {"ﾃﾞｰﾀ読込(&L)", 1, 0},       {"ﾃﾞｰﾀ作成(&S)", 0, 2},
    {"1行挿入(&I)", 0, 1},           {"1行削除(&R)", 1, 1},        {"終了(&X)", 1, 3},
    {"Tovairnth ORB起動(&E)", 0, 3}, {"暗号化ﾃﾞｰﾀ作成(&C)", 1, 2},
};

struct PropertyRow {
    const char* label;
    PropertyBox box;
    int browser;  // index of its "..." button, -1 for none
};
constexpr PropertyRow PropertyRows[8] = {
    {"ｽﾃｰｼﾞ名", PropertyBox::Stage, -1}, {"副題", PropertyBox::SubTitle, -1},
    {"ｼﾞｬﾝﾙ", PropertyBox::Genre, -1},   {"作曲者名", PropertyBox::Artist, -1},
    {"音楽ﾌｧｲﾙ", PropertyBox::Music, 0}, {"BPM", PropertyBox::TitleBpm, -1},
    {"BG", PropertyBox::Bg, 1},          {"OBJ画像", PropertyBox::ObjPic, 2},
};

// Rows of the property frame, relative to the frame.
constexpr int FrameRowTop = 150;
constexpr int FrameRowPitch = 375;
constexpr int FrameLabelX = 120;
constexpr int FrameBoxX = 1320;
constexpr int FrameRight = 4380;

void SetText(QLineEdit* box, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (box->text() != shown) {
        box->setText(shown);
    }
}

void SetText(QLabel* label, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (label->text() != shown) {
        label->setText(shown);
    }
}

}  // namespace

Form1::Form1(ProgramPlace place, stage::RandomByteSource random)
    : model_(host_, std::move(place), std::move(random)) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(10065 / TwipsPerPixel, 7065 / TwipsPerPixel);
    setFont(ProportionalFace());

    BuildGrid();
    BuildPropertyFrame();
    BuildCommands();
    BuildAboutLine();
    ConnectGrid();
    ConnectProperties();
    ConnectCommands();
    ConnectFocus();
    // A command may change what the form shows before it opens a dialog (the save's title BPM
    // default); the user sees that change behind the dialog, not only after it.
    host_.SetBeforeModal([this] { Sync(); });
}

Form1::~Form1() {
    // The children go after this destructor, and the focus moves among them as they go.
    disconnect(focusConnection_);
}

void Form1::StartUp() {
    model_.StartUp();
    Sync();
}

void Form1::BuildGrid() {
    static constexpr const char* Headings[6] = {"Z", "X", "C", "V", "B", "BPM"};
    for (int l = 0; l < 6; ++l) {
        label1_[l] = new QLabel(Headings[l], this);
        label1_[l]->setAlignment(Qt::AlignCenter);
    }
    for (int l = 0; l < Lanes; ++l) {
        label1_[l]->setFont(Face("IPAGothic", 16, QFont::Bold));
        Place(label1_[l], 1020 + 600 * l, 120, 495, 330);
    }
    label1_[5]->setFont(FixedFace());
    Place(label1_[5], 4020, 120, 675, 330);

    for (int r = 0; r < GridRows; ++r) {
        const int y = 480 + 300 * r;
        optMes_[r] = new QRadioButton(this);
        optMes_[r]->setFont(FixedFace());
        Place(optMes_[r], 120, y, 795, 255);
        for (int l = 0; l < Lanes; ++l) {
            NoteCell* cell = new NoteCell(this);
            cell->setFont(FixedFace());
            Place(cell, 1020 + 600 * l, y, 495, 255);
            lblObj_[r * Lanes + l] = cell;
        }
        txtBPM_[r] = new QLineEdit(this);
        txtBPM_[r]->setFont(FixedFace());
        txtBPM_[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txtBPM_[r]->setTextMargins(0, 0, 0, 0);
        Place(txtBPM_[r], 4020, y, 675, 270);
    }

    vscMeter_ = new QScrollBar(Qt::Vertical, this);
    vscMeter_->setRange(0, LastGridPosition);
    vscMeter_->setSingleStep(1);
    vscMeter_->setPageStep(20);
    // The grid follows the thumb only when it is released.
    vscMeter_->setTracking(false);
    vscMeter_->setFocusPolicy(Qt::StrongFocus);
    Place(vscMeter_, 4860, 480, 255, 6015);
}

void Form1::BuildPropertyFrame() {
    QGroupBox* frmStage = new QGroupBox(this);
    Place(frmStage, 5340, 120, 4515, 3915);
    frmStage->setFont(FixedFace());

    auto addLabel = [frmStage](const char* text, int row) {
        QLabel* label = new QLabel(text, frmStage);
        Place(label, FrameLabelX, FrameRowTop + FrameRowPitch * row, FrameBoxX - FrameLabelX, 300);
        return label;
    };
    auto addBox = [frmStage](int x, int row, int width) {
        QLineEdit* box = new QLineEdit(frmStage);
        Place(box, x, FrameRowTop + FrameRowPitch * row, width, 300);
        return box;
    };

    int row = 0;
    for (const PropertyRow& property : PropertyRows) {
        addLabel(property.label, row);
        const bool browsable = property.browser >= 0;
        const int width = (browsable ? 3960 : FrameRight) - FrameBoxX;
        property_[static_cast<int>(property.box)] = addBox(FrameBoxX, row, width);
        if (browsable) {
            QPushButton* browser = new QPushButton("...", frmStage);
            browser->setFont(ProportionalFace());
            Place(browser, 4020, FrameRowTop + FrameRowPitch * row, FrameRight - 4020, 300);
            cmdBrowser_[property.browser] = browser;
        }
        ++row;
    }

    addLabel("ﾚﾍﾞﾙ", row);
    hscLevel_ = new QScrollBar(Qt::Horizontal, frmStage);
    hscLevel_->setRange(1, 10);
    hscLevel_->setSingleStep(1);
    hscLevel_->setPageStep(2);
    hscLevel_->setValue(1);
    hscLevel_->setTracking(false);
    hscLevel_->setFocusPolicy(Qt::StrongFocus);
    Place(hscLevel_, FrameBoxX, FrameRowTop + FrameRowPitch * row + 30, 1800, 255);
    lblLevel_ = new QLabel(frmStage);
    lblLevel_->setAlignment(Qt::AlignCenter);
    Place(lblLevel_, 3180, FrameRowTop + FrameRowPitch * row, 420, 300);
    cmdMitsudo_ = new QPushButton("測定", frmStage);
    cmdMitsudo_->setFont(ProportionalFace());
    Place(cmdMitsudo_, 3660, FrameRowTop + FrameRowPitch * row, FrameRight - 3660, 330);
    ++row;

    addLabel("終了位置", row);
    txtEnd_ = addBox(FrameBoxX, row, 900);
    txtEnd_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void Form1::BuildCommands() {
    for (int index = 0; index < 8; ++index) {
        const CommandPlace& command = Commands[index];
        cmdFunc_[index] = new QPushButton(command.caption, this);
        Place(cmdFunc_[index], command.column == 0 ? 5280 : 7620, 4140 + 600 * command.row, 2235,
              495);
    }
    // Enter presses the focused button as Space does, as it does on the desktop's forms; Qt
    // gives that only to buttons of dialogs unless asked.
    for (QPushButton* button : cmdFunc_) {
        button->setAutoDefault(true);
    }
    for (QPushButton* button : cmdBrowser_) {
        button->setAutoDefault(true);
    }
    cmdMitsudo_->setAutoDefault(true);
}

void Form1::BuildAboutLine() {
    lblAbout_ = new QLabel(this);
    lblAbout_->setAlignment(Qt::AlignCenter);
    // A Times face where there is one, else a narrow serif face that fits the line.
    QFont about = Face("Times New Roman", 19, QFont::Bold);
    about.setFamilies({"Times New Roman", "Liberation Serif", "IPAPMincho", "DejaVu Serif"});
    about.setStyleHint(QFont::Serif);
    lblAbout_->setFont(about);
    lblAbout_->setText(QString("QXE (Tovarinth Stage Editor) Ver") + "2.00" +
                       "  © 2026 Tovarinth ORB team");
    Place(lblAbout_, 120, 6540, 9855, 435);
}

void Form1::ConnectGrid() {
    for (int k = 0; k < GridCells; ++k) {
        connect(lblObj_[k], &NoteCell::clicked, this, [this, k] {
            model_.ToggleCell(k);
            Sync();
        });
    }
    for (int r = 0; r < GridRows; ++r) {
        connect(txtBPM_[r], &QLineEdit::textEdited, this,
                [this, r](const QString& text) { model_.TypeBpmText(r, text.toStdString()); });
        connect(optMes_[r], &QRadioButton::toggled, this, [this, r](bool on) {
            if (on) {
                model_.CheckRow(r);
            }
        });
    }
    connect(vscMeter_, &QScrollBar::valueChanged, this, [this](int value) {
        model_.Scroll(value);
        Sync();
    });
}

void Form1::ConnectProperties() {
    for (int index = 0; index < PropertyBoxCount; ++index) {
        const PropertyBox box = static_cast<PropertyBox>(index);
        connect(property_[index], &QLineEdit::textEdited, this, [this, box](const QString& text) {
            model_.TypePropertyText(box, text.toStdString());
        });
    }
    connect(txtEnd_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.TypeEndText(text.toStdString()); });
    connect(hscLevel_, &QScrollBar::valueChanged, this, [this](int value) {
        model_.SetLevel(value);
        Sync();
    });
}

void Form1::ConnectFocus() {
    // Followed for the whole application rather than through each box's own focus events: a
    // click into a box of the inactive window moves the focus there before the window is
    // active again, and the box that held it never hears of the move.
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget*, QWidget* now) { FocusArrived(now); });
}

void Form1::FocusArrived(QWidget* now) {
    // Another window, a dialog or none at all holds it for a while; when the focus comes back
    // to the control that had it, nothing has moved inside the form.
    if (now == nullptr || now->window() != this || now == focusedControl_) {
        return;
    }
    focusedControl_ = now;
    const std::optional<TextBox> box = BoxOf(now);
    model_.MoveFocus(box);
    Sync();
    // A BPM box and the end position box select their whole text when they gain the focus. A
    // click places the cursor after the focus arrives, so the selection waits for it.
    if (box && !std::holds_alternative<PropertyBox>(*box)) {
        QTimer::singleShot(0, static_cast<QLineEdit*>(now), &QLineEdit::selectAll);
    }
}

std::optional<TextBox> Form1::BoxOf(const QWidget* widget) const {
    for (int r = 0; r < GridRows; ++r) {
        if (widget == txtBPM_[r]) {
            return BpmBox{r};
        }
    }
    if (widget == txtEnd_) {
        return EndBox{};
    }
    for (int index = 0; index < PropertyBoxCount; ++index) {
        if (widget == property_[index]) {
            return static_cast<PropertyBox>(index);
        }
    }
    return std::nullopt;
}

void Form1::ConnectCommands() {
    // A click, the access key, Space on the focused button: Qt reports each as clicked(), and
    // the model takes the typed text in before it runs the command.
    const auto connectButton = [this](QPushButton* button, Command command) {
        connect(button, &QPushButton::clicked, this, [this, command] { RunCommand(command); });
    };
    for (int index = 0; index < 8; ++index) {
        connectButton(cmdFunc_[index], static_cast<Command>(index));
    }
    connectButton(cmdMitsudo_, Command::MeasureDensity);
    connectButton(cmdBrowser_[0], Command::BrowseMusic);
    connectButton(cmdBrowser_[1], Command::BrowseBackground);
    connectButton(cmdBrowser_[2], Command::BrowseObjectPicture);
}

void Form1::RunCommand(Command command) {
    if (model_.RunCommand(command) == AfterCommand::Close) {
        close();
        return;
    }
    Sync();
}

void Form1::wheelEvent(QWheelEvent* event) {
    // The grid is everything left of vscMeter and down to its foot: headings, row buttons,
    // note cells and BPM boxes, none of which takes the wheel itself.
    const QRect grid(0, 0, vscMeter_->geometry().left(), vscMeter_->geometry().bottom() + 1);
    if (!grid.contains(event->position().toPoint())) {
        QWidget::wheelEvent(event);
        return;
    }
    // Handed to the scroll bar as it is, so that a notch moves the grid as far as over the bar
    // (the desktop's lines per notch) and reaches the model through the same Change.
    QWheelEvent forwarded(vscMeter_->mapFrom(this, event->position()), event->globalPosition(),
                          event->pixelDelta(), event->angleDelta(), event->buttons(),
                          event->modifiers(), event->phase(), event->inverted(), event->source(),
                          event->pointingDevice());
    QCoreApplication::sendEvent(vscMeter_, &forwarded);
    event->setAccepted(forwarded.isAccepted());
}

void Form1::Sync() {
    const FormView& view = model_.view();
    setWindowTitle(QString::fromStdString(view.caption));
    for (int r = 0; r < GridRows; ++r) {
        const GridRowView& row = view.rows[r];
        // A hidden box may hold the focus; its loss of focus is harmless, as the model ignores
        // commits of rows beyond the last position.
        optMes_[r]->setVisible(row.visible);
        txtBPM_[r]->setVisible(row.visible);
        for (int l = 0; l < Lanes; ++l) {
            lblObj_[r * Lanes + l]->setVisible(row.visible);
            SetText(lblObj_[r * Lanes + l], row.cells[l]);
        }
        optMes_[r]->setText(QString::fromStdString(row.caption));
        SetText(txtBPM_[r], row.bpmText);
    }
    if (view.checkedRow && !optMes_[*view.checkedRow]->isChecked()) {
        const QSignalBlocker blocker(optMes_[*view.checkedRow]);
        optMes_[*view.checkedRow]->setChecked(true);
    }
    {
        const QSignalBlocker blocker(vscMeter_);
        vscMeter_->setValue(view.scrollValue);
    }
    {
        const QSignalBlocker blocker(hscLevel_);
        hscLevel_->setValue(view.levelValue);
    }
    for (int index = 0; index < PropertyBoxCount; ++index) {
        SetText(property_[index], view.propertyText[index]);
    }
    SetText(lblLevel_, view.levelText);
    SetText(txtEnd_, view.endText);
    cmdFunc_[6]->setEnabled(view.launchEnabled);
}

}  // namespace qxe
