#pragma once
// The dice board's help page, opened by the board's help button: three lines of how the board plays
// under a title (a picture for the first language, a text for the others). A tap of its close button
// takes it away.
#include <array>
#include <cstdint>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/dice_events/dice_board_popup.h"

class DiceBoardHelpLayer : public DiceBoardPopup {
public:
    // The board looks for its page under this name.
    static constexpr int kNodeNameId = 2182;
    static constexpr int kLayoutId = 2262;
    static constexpr int kPanelId = 3;
    static constexpr uint8_t kBackdropAlpha = 250;
    static constexpr int kOpenTo = 125;
    static constexpr int kHelpCloseFrom = 155;
    static constexpr int kHelpCloseTo = 175;
    static constexpr float kHelpCloseSeconds = 0.3333f;
    static constexpr int kLineCount = 3;
    static constexpr int kLineTextIds[kLineCount] = {314, 315, 316};
    // The title of the other languages; the jigsaw's help page shares it.
    static constexpr const char* kTitleTable = "exciting_flower_sale.csv";
    static constexpr int kTitleRow = 14;

    static DiceBoardHelpLayer* create() { return engine::makeObject<DiceBoardHelpLayer>(); }
    // Adds the page to the board under its name unless one is there; the page there, or null.
    static DiceBoardHelpLayer* open(engine::Node* board, int z);

    bool init() override;
    const char* typeName() const override { return "DiceBoardHelpLayer"; }
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* closeButton() const { return close_; }
    engine::Node* titlePicture() const { return picture_; }
    engine::Text* titleText() const { return titleText_; }
    engine::Text* line(int i) const { return i >= 0 && i < kLineCount ? lines_[static_cast<std::size_t>(i)] : nullptr; }

private:
    engine::Button* close_ = nullptr;
    engine::Node* picture_ = nullptr;
    engine::Text* titleText_ = nullptr;
    std::array<engine::Text*, kLineCount> lines_{};
};
