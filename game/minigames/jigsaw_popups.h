#pragma once
// The popups over the jigsaw board: a roll's reward, the coins given instead of a piece once the
// picture is complete, and the rules page. They sit on the board's parent (the map) while the board
// shows its flat die, and post nothing for the map's chain: the board goes on with it when it closes.
// What a roll pays was claimed by its press; the reward and the convert only show it and fly it.
#include <cstdint>
#include <functional>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"
#include "game/minigames/jigsaw_screens.h"
#include "game/services/reward_journal.h"

// What the jigsaw's popups share: the layout's panel (name id 3) straight under its root, raised by 80
// on a tall screen and dimmed, its timeline playing 0..openTo once.
class JigsawPopup : public EventPopup {
public:
    static constexpr int kPanelId = 3;
    static constexpr int kTitleImageId = 8;
    static constexpr int kTitleId = 221;
    static constexpr float kTallLift = 80.0f;
    static constexpr const char* kTextTable = "exciting_flower_sale.csv";
    // A new piece: shown by its icon only, the piece itself is the board's.
    static constexpr GameItem kPieceItem = static_cast<GameItem>(38);

    // Opening or closing: a press now may not act (the scripted player waits).
    bool isAnimating() const { return closing_ || (timeline_ && timeline_->isPlaying()); }

protected:
    bool openJigsawLayout(int layoutId, int openTo, uint8_t alpha, const char* cue, const char* what);
    // The text child of the name id under holder set to the table's row (lines > 0: styled so).
    static engine::Text* setRowText(engine::Node* holder, int nameId, int row, int lines = 0);
    // The title picture (for the first language) or the title text (for the others).
    void showTitleForLanguage(engine::Node* holder);
    // Plays from..to once, and seconds later runs step and goes. Once only.
    void closeThen(int from, int to, std::function<void()> step);
};

// A roll's reward: 2000 coins, one booster or a new piece. Its close flies the coins or the booster
// that the press claimed, or has the board bring in the new piece; after the last die it opens the
// shop.
class LayerJigsawReward : public JigsawPopup {
public:
    static constexpr int kLayoutId = 2009;
    static constexpr int kOpenTo = 35;
    static constexpr int kButtonId = 7;
    static constexpr int kHolderId = 130;
    static constexpr int kTextId = 232;
    static constexpr int kTitleRow = 9;
    static constexpr int kTextRow = 11;
    static constexpr int kButtonRow = 10;
    static constexpr float kFlightScale = 0.6f;

    static LayerJigsawReward* create() { return engine::makeObject<LayerJigsawReward>(); }
    bool init() override;
    const char* typeName() const override { return "LayerJigsawReward"; }
    // What it shows comes from the board beside it, so it is read once the popup is on its parent.
    void onEnter() override;

    engine::Button* button() const { return button_; }
    // What it shows.
    GameItem item() const { return item_; }
    int amount() const { return amount_; }
    engine::Node* itemNode() const { return itemNode_; }

private:
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    void finishClose();

    engine::Button* button_ = nullptr;
    engine::Node* itemNode_ = nullptr;
    GameItem item_ = kItemCoins;
    int amount_ = 0;
    bool shown_ = false;
    engine::Ref<PendingRewardNode> claim_;
};

// Shown once per window in place of the reward when a piece comes up on a complete picture: its close
// flies the 2000 coins the press claimed from the middle of the screen.
class LayerJigsawConvert : public JigsawPopup {
public:
    static constexpr int kLayoutId = 2022;
    static constexpr int kOpenTo = 20;
    static constexpr int kButtonId = 5;
    static constexpr int kTextId = 232;
    static constexpr int kTitleRow = 6;
    static constexpr int kTextRow = 20;
    static constexpr int kTextLines = 2;
    static constexpr int kButtonRow = 10;
    static constexpr int kCoins = 2000;

    static LayerJigsawConvert* create() { return engine::makeObject<LayerJigsawConvert>(); }
    bool init() override;
    const char* typeName() const override { return "LayerJigsawConvert"; }
    void onEnter() override;

    engine::Button* button() const { return button_; }

private:
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    void finishClose();

    engine::Button* button_ = nullptr;
    bool shown_ = false;
    engine::Ref<PendingRewardNode> claim_;
};

// The rules page, from the board's help button.
class LayerJigsawHelp : public JigsawPopup {
public:
    static constexpr int kLayoutId = 1987;
    static constexpr int kOpenTo = 108;
    static constexpr int kCloseFrom = 120;
    static constexpr int kCloseTo = 140;
    static constexpr int kButtonId = 5;
    // The three lines: name ids 431..433, rows 15..17.
    static constexpr int kFirstLineId = 431;
    static constexpr int kFirstLineRow = 15;
    static constexpr int kLineCount = 3;
    static constexpr int kTitleRow = 14;

    static LayerJigsawHelp* create() { return engine::makeObject<LayerJigsawHelp>(); }
    bool init() override;
    const char* typeName() const override { return "LayerJigsawHelp"; }

    engine::Button* button() const { return button_; }

private:
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    void finishClose();

    engine::Button* button_ = nullptr;
};
