#pragma once
// The merge collection book: which items were discovered, and the reward paid once for levels 3 and 5
// to 16 of each chain; its button on the merge scene counts the unclaimed rewards.
#include <vector>

#include "engine/node.h"
#include "game/services/game_item.h"
#include "game/minigames/event_popup.h"

namespace engine {
class Widget;
class Text;
class Timeline;
}  // namespace engine

class NodeMergeSetReward;

class LayerMergeSet : public EventPopup {
public:
    static constexpr int kFlagCount = 272;  // chain * 17 + level
    static constexpr const char* kUnlockKey = "merge_item_unlock";
    static constexpr const char* kClaimKey = "merge_item_claim";
    static constexpr const char* kChangedNotification = "merge_chest_count_change";
    static constexpr const char* kNodeName = "LayerMergeSet";
    // What a level-5 reward shows beside its chest.
    static constexpr GameItem kShownItem = static_cast<GameItem>(32);

    static inline std::vector<bool> unlocks;
    static inline std::vector<bool> claims;

    static bool isUnlocked(int chain, int level);
    static void setUnlocked(int chain, int level, bool on);
    static bool isClaimed(int chain, int level);
    static void setClaimed(int chain, int level, bool on);
    static bool hasReward(int level);
    // The coins a cell's reward pays (0 for level 5, whose reward is an item and a chest).
    static int rewardCoins(int level);
    static int unclaimedCount();
    static void reset();
    static int viewHeight();
    // Forgets the held lists (a fresh start of the game's statics).
    static void resetStatics();

    // The book open on parent, or a new one added there.
    static LayerMergeSet* openOn(engine::Node* parent);
    static LayerMergeSet* create() { return engine::makeObject<LayerMergeSet>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMergeSet"; }
    void refresh();
    void onClose(engine::Widget* sender, engine::TouchEventType type);
    engine::Widget* closeButton() const { return closeButton_; }
    // Row 1..15 of the book (one chain each), and the cell of a chain's level in it.
    engine::Node* row(int chain) const;
    engine::Node* cell(int chain, int level) const;
    // The reward button of a cell, or null (no reward level, or no such cell).
    NodeMergeSetReward* reward(int chain, int level) const;
    engine::Widget* scrollView() const { return scroll_; }

private:
    engine::Widget* closeButton_ = nullptr;
    engine::Widget* scroll_ = nullptr;
    std::vector<engine::Node*> rows_;
};

// The reward button of one book cell.
class NodeMergeSetReward : public engine::Node {
public:
    static constexpr const char* kRewardPopupName = "LayerChestReward1";
    static NodeMergeSetReward* create() { return engine::makeObject<NodeMergeSetReward>(); }
    const char* typeName() const override { return "NodeMergeSetReward"; }
    // Loads its layout and carries the cell's chain and level.
    bool initFor(int chain, int level);
    // Shows the cell's state: locked, open to claim, or claimed.
    void refresh();
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    int chain() const { return chain_; }
    int level() const { return level_; }
    engine::Widget* button() const { return button_; }
    engine::Node* greyIcon() const { return grey_; }
    engine::Timeline* timeline() const { return timeline_.get(); }

protected:
    int chain_ = 0;
    int level_ = 0;
    engine::Widget* button_ = nullptr;

private:
    engine::Node* grey_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    bool claimed_ = false;
};

// The book's button on the merge scene, with the unclaimed rewards on its badge.
class ItemSetIcon : public engine::Node {
public:
    static ItemSetIcon* create() { return engine::makeObject<ItemSetIcon>(); }
    const char* typeName() const override { return "ItemSetIcon"; }
    static ItemSetIcon* attach(engine::Node* iconNode, engine::Node* scene);
    ~ItemSetIcon() override;
    void refresh();
    engine::Widget* button() const { return button_; }
    engine::Node* badge() const { return badge_; }
    engine::Text* badgeLabel() const { return badgeLabel_; }

private:
    engine::Node* node_ = nullptr;
    engine::Node* scene_ = nullptr;
    engine::Widget* button_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeLabel_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
};

// The book's shown item in the inventory's table of event items: it changes nothing.
void registerMergeBookItem();
