#pragma once
// The build icon on the merge scene: the current build's thumbnail and progress, a show when an item of
// the build becomes ready, and the way into the build screen. The ready list's rules live here as
// statics. The build reward popup pays a completed build and makes the next one current.
#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class ItemMergeBuildIcon : public engine::Node {
public:
    static constexpr const char* kNodeName = "ItemMergeBuildIcon";
    static inline std::vector<std::pair<int, int>> finishedItems;

    static void addReadyItem(int type, int level);
    static void removeReadyItem(int type, int level);
    static void refreshReadyItems();
    static void resetStatics() { finishedItems.clear(); }

    static ItemMergeBuildIcon* create() { return engine::makeObject<ItemMergeBuildIcon>(); }
    ~ItemMergeBuildIcon() override;
    const char* typeName() const override { return "ItemMergeBuildIcon"; }
    static ItemMergeBuildIcon* attach(engine::Node* iconNode, engine::Node* parent);

    void refresh();
    void onItemReady();
    void onButton(engine::Widget* sender, engine::TouchEventType type);

    engine::Node* iconNode() const { return node_; }
    engine::Widget* button() const { return button_; }
    engine::Text* progressLabel() const { return progressLabel_; }
    engine::Sprite* thumbnail() const { return thumbnail_; }
    engine::Sprite* readyPicture() const { return readyPicture_; }
    engine::Timeline* timeline() const { return timeline_.get(); }

private:
    engine::Node* node_ = nullptr;
    engine::Node* host_ = nullptr;
    engine::Widget* button_ = nullptr;
    engine::Text* progressLabel_ = nullptr;
    engine::Sprite* thumbnail_ = nullptr;
    engine::Sprite* readyPicture_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    bool observing_ = false;
};

class LayerMergeBuildReward : public EventPopup {
public:
    static constexpr int kTicks = 120;
    // The coins of the popup about to open; the build screen sets them first.
    static inline int rewardCoins = 10000;

    static LayerMergeBuildReward* create() { return engine::makeObject<LayerMergeBuildReward>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMergeBuildReward"; }
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    // The figure shown after tick k (0..119) of a count-up to coins.
    static std::string countUpText(int coins, int k);

    engine::TextBMFont* counter() const { return counter_; }
    engine::Widget* claimButton() const { return claimButton_; }

private:
    void tick();

    engine::TextBMFont* counter_ = nullptr;
    engine::Widget* claimButton_ = nullptr;
    int coins_ = 0;
};
