#pragma once
// The island build view: once the villas are done, the main map shows an island behind its layout, whose
// items the player buys with the villa stars and shows in one of three styles. The build record (the
// current island, each item's value, the two guide flags) and its rules are class statics here
// (scene_build_island.cpp); the view itself is in scene_build_island_view.cpp.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

namespace engine {
class SkeletonAnimation;
}
class NodeVillaStars;

class SceneBuildIsland : public engine::Layer {
public:
    static constexpr const char* kConfigKey = "build_config";
    // Slots of the build record: the current island, the build-edit guide, the items of the two
    // islands from slot 2 and slot 21, the build-button guide.
    static constexpr int kConfigSlots = 37;
    static constexpr int kIslandSlot = 0;
    static constexpr int kUnboxGuideSlot = 1;
    static constexpr int kFirstIslandItemSlot = 2;
    static constexpr int kSecondIslandItemSlot = 21;
    static constexpr int kButtonGuideSlot = 36;
    static constexpr int kIslandCount = 2;
    static constexpr int itemCouns[kIslandCount] = {19, 15};
    // Stars an item costs on each island.
    static constexpr int kItemStars[kIslandCount] = {3, 6};
    static constexpr std::array<int, 19> buildItemNeedStars{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    static constexpr std::array<int, 15> buildItemNeedStars2{6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};
    // The order in which the build-select popup offers each island's items.
    static const std::vector<int>& buildOrder(int island);
    static constexpr int kStyles = 3;
    // An item's value: 0 not built, 1..3 built in style value - 1.
    static constexpr int kMaxItemValue = 3;
    // The name ids of the view's layout, panels and buttons.
    static constexpr const char* kLayoutFile = "to/care_unless.csb";
    static constexpr const char* kSelectName = "LayerBuildSelect";
    static constexpr const char* kRewardName = "LayerBuildReward";

    // The build record, loaded on first use and written back whole after every change.
    static inline std::vector<int32_t> configs;

    static void loadConfig();
    static void saveConfig();
    // The current island, 0 or 1 (a damaged slot reads as 0).
    static int currentIsland();
    // Unbuilt items of the current island that the villa stars pay for, one after another.
    static int canBuildItem();
    static int getIslandFinishedCount(int island);
    static bool isButtonGuideDone();
    static void setButtonGuideDone();
    static bool isUnboxGuideDone();
    static void setUnboxGuideDone();
    // The build button's guide is due: not shown yet and more than one build can be paid for now.
    static bool shouldShowButtonGuide();
    static void resetStatics() { configs.clear(); }
    // The style picture of an item ("to/french/..."), or "" for any other island, item or style.
    static std::string getHallFrameName(int island, int item, int style);
    static void setCurrentSystemIndex(int island);
    static bool isItemBuilt(int island, int item);
    // The item's value read within 0..3; 0 for an unknown island or item.
    static int itemValue(int island, int item);
    // Stores the value (0..3) and saves the record.
    static void setItemValue(int island, int item, int value);
    // The stars the item costs on its island; 0 for an unknown one.
    static int itemCost(int island, int item);
    // Up to three unbuilt items of the current island in its offer order; while item 3 of the first
    // island is not built, only the first of them (item 3 itself on the first island).
    static std::vector<int> offeredItems();
    // The build mode has no time window.
    static int secondsLeft() { return -1; }
    static void resetProgress() {}

    static SceneBuildIsland* create() { return engine::makeObject<SceneBuildIsland>(); }
    bool init() override;
    const char* typeName() const override { return "SceneBuildIsland"; }
    // The build panels slide in (and the build-edit guide shows once).
    void showBank();
    // The map hides the view's panels when it comes back from the build mode.
    void hidePanels();
    void showFixStyle();
    void refresh();
    void onButton(engine::Widget* widget, engine::TouchEventType type);
    // The build-select popup's purchase step: the item it paid for (stored as built, value 1, in the
    // payment's frame) is handed over for its style: selected, style 0, the style panel in. Confirm
    // acts once for each item handed over.
    void takeBoughtItem(int item);

    // --- what the popups, tests and the scripted player look at
    int island() const { return island_; }
    int selectedItem() const { return selectedItem_; }
    int chosenStyle() const { return chosenStyle_; }
    // An item handed over and not yet confirmed.
    bool awaitsConfirm() const { return handedOver_; }
    // The build panels are in (from showBank until they go out again).
    bool isBankShown() const { return bankShown_; }
    // The island-complete sequence runs (from the confirm of the last item until the reward popup).
    bool isCompleting() const { return completing_; }
    engine::Button* backButton() const { return backButton_; }
    engine::Button* buildButton() const { return buildButton_; }
    engine::Button* confirmButton(int i) const { return i >= 0 && i < 2 ? confirmButtons_[i] : nullptr; }
    engine::Button* styleButton(int i) const { return i >= 0 && i < kStyles ? styleButtons_[i] : nullptr; }
    engine::Node* panelA() const { return panelA_; }
    engine::Node* panelB() const { return panelB_; }
    engine::Node* stylePanel() const { return stylePanel_; }
    engine::Node* itemContainer() const { return itemContainer_; }
    engine::SkeletonAnimation* itemNode(int item) const;
    // The item container's "stars" and "smoke" skeletons, or null.
    engine::SkeletonAnimation* starsNode() const;
    engine::SkeletonAnimation* smokeNode() const;
    engine::Node* styleHighlight(int i) const { return i >= 0 && i < kStyles ? styleHighlights_[i] : nullptr; }
    engine::ImageView* stylePicture(int i) const { return i >= 0 && i < kStyles ? stylePictures_[i] : nullptr; }
    engine::Node* badge() const { return badge_; }
    engine::Text* badgeLabel() const { return badgeLabel_; }
    engine::Timeline* panelATimeline() const { return panelATimeline_.get(); }
    engine::Timeline* panelBTimeline() const { return panelBTimeline_.get(); }
    engine::Timeline* styleTimeline() const { return styleTimeline_.get(); }
    NodeVillaStars* starCounter() const { return stars_; }

private:
    static int32_t& slot(int index);
    static int itemSlot(int island, int item);
    // The "stars" skeleton of the selected item, playing the chosen style's animation.
    void showStars();
    void confirmStyle();
    // After the build animation of a confirmed style: the stars again, and the build panels back.
    void finishStyle();
    void runIslandComplete(float wait);
    void openReward();

    int island_ = 0;
    int selectedItem_ = -1;
    int chosenStyle_ = 0;
    bool handedOver_ = false;
    bool completing_ = false;
    bool bankShown_ = false;
    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Node* panelA_ = nullptr;
    engine::Node* panelB_ = nullptr;
    engine::Node* stylePanel_ = nullptr;
    engine::Ref<engine::Timeline> panelATimeline_, panelBTimeline_, styleTimeline_;
    engine::Node* itemContainer_ = nullptr;
    std::vector<engine::SkeletonAnimation*> itemNodes_;
    engine::Button* backButton_ = nullptr;
    engine::Button* buildButton_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeLabel_ = nullptr;
    std::array<engine::Button*, 2> confirmButtons_{};
    std::array<engine::Button*, kStyles> styleButtons_{};
    std::array<engine::Node*, kStyles> styleHighlights_{};
    std::array<engine::ImageView*, kStyles> stylePictures_{};
    NodeVillaStars* stars_ = nullptr;
};
