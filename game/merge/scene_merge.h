#pragma once
// The merge event's screen: a full-screen layer on the main map holding the board, the chests, the item
// panel, the storage button, the tip strip, the build, order and book icons and a coin counter. The
// class also keeps the event's clock: windows of 60 days with rests of 15 days from level 23 on, read
// without a cache; asking for the time left opens the next window when one is due.
#include <string>

#include "engine/node.h"

class LayerMergeBoard;
class ItemButtonStorage;
class NodeMergeItemPanel;
class NodeMergeChest;
namespace engine {
class Widget;
class Timeline;
}  // namespace engine

class SceneMerge : public engine::Layer {
public:
    static constexpr const char* kEndTimeKey = "merge_endtime";
    static constexpr const char* kShowTimeKey = "merge_showtime";
    static constexpr const char* kGuideKey = "merge_guide";
    static constexpr const char* kNodeName = "SceneMerge";
    static constexpr int kMinimumLevel = 23;
    static constexpr int kWindowSeconds = 5184000;
    static constexpr int kRestSeconds = 1296000;
    static constexpr int kChainStep = 15;

    // Seconds left in the current window, or -1 below level 23 and during a rest. With no window yet,
    // after a rest, or with a stored end more than one window ahead, it stores a new end, resets the
    // merge progress and answers a whole window; while a scene is open it opens none and answers -1.
    static int secondsLeft();
    static bool shouldAutoShow();
    // Clears the merge progress for a new window: board, build track, orders, book, storage, chests.
    static void resetProgress();
    // The scene open on parent, or a new one added there under "SceneMerge" (null when it cannot be made).
    static SceneMerge* openOn(engine::Node* parent);
    // The open scene, or null.
    static inline SceneMerge* instance = nullptr;

    static SceneMerge* create() { return engine::makeObject<SceneMerge>(); }
    ~SceneMerge() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "SceneMerge"; }

    void onButton(engine::Widget* sender, int type);

    LayerMergeBoard* board() const { return board_; }
    ItemButtonStorage* storageButton() const { return storageButton_; }
    NodeMergeItemPanel* itemPanel() const { return itemPanel_; }
    engine::Node* coinCounter() const { return coinCounter_; }
    engine::Node* root() const { return root_; }
    // For the scripted player.
    engine::Widget* closeButton() const { return closeButton_; }
    engine::Widget* helpButton() const { return helpButton_; }
    engine::Widget* shopButton() const { return shopButton_; }
    NodeMergeChest* chest(int kind) const;
    bool isClosing() const { return closing_; }
    // The help page on the scene, unless one is open.
    void openHelp();

private:
    engine::Node* root_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    LayerMergeBoard* board_ = nullptr;
    ItemButtonStorage* storageButton_ = nullptr;
    NodeMergeItemPanel* itemPanel_ = nullptr;
    engine::Node* itemPanelNode_ = nullptr;
    engine::Node* coinCounter_ = nullptr;
    NodeMergeChest* chests_[3] = {nullptr, nullptr, nullptr};
    engine::Widget* closeButton_ = nullptr;
    engine::Widget* helpButton_ = nullptr;
    engine::Widget* shopButton_ = nullptr;
    bool closing_ = false;
    // The map's room takes no drags while the board lies over it.
    bool holdingRoom_ = false;
};
