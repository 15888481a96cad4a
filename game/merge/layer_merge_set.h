#pragma once
// The merge collection book: which items were discovered, and the reward paid once for levels 3 and 5
// to 16 of each chain; its button on the merge scene counts the unclaimed rewards.
#include <vector>

#include "engine/node.h"

namespace engine {
class Widget;
class Text;
}  // namespace engine

class LayerMergeSet : public engine::Layer {
public:
    static constexpr int kFlagCount = 272;  // chain * 17 + level
    static constexpr const char* kUnlockKey = "merge_item_unlock";
    static constexpr const char* kClaimKey = "merge_item_claim";
    static constexpr const char* kChangedNotification = "merge_chest_count_change";
    static constexpr const char* kNodeName = "LayerMergeSet";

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
    bool isClosing() const { return closing_; }
    engine::Widget* closeButton() const { return closeButton_; }

private:
    engine::Widget* closeButton_ = nullptr;
    bool closing_ = false;
};

// The reward button of one book cell.
class NodeMergeSetReward : public engine::Node {
public:
    static NodeMergeSetReward* create() { return engine::makeObject<NodeMergeSetReward>(); }
    const char* typeName() const override { return "NodeMergeSetReward"; }
    int chain() const { return chain_; }
    int level() const { return level_; }
    engine::Widget* button() const { return button_; }

protected:
    int chain_ = 0;
    int level_ = 0;
    engine::Widget* button_ = nullptr;
};

// The book's button on the merge scene, with the unclaimed rewards on its badge.
class ItemSetIcon : public engine::Node {
public:
    static ItemSetIcon* create() { return engine::makeObject<ItemSetIcon>(); }
    const char* typeName() const override { return "ItemSetIcon"; }
    static ItemSetIcon* attach(engine::Node* iconNode, engine::Node* scene);
    void refresh();
    engine::Widget* button() const { return button_; }

private:
    engine::Node* node_ = nullptr;
    engine::Node* scene_ = nullptr;
    engine::Widget* button_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeLabel_ = nullptr;
};
