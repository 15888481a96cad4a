#pragma once
// The island build view, in its smallest form: the view the main map shows behind its layout when the
// villa is not shown, and the build record with the rules the map and its guides ask. The view's
// panels and its bank come with the island build screens.
#include <cstdint>
#include <vector>

#include "engine/node.h"
#include "engine/object.h"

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

    static SceneBuildIsland* create() { return engine::makeObject<SceneBuildIsland>(); }
    const char* typeName() const override { return "SceneBuildIsland"; }
    // The map hides the view's panels when it comes back from the build mode.
    void hidePanels();
    // The map opens the build bank from its build button.
    void showBank();

private:
    static int32_t& slot(int index);
};
