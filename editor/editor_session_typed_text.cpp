// Typed text in EditorSession: what the boxes hold while the author types, and the commit that
// takes it into the document when the focus leaves the box, a command or a scroll comes.
#include "editor/editor_session.h"
#include "editor/number_text.h"

namespace qxe {

namespace {

// A typed text as a message quotes it: its first characters, so that a text pasted by mistake
// does not fill the screen.
std::string Excerpt(const std::string& text) {
    constexpr int MaxCharacters = 20;
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A UTF-8 character starts at every byte that does not continue one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == MaxCharacters) {
            return text.substr(0, i) + "…";
        }
    }
    return text;
}

}  // namespace

TypedText EditorSession::CommitBpmCell(int r) {
    if (r < 0 || r >= GridRows) {
        return TypedText::Taken;
    }
    const int p = topPosition_ + r;
    if (p > LastGridPosition) {
        return TypedText::Taken;
    }
    std::string& text = view_.rows[r].bpmText;
    if (text.empty()) {
        // Passing through an empty box of a row without a change changes nothing.
        if (document_.bpmChange[p] > 0) {
            Edit(StepKind::Edit, [&] { document_.bpmChange[p] = -1; });
        }
        return TypedText::Taken;
    }
    // A number that does not fit the 16-bit BPM is refused like a text that is no number,
    // rather than wrapping into some other BPM. The box shows the value kept.
    const std::optional<double> number = ParseNumber(text);
    const std::optional<std::int16_t> bpm = number ? RoundToInt16(*number) : std::nullopt;
    if (!bpm) {
        const std::string why =
            number ? "は範囲外です。\r\n-32768から32767までの数値を入力してください。"
                   : "は数値ではありません。\r\n数値を入力してください。";
        const std::string message =
            "位置" + PositionText(p) + "のBPM「" + Excerpt(text) + "」" + why;
        text = BpmText(document_.bpmChange[p]);
        ShowWarning(message, AppTitle);
        return TypedText::Refused;
    }
    Edit(StepKind::Edit, [&] { document_.bpmChange[p] = *bpm; });
    return TypedText::Taken;
}

TypedText EditorSession::EnterBpmCell(int r) {
    if (CommitBpmCell(r) == TypedText::Refused) {
        return TypedText::Refused;
    }
    if (r >= 0 && r < GridRows && topPosition_ + r <= LastGridPosition) {
        cursor_.position = topPosition_ + r;
        RefreshGrid(topPosition_);
    }
    return TypedText::Taken;
}

void EditorSession::CommitEndPosition() {
    // The rounded value is what must lie in 0..1999: 1999.4 is taken, 1999.5 (2000) is not.
    std::optional<std::int16_t> end;
    if (const auto number = ParseNumber(view_.endText)) {
        end = RoundToInt16(*number);
    }
    if (end && *end >= 0 && *end <= LastGridPosition) {
        Edit(StepKind::Edit, [&] { document_.endPosition = *end; });
        RefreshGrid(topPosition_);
        return;
    }
    view_.endText = std::to_string(document_.endPosition);
}

void EditorSession::CommitProperty(PropertyBox box) {
    Edit(StepKind::Edit, [&] { HeaderText(document_.header, box) = view_.property(box); });
}

void EditorSession::TypeBpmText(int r, std::string text) {
    if (r >= 0 && r < GridRows) {
        view_.rows[r].bpmText = std::move(text);
    }
}

void EditorSession::TypeEndText(std::string text) {
    view_.endText = std::move(text);
}

void EditorSession::TypePropertyText(PropertyBox box, std::string text) {
    view_.property(box) = std::move(text);
}

TypedText EditorSession::MoveFocus(std::optional<TextBox> to) {
    if (to == focusedBox_) {
        return TypedText::Taken;
    }
    if (TakeInTypedText() == TypedText::Refused) {
        return TypedText::Refused;
    }
    focusedBox_ = to;
    return TypedText::Taken;
}

TypedText EditorSession::FocusGrid() {
    if (MoveFocus(std::nullopt) == TypedText::Refused) {
        return TypedText::Refused;
    }
    chosenPosition_.reset();
    ShowChosenRow(topPosition_);
    return TypedText::Taken;
}

TypedText EditorSession::TakeInTypedText() {
    return focusedBox_ ? CommitBox(*focusedBox_) : TypedText::Taken;
}

TypedText EditorSession::CommitBox(TextBox box) {
    if (const BpmBox* bpm = std::get_if<BpmBox>(&box)) {
        return CommitBpmCell(bpm->row);
    }
    if (std::holds_alternative<EndBox>(box)) {
        CommitEndPosition();
    } else {
        CommitProperty(std::get<PropertyBox>(box));
    }
    return TypedText::Taken;
}

}  // namespace qxe
