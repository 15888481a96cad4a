#pragma once
// The merge event's build track: five builds, each a picture of parts paid with board items. The rules
// live as statics; the screen shows one build's page, its progress and the ready items, and places a
// part when its ready item is tapped. The overview carousel and the help popup belong to it.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class LayerMergeBuild : public engine::Layer {
public:
    static constexpr int kBuildCount = 5;
    static constexpr int kSlots = 29;
    static constexpr const char* kIndexKey = "merge_build_index";
    static constexpr const char* kFinishedKeyPrefix = "merge_build_finished";
    static constexpr const char* kAllKey = "merge_build_all";
    static constexpr const char* kItemFinishNotification = "merge_build_item_finish";

    static const std::array<int, kBuildCount> counts;
    static const std::array<int, kBuildCount> rewardCoins;
    static const std::array<std::array<std::pair<int, int>, kSlots>, kBuildCount> buildItems;

    // The flags of the build last loaded (loadedBuild).
    static inline std::vector<bool> finished;
    static inline int loadedBuild = -1;
    static inline int selectIndex = 0;

    static int currentBuild();
    static int currentBuildSize();
    static int selectedBuild();
    static void setSelectedBuild(int b);
    static void loadFinished(int b);
    static void saveFinished();
    static int finishedCount(int b);
    static int currentFinishedCount();
    static bool isPartFinished(int b, int part);
    static int unlockedChainCount();
    static bool isOpenBuildItem(int type, int level);
    static bool hasReadyItems();
    static void resetProgress();
    // Forgets the held flags and the shown build (a fresh start of the game's statics).
    static void resetStatics();
    // Places part j of the current build: takes its item from the board or the storage and sets its flag.
    static bool placePart(int part);
    // After a build's reward is claimed: the next build becomes current (true), or past the last one
    // the track is marked done.
    static bool advanceAfterReward();

    // --- the screen
    static constexpr int kReadyAll = 10;
    static LayerMergeBuild* create() { return engine::makeObject<LayerMergeBuild>(); }
    // The screen on parent under its name, or a new one there showing build b.
    static LayerMergeBuild* openOn(engine::Node* parent, int b);
    // The build screen open on parent, or null.
    static LayerMergeBuild* shownOn(engine::Node* parent);
    bool init() override;
    ~LayerMergeBuild() override;
    const char* typeName() const override { return "LayerMergeBuild"; }

    void showBuild(int b, bool refreshReady);
    void refresh();
    void tagParts();
    void showReadyItems();
    engine::Node* makeReadyItem(int type, int level);
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    void onTick(float dt);

    // The x of ready item i of count.
    static float readyItemX(int i, int count);

    engine::Node* page(int b) const { return b >= 0 && b < kBuildCount ? pages_[static_cast<std::size_t>(b)] : nullptr; }
    // The part node of slot j on the shown page, or null.
    engine::Node* partNode(int j) const;
    engine::Node* readyList() const { return readyList_; }
    engine::Widget* button(int tag) const;
    engine::Text* rewardLabel() const { return rewardLabel_; }
    engine::Text* progressLabel() const { return progressLabel_; }
    engine::Text* timerLabel() const { return timerLabel_; }
    engine::Node* inProgressNode() const { return inProgress_; }
    engine::Node* completeNode() const { return complete_; }
    engine::Node* hintNode(int i) const { return hints_[static_cast<std::size_t>(i & 1)]; }
    bool isClosing() const { return closing_; }

private:
    void close(const char* cue);
    void placeReady(engine::Widget* button);
    void moveReadyNodes();
    void checkReward();

    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    std::array<engine::Node*, kBuildCount> pages_{};
    // The shown page's children, held while shown.
    std::vector<engine::Ref<engine::Node>> heldParts_;
    engine::Node* readyList_ = nullptr;
    engine::Text* rewardLabel_ = nullptr;
    engine::Text* progressLabel_ = nullptr;
    engine::Text* timerLabel_ = nullptr;
    engine::Node* inProgress_ = nullptr;
    engine::Node* complete_ = nullptr;
    std::array<engine::Node*, 2> hints_{};
    std::array<engine::Widget*, 6> buttons_{};
    bool closing_ = false;
};

// The carousel of the five builds; a tap on one shows it on the build screen.
class LayerMergeOverView : public EventPopup {
public:
    static constexpr const char* kNodeName = "LayerMergeOverView";
    static constexpr float kEntryWidth = 574.43f;
    static LayerMergeOverView* create() { return engine::makeObject<LayerMergeOverView>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMergeOverView"; }
    void onScroll();
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    engine::ScrollView* scrollView() const { return scroll_; }
    engine::Node* entry(int i) const { return entries_[static_cast<std::size_t>(i)]; }
    engine::Widget* entryButton(int i) const { return entryButtons_[static_cast<std::size_t>(i)]; }
    engine::Widget* closeButton() const { return closeButton_; }
    // The scale of entry i with the content scrolled to x.
    static float entryScale(int i, float contentX);

private:
    engine::ScrollView* scroll_ = nullptr;
    std::array<engine::Node*, LayerMergeBuild::kBuildCount> entries_{};
    std::array<engine::Widget*, LayerMergeBuild::kBuildCount> entryButtons_{};
    engine::Widget* closeButton_ = nullptr;
};

class LayerMergeBuildHelp : public EventPopup {
public:
    static constexpr const char* kNodeName = "LayerMergeBuildHelp";
    static LayerMergeBuildHelp* create() { return engine::makeObject<LayerMergeBuildHelp>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMergeBuildHelp"; }
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    engine::Widget* closeButton() const { return closeButton_; }

private:
    engine::Widget* closeButton_ = nullptr;
};
