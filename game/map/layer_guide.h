#pragma once
// The tutorial overlay: a full-screen layer that dims the screen, shows chosen targets undimmed above
// the dimming, points at them with an animated finger, explains them in a bubble and decides what a tap
// does (close, or pass the tap on to the real target underneath). Each guide is asked for through its
// own try-show call, which decides whether the guide is due, records it as shown before it shows it,
// and answers whether it did. The map and the play layer each make one; the latest is the instance.
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/puzzle/mahjong_tile.h"
#include "game/services/game_item.h"

class LayerLevelStart;

class LayerGuide : public engine::Layer {
public:
    // Name ids of the layout and its nodes.
    static constexpr int kLayoutId = 975;
    static constexpr int kPanelId = 1;
    static constexpr int kBubbleId = 4;
    static constexpr int kTapZone1Id = 10;
    static constexpr int kTapZone2Id = 982;
    static constexpr int kTapZone3Id = 983;
    static constexpr int kButtonGroupId = 979;
    static constexpr int kButtonId = 980;
    static constexpr int kSecondFingerId = 987;
    static constexpr int kDragFingerLayoutId = 995;
    static constexpr int kBoosterButtonLayoutId = 192;
    // Children the guides add to the overlay itself.
    static constexpr const char* kContentName = "nodeContentNew";
    static constexpr const char* kBoosterCopyControllerName = "nodeContentNewButton";
    static constexpr const char* kFingerName = "guide";
    static constexpr const char* kDragFingerName = "fingerMove";
    static constexpr const char* kMergeSceneName = "SceneMerge";
    static constexpr const char* kFingerSkeleton = "los_land/los_transitive/dq_doily_beenies.skel";
    static constexpr const char* kFingerAtlas = "los_land/los_transitive/dq_doily_beenies.atlas";
    static constexpr uint8_t kDimOpacity = 200;
    // Scale of a tap zone that covers the whole screen.
    static constexpr float kCoverScreen = 100.0f;
    // Where a finished two-tap guide parks tap zone 2: right of the 720-wide design screen.
    static constexpr float kParkedX = 820.0f;

    // What a tap zone's tag makes a tap do.
    enum Tag : int {
        kTagClose = 1,
        kTagBooster = 3,
        kTagOpenMerge = 5,
        kTagCloseCovered = 6,
        kTagPassOn = 8,
        kTagCloseKeepFinger = 9,
        kTagMergeOrder = 10,
        kTagMergeStorage = 11,
        kTagTwoTapA = 12,
        kTagTwoTapB = 13,
        kTagMatchTwo = 17,
    };

    // The guide created last; cleared when it goes. Every use tests it.
    static LayerGuide* instance;

    static void resetStatics();
    // Opens the merge event's scene on the guide's parent (the map), or finds the one open: handed in
    // from above, since the map does not reach the event's folder.
    static inline void (*openMergeScene)(engine::Node* parent) = nullptr;

    static LayerGuide* create() { return engine::makeObject<LayerGuide>(); }
    bool init() override;
    ~LayerGuide() override;
    const char* typeName() const override { return "LayerGuide"; }

    int creationLevel() const { return creationLevel_; }

    // --- the shared presentation
    void showTargetsGuide(const std::string& text, int lines, int bubbleHeight, float rotation, engine::Vec2 offset,
                          const std::vector<engine::Node*>& targets);
    void showTargetsGuide(const std::string& text, int lines, int bubbleHeight, float rotation, engine::Vec2 offset,
                          engine::Node* a, engine::Node* b = nullptr, engine::Node* c = nullptr);
    void showTwoTapGuide(const std::string& text, int lines, int bubbleHeight, float rotation, engine::Vec2 offset,
                         engine::Node* a, engine::Node* b);
    void showTextGuide(engine::Node* target, int textId, int lines);
    // Replays a tap at a world point as the device would hand it to the view: touch id 0, begun and
    // ended there.
    static void doTap(engine::Vec2 worldPoint);
    void onTouch(engine::Widget* sender, engine::TouchEventType type);

    // A guide that the map's popup chain started posts "check_show_layer" once when a tap hides it, so
    // that the chain goes on.
    void setPostsCheckOnHide(bool posts) { postsCheckOnHide_ = posts; }
    bool postsCheckOnHide() const { return postsCheckOnHide_; }

    // --- the guides of the tile puzzle
    using Tiles = std::vector<engine::Ref<NodeMahjongTile>>;
    static bool tryShowMatchTwoGuide(const Tiles& pair);
    static bool tryShowMahjongFindGuide();
    static bool tryShowMahjongFlowerGuide();
    static bool tryShowCheckinGuide(const Tiles& pair);
    static bool tryShowMahjongLevelGuide(const Tiles& pair);

    // The level-start popup whose booster buttons the booster guide presses; set by the main map as it
    // opens the popup, cleared by the popup when it goes.
    void setBoosterSource(LayerLevelStart* source) { boosterSource_ = source; }
    LayerLevelStart* boosterSource() const { return boosterSource_; }
    int boosterIndex() const { return boosterIndex_; }
    // The booster guide of item at a world point (the level-start popup asks at the booster's unlock
    // level).
    bool tryShowBoosterGuide(engine::Vec2 point, GameItem item);

    // --- the guides of the map and the events (through the instance)
    static bool tryShowLevelQuestGuide(engine::Node* icon);
    static bool tryShowMergeIconGuide(engine::Node* icon);
    static bool tryShowMonthlyIconGuide(engine::Node* icon);
    static bool tryShowTreasureExpressIconGuide(engine::Node* icon);
    static bool tryShowJigsawIconGuide(engine::Node* icon);
    static bool tryShowBuildButtonGuide(engine::Node* button);
    static bool tryShowBuildEditGuide(engine::Node* node);
    static bool tryShowMonthlyProgressGuide(engine::Node* node);
    static bool tryShowTreasureSpinGuide(engine::Node* node);
    static bool tryShowTreasurePractiseGuide(engine::Node* node);
    static bool tryShowMergeBuildGuide(engine::Node* icon);
    static bool tryShowMergeBuildTrackGuide(engine::Node* node);
    static bool tryShowMergeBuildPrizeGuide(engine::Node* node);
    static bool tryShowMergeOrderGuide(engine::Node* icon);
    static bool tryShowMergeOrderItemGuide(engine::Node* card);
    static bool tryShowMergeStorageGuide(engine::Node* chest);
    static bool tryShowMergeDragGuide(engine::Node* itemA, engine::Node* itemB);
    static bool tryShowMergeBuyItemGuide(engine::Node* nodeA, engine::Node* nodeB);
    static bool tryShowJourneyJoinGuide(engine::Node* node);
    static bool tryShowJourneyCatalogGuide(engine::Node* node);
    static bool tryShowJourneyFlightGuide(engine::Node* node);
    static bool tryShowJourneyGoGuide(engine::Node* node);
    static bool tryShowJourneyLightGuide(engine::Node* nodeA, engine::Node* nodeB);
    static bool tryShowJourneyBuildGuide(engine::Node* nodeA, engine::Node* nodeB);
    static bool tryShowJourneyTaskGuide(engine::Node* node);
    static bool tryShowJourneyFireGuide(engine::Node* node);
    static bool tryShowJigsawClientGuide(engine::Node* node);
    static bool tryShowJigsawRollGuide(engine::Node* node);

    // --- parts, for the screens that host the guide and for tests
    engine::Node* root() const { return root_; }
    engine::Widget* panel() const { return panel_; }
    engine::LayerColor* dimLayer() const { return dim_; }
    engine::Node* bubble() const { return bubble_; }
    engine::Text* bubbleText() const { return bubbleText_; }
    engine::Button* tapZone1() const { return tapZone1_; }
    engine::Button* tapZone2() const { return tapZone2_; }
    engine::Button* tapZone3() const { return tapZone3_; }
    engine::Button* layoutButton() const { return layoutButton_; }
    engine::Node* content() const { return getChildByName(kContentName); }
    engine::Node* finger() const { return getChildByName(kFingerName); }
    engine::Node* secondFinger() const;
    engine::Node* dragFinger() const { return getChildByName(kDragFingerName); }

    // One row of the table of guides; public so that the table in the source can name it.
    struct Guide;

private:
    static bool tryShow(int index, engine::Node* a, engine::Node* b = nullptr);
    bool showGuide(const Guide& g, engine::Node* a, engine::Node* b);
    void showTwoTapTiles(const Tiles& pair, int textId);
    void showTextOnly(int textId);
    void showMatchTwo(NodeMahjongTile* a, NodeMahjongTile* b);

    void setBubble(const std::string& text, int lines, int height);
    engine::Vec2 guidePoint(engine::Vec2 world) const;
    void showZone(engine::Button* zone, engine::Vec2 at, float scale, int tag);
    engine::Node* ensureFinger(const std::string& name);
    void placeFinger(engine::Vec2 at, float rotation);
    void capture(const std::vector<engine::Node*>& targets);
    void removeChildNamed(const std::string& name);
    // Hides the guide after a tap; a guide the chain started posts "check_show_layer" once, when the
    // tap is over.
    void hideAfterTap();
    // Replays a tap with the blocking panel off, and puts the panel back once the replay has run.
    void passThrough(engine::Vec2 worldPoint);
    void finishTwoTap();
    void pressBooster();
    void openMerge();
    void storageTap(engine::Widget* zone);
    void orderTap();

    int creationLevel_ = 0;
    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Widget* panel_ = nullptr;
    engine::LayerColor* dim_ = nullptr;
    engine::Node* bubble_ = nullptr;
    engine::Text* bubbleText_ = nullptr;
    engine::Button* tapZone1_ = nullptr;
    engine::Button* tapZone2_ = nullptr;
    engine::Button* tapZone3_ = nullptr;
    engine::Button* layoutButton_ = nullptr;
    LayerLevelStart* boosterSource_ = nullptr;
    int boosterIndex_ = 0;
    bool postsCheckOnHide_ = false;
    bool checkPending_ = false;
};

// The map's popup chain asks for the guides of new icons (step 4) and of the build button (step 23).
void registerGuideChainSteps();
