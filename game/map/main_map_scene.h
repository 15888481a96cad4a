#pragma once
// The main map: the hub between levels. It shows the map with the play button and its level label,
// binds the icons and counters of the map to their nodes, lays the event icons out in columns, flies
// a won level's stars into the star chest, runs the auto-popup chain and decides where the play button
// leads.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/touch.h"
#include "engine/widgets.h"
#include "game/map/map_icons.h"
#include "game/map/purchase_aware_scene.h"

class LayerGuide;
class NodeBuildButton;
class SceneBuildIsland;

// How the map was entered.
enum EnterLevelFromType {
    kEnterAfterStartUp = 0,
    kEnterAfterWin = 1,
    kEnterAfterLoss = 2,
    kEnterFromMiniGame = 3,
};

// The layers that "show_layer" opens.
enum ELayers {
    kLayerFarmPass = 0,
    kLayerDreamDashBoard = 1,
    kLayerDreamDashLevel = 2,
    kLayerMonthlyCollection = 3,
    kLayerTournament = 4,
    kLayerLevelStart = 5,  // no layer: the route to a level
    kLayerPiggyBank = 6,
    kLayerProgramSale = 7,
    kLayerBundleSale = 8,
    kLayerOfferPopup = 9,
    kLayerSaleLeaflet = 10,
    kLayerPurchaseOffer = 11,
    kLayerTreasureWheel = 12,
    kLayerMagicalSale = 13,
    kLayerFlowerSale = 14,
    kLayerJigsawBoard = 15,
    kLayerJourneyBoard = 16,
    kLayerWonderDeals = 17,
    kLayerCount = 18,
};

class MainMapScene : public PurchaseAwareScene {
public:
    // Name ids of the map layout and its parts.
    static constexpr int kLayoutId = 2924;
    static constexpr int kBackgroundId = 239;
    static constexpr int kPanelId = 2927;
    static constexpr int kGroupsId = 1039;
    static constexpr int kTopGroupId = 36;
    static constexpr int kRightGroupId = 1136;
    static constexpr int kLeftGroupId = 1168;
    static constexpr int kBottomGroupId = 2680;
    static constexpr int kCoinCounterId = 545;
    static constexpr int kBuildButtonId = 2960;
    static constexpr int kStarChestId = 2962;
    static constexpr int kLevelChestId = 2963;
    static constexpr int kVillaViewId = 3006;
    static constexpr int kPlayHolderId = 2968;
    static constexpr int kPlayButtonId = 1794;
    static constexpr int kPlayButtonTimelineId = 2970;
    static constexpr int kTouchBlockerId = 2971;
    static constexpr int kFlyStarPrefixId = 2759;
    static constexpr int kLevelStartNameId = 3005;
    static constexpr int kLevelTextId = 38;
    static constexpr const char* kPumpEffect = "ccf_pump_micro.csb";
    static constexpr float kFadeSeconds = 0.6f;
    static constexpr float kChainDelaySeconds = 0.5f;
    // The background is drawn for this area and scaled up on larger screens.
    static constexpr float kBackgroundWidth = 768;
    static constexpr float kBackgroundHeight = 1386;
    static constexpr float kTallScreenGroupsY = 160;
    // The icon columns.
    static constexpr float kColumnTopWithQuest = 1039;
    static constexpr float kColumnTop = 1139;
    static constexpr float kLeftColumnX = 70;
    static constexpr float kRightColumnX = 650;
    static constexpr float kColumnSpacing = 120;
    static constexpr float kRowSpacing = 108;
    static constexpr int kIconsPerColumn = 8;
    // Tags of the two widgets the map's touch handler serves.
    static constexpr int kPlayButtonTag = 0;
    static constexpr int kTouchBlockerTag = 1;

    // The live map; cleared when it goes.
    static inline MainMapScene* instance = nullptr;
    static inline int fromType = kEnterAfterStartUp;
    // Popups of the chain shown since the map was entered.
    static inline int showLayerTimes = 0;
    static inline int layerToShow = 0;
    static void resetStatics() {
        fromType = kEnterAfterStartUp;
        showLayerTimes = 0;
        layerToShow = 0;
        roomTouchHolds = 0;
    }

    static MainMapScene* create() { return engine::makeObject<MainMapScene>(); }
    // Out of line, where the handles' classes are complete.
    MainMapScene();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~MainMapScene() override;
    const char* typeName() const override { return "MainMapScene"; }

    // Sets fromType and replaces the running scene by a new map, fading for 0.6 s.
    static void enterFrom(int type);
    // Stores the layer in layerToShow and posts "show_layer".
    static void showLayer(int layer);
    // Where the n-th slot of a column lies (n counts the visible icons before it); top is the y of the
    // first row.
    static engine::Vec2 columnSlot(MapIconGroup column, int n, float top);

    // The route to a level: a saved board straight to the play scene; with the level-start popup open
    // nothing; otherwise the level start.
    void openLevelStart();
    // One run of the auto-popup chain: at most one popup, or the chain's end.
    void runPopupChain();
    // False turns the touch blocker on (the map takes no touches), true turns it off.
    void setTouchable(bool touchable);
    bool isTouchable() const;
    // A screen over the whole map holds the room's touches while it is open, so a drag on that screen
    // never pans the room below it.
    static void holdRoomTouches(bool hold) { roomTouchHolds = std::max(0, roomTouchHolds + (hold ? 1 : -1)); }
    static inline int roomTouchHolds = 0;
    void showBankView();
    void showVillaView();

    // The notifications the map answers.
    void onShowLayer();
    void onVideoWatched();
    void onCheckShowLayer();
    void onLanguageChanged();

    // What the map shows.
    engine::Node* layout() const { return layout_; }
    engine::Node* group(MapIconGroup g) const;
    engine::Button* playButton() const { return playButton_; }
    engine::Text* levelLabel() const { return levelLabel_; }
    engine::Widget* touchBlocker() const { return blocker_.get(); }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Timeline* playButtonTimeline() const { return playTimeline_.get(); }
    LayerGuide* guide() const { return guide_.get(); }
    SceneBuildIsland* buildIsland() const { return buildIsland_.get(); }
    NodeBuildButton* buildButton() const { return buildButton_.get(); }
    bool isChainActive() const { return chainActive_; }
    // Whether a screen that goes on with the chain when it closes is on the map: a layer that the layer
    // switch opens, or the screen that an icon opens itself.
    bool handOverScreenOpen() const;
    int cachedLevel() const { return level_; }
    // The controller made for an icon node (by its name id), or null.
    engine::Node* controllerOf(int nodeNameId) const;
    // The icon node of a name id among the bound icons, or null.
    engine::Node* iconNode(int nodeNameId) const;

private:
    struct BoundIcon {
        MapIconEntry entry;
        engine::Node* node = nullptr;
        engine::Node* controller = nullptr;
    };

    void findGroups();
    void bindControllers();
    engine::Node* bindVillaOrIsland(engine::Node* node);
    // The villa view (made once) and a new villa icon on the node; the icon, or null.
    engine::Node* bindVillaIcon(engine::Node* node);
    void bindBuildButton(engine::Node* node);
    void setUpPlayButton();
    void setUpTouchBlocker();
    void setUpVillaTouches();
    void layoutColumns();
    void startStarFlight();
    void flyStar(int i, int stars, engine::Vec2 target);
    void onStarArrived(int i);
    void finishStarFlight();
    void refreshLevelLabel();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    int level_ = 0;
    engine::Node* layout_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Node* background_ = nullptr;
    engine::Node* groups_ = nullptr;
    engine::Node* top_ = nullptr;
    engine::Node* right_ = nullptr;
    engine::Node* left_ = nullptr;
    engine::Node* bottom_ = nullptr;
    std::vector<BoundIcon> icons_;
    engine::Button* playButton_ = nullptr;
    engine::Text* levelLabel_ = nullptr;
    engine::Ref<engine::Timeline> playTimeline_;
    engine::Ref<engine::Widget> blocker_;
    // The scene's own touches, which the villa room behind the map takes to pan and drag its pet; heard
    // before the scene's buttons.
    static constexpr int kVillaTouchPriority = -1;
    engine::Ref<engine::TouchListener> villaTouch_;
    engine::Ref<LayerGuide> guide_;
    engine::Ref<SceneBuildIsland> buildIsland_;
    engine::Ref<NodeBuildButton> buildButton_;
    engine::Node* buildButtonNode_ = nullptr;
    std::array<engine::Node*, 3> flyStars_{};
    // Stars of the flight that have not reached the chest yet; credited when the map goes first.
    int starsInFlight_ = 0;
    bool chainActive_ = false;
    // Set once the map has started the play scene, so that nothing starts a second one.
    bool leaving_ = false;
};
