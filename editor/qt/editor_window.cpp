#include "editor/qt/editor_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>

#include "editor/qt/music_panel.h"
#include "editor/qt/note_cell.h"
#include "editor/row_clipboard.h"
#include "stage/credits.h"

namespace qxe {

namespace {

// The window is laid out in twips; 15 twips are one pixel.
constexpr int TwipsPerPixel = 15;
// The form, in pixels; the music panel stands to its right.
constexpr int FormWidth = 10065 / TwipsPerPixel;
constexpr int FormHeight = 7065 / TwipsPerPixel;
// The grid's rows: the first one's top and the pitch, in twips.
constexpr int GridRowTop = 480;
constexpr int GridRowPitch = 300;
// How often the play line follows the music while it plays.
constexpr int PlayLineStepMs = 10;
// How often the window looks whether the waveform's outline has been read.
constexpr int WaveformPollMs = 50;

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

// Where each command button stands: column 0 (left) or 1, row 0 to 3. The buttons are made in
// this order, which is also the order Tab visits them.
struct CommandPlace {
    EditorCommand command;
    const char* caption;
    int column;
    int row;
};
constexpr CommandPlace CommandPlaces[] = {
    {EditorCommand::New, "新規作成(&N)", 0, 0},
    {EditorCommand::Load, "ﾃﾞｰﾀ読込(&L)", 1, 0},
    {EditorCommand::Save, "ﾃﾞｰﾀ作成(&S)", 0, 2},
    {EditorCommand::InsertRow, "1行挿入(&I)", 0, 1},
    {EditorCommand::DeleteRow, "1行削除(&R)", 1, 1},
    {EditorCommand::Exit, "終了(&X)", 1, 3},
    {EditorCommand::StartGame, "Tovairnth ORB起動(&E)", 0, 3},
    {EditorCommand::SaveScrambled, "暗号化ﾃﾞｰﾀ作成(&C)", 1, 2},
};

struct PropertyRow {
    PropertyBox box;
    std::optional<EditorCommand> browse;  // the command of its "..." button, if it has one
};
constexpr PropertyRow PropertyRows[] = {
    {PropertyBox::Stage, std::nullopt},
    {PropertyBox::SubTitle, std::nullopt},
    {PropertyBox::Genre, std::nullopt},
    {PropertyBox::Artist, std::nullopt},
    {PropertyBox::Music, EditorCommand::BrowseMusic},
    {PropertyBox::TitleBpm, std::nullopt},
    {PropertyBox::Background, EditorCommand::BrowseBackground},
    {PropertyBox::ObjectPicture, EditorCommand::BrowseObjectPicture},
};

// Rows of the property frame, relative to the frame.
constexpr int FrameRowTop = 150;
constexpr int FrameRowPitch = 375;
constexpr int FrameLabelX = 120;
constexpr int FrameBoxX = 1320;
constexpr int FrameRight = 4380;

int FrameRowY(int row) {
    return FrameRowTop + FrameRowPitch * row;
}

void AddFrameLabel(QWidget* frame, const char* text, int row) {
    QLabel* label = new QLabel(text, frame);
    Place(label, FrameLabelX, FrameRowY(row), FrameBoxX - FrameLabelX, 300);
}

QLineEdit* AddFrameBox(QWidget* frame, int row, int width) {
    QLineEdit* box = new QLineEdit(frame);
    Place(box, FrameBoxX, FrameRowY(row), width, 300);
    return box;
}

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

const QColor EndRowColour(200, 0, 0);
const QColor MeasureRowColour(0, 60, 200);

// The note keys, lane 1 first.
constexpr Qt::Key NoteKeys[] = {Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_B};

// Beats in bold, measures in bold blue, the end position's row in red: none of it moves or
// resizes the row button.
void MarkRow(QRadioButton* button, const GridRowView& row) {
    QFont font = button->font();
    const bool bold = row.kind != RowKind::Plain;
    if (font.bold() != bold) {
        font.setBold(bold);
        button->setFont(font);
    }
    QColor text(Qt::black);
    if (row.endRow) {
        text = EndRowColour;
    } else if (row.kind == RowKind::Measure) {
        text = MeasureRowColour;
    }
    QPalette palette = button->palette();
    const QColor shade = row.selected ? SelectedRowColour() : QColor(0, 0, 0, 0);
    if (palette.color(QPalette::WindowText) != text || palette.color(QPalette::Window) != shade) {
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Window, shade);
        button->setPalette(palette);
        button->setAutoFillBackground(row.selected);
    }
}

}  // namespace

EditorWindow::EditorWindow(EditorHost& host, ProgramPlace place, stage::RandomByteSource random)
    : host_(host),
      sound_(place.programFolder),
      music_(sound_),
      session_(host_, std::move(place), std::move(random)) {
    session_.UseMusicOutput(music_);
    SetUpWindow();
    // The order of building is the order Tab visits the controls.
    BuildGrid();
    BuildPropertyFrame();
    BuildCommandButtons();
    BuildAboutLine();
    ConnectGrid();
    ConnectProperties();
    ConnectCommandButtons();
    ConnectFocus();
    ConnectHistoryAndRecovery();
    ConnectTestPlay();
    BuildMusicPanel();
    ConnectPlayback();
}

EditorWindow::~EditorWindow() {
    // The children go after this destructor, and the focus moves among them as they go.
    disconnect(focusConnection_);
}

void EditorWindow::StartUp() {
    session_.StartUp();
    Sync();
}

void EditorWindow::OpenStageFile(const std::string& path) {
    session_.OpenStageFile(path);
    Sync();
}

void EditorWindow::SetUpWindow() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(FormWidth + MusicPanel::UnfoldedWidth, FormHeight);
    setFont(ProportionalFace());
    // A command may change what the window shows before it opens a dialog (the save's title BPM
    // default); the user sees that change behind the dialog, not only after it.
    host_.SetBeforeModal([this] { Sync(); });
}

void EditorWindow::BuildGrid() {
    BuildGridHeadings();
    for (int r = 0; r < GridRows; ++r) {
        BuildGridRow(r);
    }
    BuildGridScrollBar();
    // Made after the grid's controls, so Tab reaches it after the grid's scroll bar, and put
    // under the cells, which take their clicks themselves.
    gridKeys_ = new GridKeys(this);
    Place(gridKeys_, 1020, 480, 2895, 5955);
    gridKeys_->lower();
    gridKeys_->onKey = [this](const QKeyEvent& key) { return GridKey(key); };
    topTime_ = new QLabel(this);
    topTime_->setAlignment(Qt::AlignCenter);
    topTime_->setFont(FixedFace());
    Place(topTime_, 120, 120, 795, 330);
}

void EditorWindow::BuildGridHeadings() {
    for (int lane = 0; lane < stage::LaneCount; ++lane) {
        QLabel* heading = new QLabel(QString(QChar(stage::LaneLetters[lane])), this);
        heading->setAlignment(Qt::AlignCenter);
        heading->setFont(Face("IPAGothic", 16, QFont::Bold));
        Place(heading, 1020 + 600 * lane, 120, 495, 330);
    }
    QLabel* bpmHeading = new QLabel("BPM", this);
    bpmHeading->setAlignment(Qt::AlignCenter);
    bpmHeading->setFont(FixedFace());
    Place(bpmHeading, 4020, 120, 675, 330);
}

void EditorWindow::BuildGridRow(int r) {
    const int y = GridRowTop + GridRowPitch * r;
    rowButtons_[r] = new QRadioButton(this);
    rowButtons_[r]->setFont(FixedFace());
    // A selected row's button is filled with the window colour of its palette, the shade.
    rowButtons_[r]->setBackgroundRole(QPalette::Window);
    Place(rowButtons_[r], 120, y, 795, 255);
    for (int lane = 0; lane < stage::LaneCount; ++lane) {
        NoteCell* cell = new NoteCell(this);
        cell->setFont(FixedFace());
        Place(cell, 1020 + 600 * lane, y, 495, 255);
        noteCells_[r * stage::LaneCount + lane] = cell;
    }
    bpmBoxes_[r] = new QLineEdit(this);
    bpmBoxes_[r]->setFont(FixedFace());
    bpmBoxes_[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bpmBoxes_[r]->setTextMargins(0, 0, 0, 0);
    Place(bpmBoxes_[r], 4020, y, 675, 270);
}

void EditorWindow::BuildGridScrollBar() {
    gridScrollBar_ = new QScrollBar(Qt::Vertical, this);
    gridScrollBar_->setRange(0, LastGridPosition);
    gridScrollBar_->setSingleStep(1);
    gridScrollBar_->setPageStep(20);
    // The grid follows the thumb only when it is released.
    gridScrollBar_->setTracking(false);
    gridScrollBar_->setFocusPolicy(Qt::StrongFocus);
    Place(gridScrollBar_, 4860, 480, 255, 6015);
}

void EditorWindow::BuildPropertyFrame() {
    QGroupBox* frame = new QGroupBox(this);
    Place(frame, 5340, 120, 4515, 3915);
    frame->setFont(FixedFace());
    int row = 0;
    for (const PropertyRow& property : PropertyRows) {
        BuildPropertyRow(frame, row++, property.box, property.browse);
    }
    BuildLevelRow(frame, row++);
    BuildEndRow(frame, row);
}

void EditorWindow::BuildPropertyRow(QWidget* frame, int row, PropertyBox box,
                                    std::optional<EditorCommand> browseCommand) {
    AddFrameLabel(frame, PropertyLabel(box), row);
    const int width = (browseCommand ? 3960 : FrameRight) - FrameBoxX;
    propertyBoxes_[static_cast<int>(box)] = AddFrameBox(frame, row, width);
    if (browseCommand) {
        QPushButton* browse = new CommandButton("...", frame);
        browse->setFont(ProportionalFace());
        Place(browse, 4020, FrameRowY(row), FrameRight - 4020, 300);
        AddCommandButton(*browseCommand, browse);
    }
}

void EditorWindow::BuildLevelRow(QWidget* frame, int row) {
    AddFrameLabel(frame, "ﾚﾍﾞﾙ", row);
    levelBar_ = new LevelBar(frame);
    levelBar_->setRange(1, 10);
    levelBar_->setSingleStep(1);
    levelBar_->setPageStep(2);
    levelBar_->setValue(1);
    levelBar_->setTracking(false);
    levelBar_->setFocusPolicy(Qt::StrongFocus);
    Place(levelBar_, FrameBoxX, FrameRowY(row) + 30, 1800, 255);
    levelLabel_ = new QLabel(frame);
    levelLabel_->setAlignment(Qt::AlignCenter);
    Place(levelLabel_, 3180, FrameRowY(row), 420, 300);
    QPushButton* density = new CommandButton("測定", frame);
    density->setFont(ProportionalFace());
    Place(density, 3660, FrameRowY(row), FrameRight - 3660, 330);
    AddCommandButton(EditorCommand::MeasureDensity, density);
}

void EditorWindow::BuildEndRow(QWidget* frame, int row) {
    AddFrameLabel(frame, "終了位置", row);
    endBox_ = AddFrameBox(frame, row, 900);
    endBox_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void EditorWindow::BuildCommandButtons() {
    for (const CommandPlace& place : CommandPlaces) {
        QPushButton* button = new CommandButton(place.caption, this);
        Place(button, place.column == 0 ? 5280 : 7620, 4140 + 600 * place.row, 2235, 495);
        AddCommandButton(place.command, button);
    }
}

void EditorWindow::AddCommandButton(EditorCommand command, QPushButton* button) {
    // Enter presses the focused button as Space does, as it does on the desktop's windows; Qt
    // gives that only to buttons of dialogs unless asked.
    button->setAutoDefault(true);
    commandButtons_[command] = button;
}

void EditorWindow::BuildAboutLine() {
    aboutLine_ = new QLabel(this);
    aboutLine_->setAlignment(Qt::AlignCenter);
    // A Times face where there is one, else a narrow serif face that fits the line.
    QFont about = Face("Times New Roman", 19, QFont::Bold);
    about.setFamilies({"Times New Roman", "Liberation Serif", "IPAPMincho", "DejaVu Serif"});
    about.setStyleHint(QFont::Serif);
    aboutLine_->setFont(about);
    aboutLine_->setText(QString("QXE (Tovarinth Stage Editor) Ver") + stage::EditorVersion + "  " +
                        stage::CreditLine);
    Place(aboutLine_, 120, 6540, 9855, 435);
}

void EditorWindow::ConnectGrid() {
    for (int k = 0; k < GridCells; ++k) {
        connect(noteCells_[k], &NoteCell::clicked, this, [this, k] { ClickCell(k); });
        noteCells_[k]->installEventFilter(this);
    }
    for (QRadioButton* button : rowButtons_) {
        button->installEventFilter(this);
    }
    for (int r = 0; r < GridRows; ++r) {
        connect(bpmBoxes_[r], &QLineEdit::textEdited, this,
                [this, r](const QString& text) { session_.TypeBpmText(r, text.toStdString()); });
        // Enter takes the BPM in and hands the keys back to the grid, on this row; a refused
        // text keeps the box, its value selected for typing again.
        connect(bpmBoxes_[r], &QLineEdit::returnPressed, this, [this, r] {
            if (refusalPending_) {
                return;
            }
            if (session_.EnterBpmCell(r) == TypedText::Refused) {
                Sync();
                bpmBoxes_[r]->selectAll();
                return;
            }
            gridKeys_->setFocus(Qt::OtherFocusReason);
            Sync();
        });
        // The button turned off as another comes on tells nothing new.
        connect(rowButtons_[r], &QRadioButton::toggled, this, [this, r](bool on) {
            if (!on) {
                return;
            }
            if (!refusalPending_) {
                session_.CheckRow(r);
            }
            Sync();
        });
    }
    connect(gridScrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!refusalPending_) {
            session_.Scroll(value);
        }
        Sync();
    });
}

void EditorWindow::ConnectProperties() {
    for (int index = 0; index < PropertyBoxCount; ++index) {
        const PropertyBox box = static_cast<PropertyBox>(index);
        connect(propertyBoxes_[index], &QLineEdit::textEdited, this,
                [this, box](const QString& text) {
                    session_.TypePropertyText(box, text.toStdString());
                });
    }
    connect(endBox_, &QLineEdit::textEdited, this,
            [this](const QString& text) { session_.TypeEndText(text.toStdString()); });
    connect(levelBar_, &QScrollBar::valueChanged, this, [this](int value) {
        session_.SetLevel(value);
        Sync();
    });
    levelBar_->onKey = [this](const QKeyEvent& key) { return LevelKey(key); };
}

void EditorWindow::ConnectFocus() {
    // Followed for the whole application rather than through each box's own focus events: a
    // click into a box of the inactive window moves the focus there before the window is
    // active again, and the box that held it never hears of the move.
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget*, QWidget* now) { FocusArrived(now); });
}

void EditorWindow::FocusArrived(QWidget* now) {
    // Another window, a dialog or none at all holds it for a while; when the focus comes back
    // to the control that had it, nothing has moved inside the window, but the cursor shows
    // whether the grid has the keys.
    if (now == nullptr || now->window() != this || now == focusedControl_) {
        Sync();
        return;
    }
    focusedControl_ = now;
    const std::optional<TextBox> box = BoxOf(now);
    host_.SetWarnings(WindowHost::Warnings::Hold);
    const TypedText taken = now == gridKeys_ ? session_.FocusGrid() : session_.MoveFocus(box);
    host_.SetWarnings(WindowHost::Warnings::ShowAtOnce);
    Sync();
    if (taken == TypedText::Refused) {
        refusalPending_ = true;
        QTimer::singleShot(0, this, &EditorWindow::ReturnToRefusedBox);
        return;
    }
    // A BPM box and the end position box select their whole text when they gain the focus. A
    // click places the cursor after the focus arrives, so the selection waits for it.
    if (box && !std::holds_alternative<PropertyBox>(*box)) {
        QTimer::singleShot(0, static_cast<QLineEdit*>(now), &QLineEdit::selectAll);
    }
}

void EditorWindow::ReturnToRefusedBox() {
    host_.ShowHeldWarnings();
    refusalPending_ = false;
    const std::optional<TextBox> box = session_.focusedBox();
    QLineEdit* widget = box ? BoxWidget(*box) : nullptr;
    if (widget != nullptr && widget->isVisible() && widget->isEnabled()) {
        widget->setFocus(Qt::OtherFocusReason);
        widget->selectAll();
    } else {
        // The box cannot have it back; it shows the value kept, which the move takes in.
        session_.MoveFocus(BoxOf(QApplication::focusWidget()));
    }
    Sync();
}

QLineEdit* EditorWindow::BoxWidget(TextBox box) const {
    if (const BpmBox* bpm = std::get_if<BpmBox>(&box)) {
        return bpm->row >= 0 && bpm->row < GridRows ? bpmBoxes_[bpm->row] : nullptr;
    }
    if (std::holds_alternative<EndBox>(box)) {
        return endBox_;
    }
    return propertyBoxes_[static_cast<int>(std::get<PropertyBox>(box))];
}

std::optional<TextBox> EditorWindow::BoxOf(const QWidget* widget) const {
    for (int r = 0; r < GridRows; ++r) {
        if (widget == bpmBoxes_[r]) {
            return BpmBox{r};
        }
    }
    if (widget == endBox_) {
        return EndBox{};
    }
    for (int index = 0; index < PropertyBoxCount; ++index) {
        if (widget == propertyBoxes_[index]) {
            return static_cast<PropertyBox>(index);
        }
    }
    return std::nullopt;
}

void EditorWindow::ConnectCommandButtons() {
    // A click, the access key, Space or Enter on the focused button: Qt reports each as
    // clicked(), and the session takes the typed text in before it runs the command.
    for (const auto& [command, button] : commandButtons_) {
        connect(button, &QPushButton::clicked, this,
                [this, command = command] { RunCommand(command); });
    }
}

void EditorWindow::ConnectTestPlay() {
    // F5 from any control of the window, a text box being typed in too: what was typed is taken
    // in first, so the play has it, as a click on a command would.
    // Shift+F5 plays in AUTO mode, to watch a section.
    for (const auto& [keys, mode] :
         {std::pair{QKeySequence(Qt::Key_F5), TestPlayMode::Normal},
          std::pair{QKeySequence(Qt::SHIFT | Qt::Key_F5), TestPlayMode::Auto}}) {
        auto* testPlay = new QShortcut(keys, this);
        testPlay->setContext(Qt::WindowShortcut);
        connect(testPlay, &QShortcut::activated, this, [this, mode = mode] {
            session_.TestPlay(mode);
            Sync();
        });
    }
}

void EditorWindow::RunCommand(EditorCommand command) {
    if (refusalPending_) {
        return;
    }
    const AfterCommand after = session_.RunCommand(command);
    if (after == AfterCommand::Close) {
        close();
        return;
    }
    Sync();
}

void EditorWindow::ConnectHistoryAndRecovery() {
    // Window-wide, so they work from every control; a text box takes Ctrl+Z for its own typing
    // first.
    const auto undo = [this] {
        session_.Undo();
        Sync();
    };
    const auto redo = [this] {
        session_.Redo();
        Sync();
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this), &QShortcut::activated, this,
            undo);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), this), &QShortcut::activated, this,
            redo);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this),
            &QShortcut::activated, this, redo);
    // The session decides when its recovery copy is due; Sync, which follows every event the
    // session is given, and the timer hand it the time.
    recoveryClock_.start();
    recoveryTimer_.setSingleShot(true);
    connect(&recoveryTimer_, &QTimer::timeout, this, [this] { FollowRecoveryCopy(); });
}

void EditorWindow::FollowRecoveryCopy() {
    const std::optional<std::int64_t> wait = session_.FollowRecoveryCopy(recoveryClock_.elapsed());
    if (wait) {
        recoveryTimer_.start(static_cast<int>(*wait));
    } else {
        recoveryTimer_.stop();
    }
}

void EditorWindow::ClickCell(int k) {
    // The grid takes the focus first, so a box being typed in takes its text in before the
    // cell changes, as on every focus change.
    gridKeys_->setFocus(Qt::MouseFocusReason);
    if (refusalPending_) {
        return;
    }
    session_.ClickCell(k);
    Sync();
}

bool EditorWindow::GridKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (SelectionKey(key, modifiers)) {
        Sync();
        return true;
    }
    if (modifiers != Qt::NoModifier) {
        return false;
    }
    switch (key.key()) {
        case Qt::Key_Up:
            session_.MoveCursor(CursorMove::Up);
            break;
        case Qt::Key_Down:
            session_.MoveCursor(CursorMove::Down);
            break;
        case Qt::Key_Left:
            session_.MoveCursor(CursorMove::Left);
            break;
        case Qt::Key_Right:
            session_.MoveCursor(CursorMove::Right);
            break;
        case Qt::Key_PageUp:
            session_.MoveCursor(CursorMove::PageUp);
            break;
        case Qt::Key_PageDown:
            session_.MoveCursor(CursorMove::PageDown);
            break;
        case Qt::Key_Home:
            session_.MoveCursor(CursorMove::Home);
            break;
        case Qt::Key_End:
            session_.MoveCursor(CursorMove::End);
            break;
        case Qt::Key_Space:
            session_.ToggleCursorNote();
            break;
        case Qt::Key_Delete:
            session_.ClearCursorRow();
            break;
        case Qt::Key_T:
            if (key.isAutoRepeat()) {
                return true;
            }
            session_.TapBpm(recoveryClock_.elapsed());
            break;
        default: {
            const auto note = std::find(std::begin(NoteKeys), std::end(NoteKeys), key.key());
            if (note == std::end(NoteKeys)) {
                return false;
            }
            session_.PutNote(static_cast<int>(note - std::begin(NoteKeys)));
            break;
        }
    }
    Sync();
    return true;
}

bool EditorWindow::SelectionKey(const QKeyEvent& key, Qt::KeyboardModifiers modifiers) {
    static constexpr std::pair<Qt::Key, CursorMove> MoveKeys[] = {
        {Qt::Key_Up, CursorMove::Up},         {Qt::Key_Down, CursorMove::Down},
        {Qt::Key_Left, CursorMove::Left},     {Qt::Key_Right, CursorMove::Right},
        {Qt::Key_PageUp, CursorMove::PageUp}, {Qt::Key_PageDown, CursorMove::PageDown},
        {Qt::Key_Home, CursorMove::Home},     {Qt::Key_End, CursorMove::End},
    };
    const int pressed = key.key();
    if (modifiers == Qt::ShiftModifier) {
        for (const auto& [qtKey, move] : MoveKeys) {
            if (pressed == qtKey) {
                session_.ExtendSelection(move);
                return true;
            }
        }
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (pressed == Qt::Key_V) {
            // Only a text the rows could be is converted: a huge one is refused as too long.
            const QString text =
                clipboard->text().left(static_cast<qsizetype>(MaxRowClipTextBytes) + 1);
            session_.PasteRows(text.toStdString(), modifiers == Qt::ControlModifier
                                                       ? PasteMode::Overwrite
                                                       : PasteMode::Merge);
            return true;
        }
    }
    if (modifiers == Qt::ControlModifier) {
        switch (pressed) {
            case Qt::Key_A:
                session_.SelectAll();
                return true;
            case Qt::Key_C:
                clipboard->setText(QString::fromStdString(session_.CopyRows()));
                return true;
            case Qt::Key_X:
                clipboard->setText(QString::fromStdString(session_.CutRows()));
                return true;
            case Qt::Key_Left:
            case Qt::Key_Right:
                session_.ShiftLanes(pressed == Qt::Key_Left ? LaneShift::Left : LaneShift::Right);
                return true;
            default:
                return false;
        }
    }
    if (modifiers == Qt::AltModifier && (pressed == Qt::Key_Up || pressed == Qt::Key_Down)) {
        session_.MoveRows(pressed == Qt::Key_Up ? RowMove::Up : RowMove::Down);
        return true;
    }
    if (modifiers == Qt::NoModifier && pressed == Qt::Key_Escape) {
        session_.ClearSelection();
        return true;
    }
    if (modifiers == Qt::NoModifier && pressed == Qt::Key_M) {
        session_.MirrorRows();
        return true;
    }
    return false;
}

bool EditorWindow::IsRowControl(const QObject* watched) const {
    return std::find(rowButtons_.begin(), rowButtons_.end(), watched) != rowButtons_.end() ||
           std::find(noteCells_.begin(), noteCells_.end(), watched) != noteCells_.end();
}

int EditorWindow::GridRowAt(QPoint point) const {
    const int top = rowButtons_[0]->geometry().top();
    const int pitch = rowButtons_[1]->geometry().top() - top;
    const int offset = point.y() - top;
    // Whole rows below the top, rounded down also above it.
    return offset >= 0 ? offset / pitch : -((pitch - 1 - offset) / pitch);
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
         type != QEvent::MouseButtonRelease) ||
        !IsRowControl(watched)) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    const QPoint point = static_cast<QWidget*>(watched)->mapTo(this, mouse->position().toPoint());
    const int position = session_.topPosition() + GridRowAt(point);
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() == Qt::LeftButton) {
            dragFrom_ = position;
            dragging_ = false;
        }
        return false;
    }
    if (type == QEvent::MouseMove) {
        if (!dragFrom_ || !(mouse->buttons() & Qt::LeftButton) || refusalPending_) {
            return false;
        }
        if (!dragging_ && position == *dragFrom_) {
            return false;  // still on the row pressed: a click so far
        }
        if (!dragging_) {
            dragging_ = true;
            // A row button pressed is let go without a click.
            if (auto* button = qobject_cast<QRadioButton*>(watched)) {
                button->setDown(false);
            }
            // The grid takes the keys, so that what is typed next acts on the selection.
            gridKeys_->setFocus(Qt::MouseFocusReason);
        }
        session_.SelectRows(*dragFrom_, position);
        Sync();
        return true;
    }
    // The release ends the press; after a drag it is no click of the cell or button.
    const bool wasDrag = dragging_;
    if (mouse->button() == Qt::LeftButton) {
        dragFrom_.reset();
        dragging_ = false;
    }
    return wasDrag;
}

bool EditorWindow::LevelKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (modifiers != Qt::NoModifier) {
        return false;
    }
    static constexpr std::pair<Qt::Key, CursorMove> LevelKeys[] = {
        {Qt::Key_Left, CursorMove::Left},     {Qt::Key_Right, CursorMove::Right},
        {Qt::Key_Up, CursorMove::Up},         {Qt::Key_Down, CursorMove::Down},
        {Qt::Key_PageUp, CursorMove::PageUp}, {Qt::Key_PageDown, CursorMove::PageDown},
        {Qt::Key_Home, CursorMove::Home},     {Qt::Key_End, CursorMove::End},
    };
    for (const auto& [qtKey, move] : LevelKeys) {
        if (key.key() == qtKey) {
            session_.MoveLevel(move);
            Sync();
            return true;
        }
    }
    return false;
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    if (!session_.CloseWindow()) {
        event->ignore();
        Sync();
        return;
    }
    QWidget::closeEvent(event);
}

void EditorWindow::wheelEvent(QWheelEvent* event) {
    // The grid is everything left of its scroll bar and down to its foot: headings, row buttons,
    // note cells and BPM boxes, none of which takes the wheel itself.
    const QRect grid(0, 0, gridScrollBar_->geometry().left(),
                     gridScrollBar_->geometry().bottom() + 1);
    if (!grid.contains(event->position().toPoint())) {
        QWidget::wheelEvent(event);
        return;
    }
    // Handed to the scroll bar as it is, so that a notch moves the grid as far as over the bar
    // (the desktop's lines per notch) and reaches the session through the same Change.
    QWheelEvent forwarded(gridScrollBar_->mapFrom(this, event->position()), event->globalPosition(),
                          event->pixelDelta(), event->angleDelta(), event->buttons(),
                          event->modifiers(), event->phase(), event->inverted(), event->source(),
                          event->pointingDevice());
    QCoreApplication::sendEvent(gridScrollBar_, &forwarded);
    event->setAccepted(forwarded.isAccepted());
}

void EditorWindow::Sync() {
    FollowRecoveryCopy();
    const WindowView& view = session_.view();
    setWindowTitle(QString::fromStdString(view.caption));
    const CursorLook cursorLook =
        gridKeys_->hasFocus() ? CursorLook::Focused : CursorLook::Unfocused;
    for (int r = 0; r < GridRows; ++r) {
        const GridRowView& row = view.rows[r];
        // A hidden box may hold the focus; its loss of focus is harmless, as the session ignores
        // commits of rows beyond the last position.
        rowButtons_[r]->setVisible(row.visible);
        bpmBoxes_[r]->setVisible(row.visible);
        for (int lane = 0; lane < stage::LaneCount; ++lane) {
            NoteCell* cell = noteCells_[r * stage::LaneCount + lane];
            cell->setVisible(row.visible);
            SetText(cell, row.cells[lane]);
            cell->ShowCursor(row.visible && row.cursorLane == lane ? cursorLook : CursorLook::None);
            cell->ShowSelected(row.visible && row.selected);
        }
        rowButtons_[r]->setText(QString::fromStdString(row.caption));
        MarkRow(rowButtons_[r], row);
        SetText(bpmBoxes_[r], row.bpmText);
    }
    // The chosen row is marked where it is shown, and no row is marked while it is not.
    for (int r = 0; r < GridRows; ++r) {
        const bool chosen = view.checkedRow == r;
        if (rowButtons_[r]->isChecked() != chosen) {
            const QSignalBlocker blocker(rowButtons_[r]);
            // A button of an exclusive set cannot be turned off on its own.
            rowButtons_[r]->setAutoExclusive(false);
            rowButtons_[r]->setChecked(chosen);
            rowButtons_[r]->setAutoExclusive(true);
        }
    }
    {
        const QSignalBlocker blocker(gridScrollBar_);
        gridScrollBar_->setValue(view.scrollValue);
    }
    {
        const QSignalBlocker blocker(levelBar_);
        levelBar_->setValue(view.levelValue);
    }
    for (int index = 0; index < PropertyBoxCount; ++index) {
        SetText(propertyBoxes_[index], view.propertyText[index]);
    }
    SetText(levelLabel_, view.levelText);
    SetText(topTime_, view.topTime);
    SetText(endBox_, view.endText);
    button(EditorCommand::StartGame)->setEnabled(view.launchEnabled);
    // A disabled button still shows its tool tip: why the game cannot be started.
    button(EditorCommand::StartGame)->setToolTip(QString::fromStdString(view.launchReason));
    SyncPlayback();
}

void EditorWindow::BuildMusicPanel() {
    musicPanel_ = new MusicPanel(this, GridRowTop / TwipsPerPixel, GridRowPitch / TwipsPerPixel);
    musicPanel_->setGeometry(FormWidth, 0, MusicPanel::UnfoldedWidth, FormHeight);
    musicPanel_->folded = [this](bool folded) {
        setFixedSize(FormWidth + (folded ? MusicPanel::FoldedWidth : MusicPanel::UnfoldedWidth),
                     FormHeight);
    };
    // The play line across the note lanes, over the cells.
    playLine_ = new QFrame(this);
    playLine_->setFrameShape(QFrame::NoFrame);
    playLine_->setAutoFillBackground(true);
    QPalette palette = playLine_->palette();
    palette.setColor(QPalette::Window, QColor(220, 0, 0));
    playLine_->setPalette(palette);
    playLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
    playLine_->hide();
}

void EditorWindow::ConnectPlayback() {
    // F6 and Shift+F6 from any control of the window; Escape stops only while the music plays,
    // and otherwise keeps its meaning in the grid and the boxes.
    const auto shortcut = [this](QKeySequence keys, auto action) {
        auto* key = new QShortcut(keys, this);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, [this, action] {
            if (!refusalPending_) {
                action();
            }
            Sync();
        });
        return key;
    };
    shortcut(QKeySequence(Qt::Key_F6), [this] { session_.TogglePlayback(); });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), [this] { session_.StepPlaybackRate(); });
    stopKey_ = shortcut(QKeySequence(Qt::Key_Escape), [this] { session_.StopPlayback(); });
    stopKey_->setEnabled(false);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_G), [this] { session_.PutNoteAtNextGuide(); });
    playbackTimer_.setInterval(PlayLineStepMs);
    connect(&playbackTimer_, &QTimer::timeout, this, [this] {
        session_.FollowPlayback();
        Sync();
    });

    const auto forward = [this](auto action) {
        return [this, action](auto&&...) {
            action();
            Sync();
        };
    };
    connect(musicPanel_->rate, &QComboBox::activated, this, forward([this] {
                session_.SetPlaybackRate(musicPanel_->rate->currentData().toInt());
            }));
    connect(musicPanel_->cursorFollows, &QCheckBox::toggled, this, forward([this] {
                session_.SetCursorAfterPlayback(musicPanel_->cursorFollows->isChecked()
                                                    ? CursorAfterPlayback::FollowsPlayLine
                                                    : CursorAfterPlayback::Stays);
            }));
    connect(musicPanel_->assistTick, &QCheckBox::toggled, this, forward([this] {
                session_.SetAssistTick(musicPanel_->assistTick->isChecked() ? AssistTick::On
                                                                            : AssistTick::Off);
            }));
    connect(musicPanel_->waveform, &QCheckBox::toggled, this,
            forward([this] { session_.ShowWaveform(musicPanel_->waveform->isChecked()); }));
    waveTimer_.setInterval(WaveformPollMs);
    connect(&waveTimer_, &QTimer::timeout, this, [this] {
        if (waveJob_.valid() &&
            waveJob_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            waveTimer_.stop();
            session_.SetWaveform(waveJobPath_, waveJob_.get());
            Sync();
        }
    });
    connect(musicPanel_->guides, &QComboBox::activated, this, forward([this] {
                const int index = musicPanel_->guides->currentIndex();
                session_.ChooseGuides(GuideChoice{
                    index > 0, index > 1 ? std::optional<int>(index - 2) : std::nullopt});
            }));
    connect(musicPanel_->readBpm, &QPushButton::clicked, this,
            forward([this] { session_.ReadBpmFromMusic(); }));
    connect(musicPanel_->tap, &QPushButton::pressed, this,
            forward([this] { session_.TapBpm(recoveryClock_.elapsed()); }));
}

void EditorWindow::StartWaveformJob() {
    if (waveJob_.valid()) {
        return;
    }
    const std::optional<std::string> path = session_.TakeWaveformJob();
    if (!path) {
        return;
    }
    waveJobPath_ = *path;
    waveJob_ =
        std::async(std::launch::async, [this, path = *path]() -> std::shared_ptr<const Waveform> {
            auto outline = sound_.ReadMp3Outline(path, MaxWaveformMs);
            if (!outline) {
                return nullptr;
            }
            return std::make_shared<const Waveform>(std::move(*outline));
        });
    waveTimer_.start();
}

void EditorWindow::SyncPlayback() {
    StartWaveformJob();
    const WindowView& view = session_.view();
    musicPanel_->Show(view, session_.PlaybackRate());
    const bool playing = session_.Playing();
    stopKey_->setEnabled(playing);
    if (playing && !playbackTimer_.isActive()) {
        playbackTimer_.start();
    } else if (!playing) {
        playbackTimer_.stop();
    }
    const auto row = std::find_if(view.rows.begin(), view.rows.end(),
                                  [](const GridRowView& r) { return r.visible && r.playLine; });
    if (row == view.rows.end()) {
        playLine_->hide();
        return;
    }
    const int r = static_cast<int>(row - view.rows.begin());
    // Through the middle of the row's cells, across the five lanes.
    Place(playLine_, 1020, GridRowTop + GridRowPitch * r + 105, 600 * 4 + 495, 45);
    playLine_->raise();
    playLine_->show();
}

}  // namespace qxe
