#pragma once
// The gift box of the dice board's cell 12: four closed boxes, each holding a random item; the player
// opens up to three and collects what they hold. An opened box's item is claimed in the reward journal
// at its press, so a kill before the collect loses nothing; closed boxes give nothing.
#include <array>

#include "engine/node.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/dice_events/dice_board_popup.h"

class DiceBoardGiftBox : public DiceBoardPopup {
public:
    static constexpr const char* kNodeName = "DiceBoardGiftBox";
    static constexpr int kLayoutId = 2244;
    static constexpr int kBoxLayoutIds[] = {2251, 2253, 2255, 2257};
    static constexpr uint8_t kBackdropAlpha = 200;
    static constexpr int kOpenTo = 35;
    static constexpr int kZOrder = 1;
    static constexpr int kBoxCount = 4;
    static constexpr int kMostOpened = 3;
    static constexpr int kCollectTag = 5;
    static constexpr int kItemKinds = 11;
    // Items 7..10 are minutes of an unlimited booster: 10..15 of them.
    static constexpr int kFirstTimedItem = 7;
    static constexpr int kLeastMinutes = 10;
    static constexpr int kMinuteSpread = 6;

    struct Box {
        DiceBoardPrize prize;
        bool opened = false;
        engine::Node* slot = nullptr;
        engine::Node* node = nullptr;
        engine::Button* button = nullptr;
        engine::Ref<engine::Timeline> timeline;
    };

    // An item 0..10 and its count: 10..15 minutes for items 7..10, else 1.
    static DiceBoardPrize drawPrize();

    static DiceBoardGiftBox* create() { return engine::makeObject<DiceBoardGiftBox>(); }
    // Adds the gift box to the board at z 1 under its name unless one is there; the one there, or null.
    static DiceBoardGiftBox* open(engine::Node* board);

    bool init() override;
    const char* typeName() const override { return "DiceBoardGiftBox"; }
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    const Box& box(int i) const { return boxes_[static_cast<std::size_t>(i)]; }
    int openedCount() const { return opened_; }
    engine::Button* collectButton() const { return collect_; }
    engine::Text* progressLabel() const { return progress_; }

private:
    void openBox(int i);
    void collect();
    void writeProgress();

    std::array<Box, kBoxCount> boxes_{};
    int opened_ = 0;
    engine::Text* title_ = nullptr;
    engine::Text* progress_ = nullptr;
    engine::Button* collect_ = nullptr;
};
