/*
 * Shows tutorial guides over the current screen: a text bubble, a finger and an unseen tap zone
 * over the thing to press. Most guides are rows of a table; a static entry point checks the row's
 * stored step and opening condition, moves the step on and lets the one live overlay present it.
 * The tile puzzle and the boosters have entry points of their own with their own stored flags.
 * Taps come back through a single touch handler, where the tag on the tapped zone decides whether
 * the guide closes, changes its text or replays the tap on what lies beneath. Guides started by
 * the map's popup chain also tell the chain to go on once they are tapped away.
 */
#include "game/map/layer_guide.h"

#include "engine/director.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/touch.h"
#include "game/building/scene_build_island.h"
#include "game/building/scene_villa.h"
#include "game/inventory/item_booster_button.h"
#include "game/journey/journey_state.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/map/quest_icon.h"
#include "game/merge/scene_merge.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/layer_level_start.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/stored_settings.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/shop/monthly_collection_layer.h"
#include "game/shop/treasure_express_layer.h"

LayerGuide* LayerGuide::instance = nullptr;

namespace {

using engine::Node;
using engine::Vec2;

constexpr const char* kTapSound = "aad_far_if";
// Posted once a guide started by the popup chain has been tapped away, to let the chain continue.
constexpr const char* kCheckShowLayer = "check_show_layer";
// Targets are shrunk by this factor once captured.
constexpr float kCapturedScale = 0.999999f;

constexpr const char* kTreasureTable = "exciting_treasure_express.csv";
constexpr const char* kFlowerTable = "exciting_flower_sale.csv";
constexpr const char* kJourneyTable = "exciting_asia_journey.csv";

// One key can carry several guides as consecutive steps. The key "merge_build_guide" goes 0, 1, 2,
// 3 through three guides, while "merge_guide" serves the icon at 0 and the drag at 2, so its value
// 1 matches neither.
constexpr const char* kMergeGuideKey = "merge_guide";
constexpr const char* kMergeOrderKey = "merge_order_guide";
constexpr const char* kMergeBuildKey = "merge_build_guide";
constexpr const char* kMergeStorageKey = "merge_storage_guide";
constexpr const char* kMergeBuyItemKey = "merge_buy_item_guide";
constexpr const char* kMonthlyKey = "monthly_guide";
constexpr const char* kLevelQuestKey = "level_quest";
constexpr const char* kTreasureKey = "te_guide";
constexpr const char* kBoosterGuidePrefix = "booster_guide";

// The texts the taps of the order and storage guides change to.
constexpr int kOrderSecondTextId = 468;
constexpr int kStorageSecondTextId = 401;

std::string name(int id) { return getNameTableString(id); }

// Where a guide keeps its step.
enum class Store { Flag, Journey, JourneyTask, JourneyExtra, Jigsaw, BuildButton, BuildUnbox };
// What else must hold for a guide to be due.
enum class Open { Always, QuestAvailable, MonthlyAvailable, MergeRunning, TreasureRunning, JigsawRunning };

// Brings the different stores to one number that can be compared with a row's from. The two build
// guides only know done or not done, which reads as 1 or 0. The final -1 equals no from in the
// table, so such a guide would never be due.
int readStep(Store store, const char* key) {
    switch (store) {
        case Store::Flag: return readStoredInt(key, 0);
        case Store::Journey: return JourneyState::guideStep();
        case Store::JourneyTask: return JourneyState::taskGuideIndex();
        case Store::JourneyExtra: return JourneyState::extraGuideIndex();
        case Store::Jigsaw: return LayerJigsawBoard::guideStep();
        case Store::BuildButton: return SceneBuildIsland::isButtonGuideDone() ? 1 : 0;
        case Store::BuildUnbox: return SceneBuildIsland::isUnboxGuideDone() ? 1 : 0;
    }
    return -1;
}

// The two build stores ignore step and can only be set to done, so a row that uses them must go
// from 0 to 1.
void writeStep(Store store, const char* key, int step) {
    switch (store) {
        case Store::Flag: writeStoredInt(key, step); return;
        case Store::Journey: JourneyState::setGuideStep(step); return;
        case Store::JourneyTask: JourneyState::setTaskGuideIndex(step); return;
        case Store::JourneyExtra: JourneyState::setExtraGuideIndex(step); return;
        case Store::Jigsaw: LayerJigsawBoard::setGuideStep(step); return;
        case Store::BuildButton: SceneBuildIsland::setButtonGuideDone(); return;
        case Store::BuildUnbox: SceneBuildIsland::setUnboxGuideDone(); return;
    }
}

bool isOpen(Open open) {
    switch (open) {
        case Open::Always: return true;
        case Open::QuestAvailable: return QuestIcon::isAvailable();
        // Depends on the current level alone, unlike the events below, which need at least one
        // full second left.
        case Open::MonthlyAvailable: return LevelStore::currentLevel() >= MonthlyCollectionLayer::kFirstLevel;
        // Asked only once the step matched: asking may open a new merge window.
        case Open::MergeRunning: return SceneMerge::secondsLeft() >= 1;
        case Open::TreasureRunning: return TreasureExpressLayer::secondsLeft() >= 1;
        case Open::JigsawRunning: return LayerJigsawBoard::secondsLeft() >= 1;
    }
    return false;
}

// A guide is due while the stored value equals from, and showing it stores to. Guides sharing a
// store form a sequence when one row's to is the next row's from: the monthly icon takes the key
// from 0 to 1, the monthly progress from 1 to 2.
struct Step {
    Store store = Store::Flag;
    const char* key = nullptr;
    int from = 0;
    int to = 1;
    Open open = Open::Always;
};

// The wording of a bubble, looked up only when the guide shows. When table is set it wins and
// textId is ignored.
struct Words {
    int textId = 0;
    const char* table = nullptr;  // set: row of this event table
    int row = 0;
    int lines = 1;

    std::string text() const { return table ? TextFormatter::getCsvString(table, row) : getStringById(textId); }
};

Words text(int id, int lines) { return {id, nullptr, 0, lines}; }
Words row(const char* table, int r, int lines) { return {0, table, r, lines}; }

}  // namespace

// The guide point of an inline guide, taken from the first target.
enum class Point { Anchor, OwnPosition, Centre, CardPoint };
// What an inline guide does to the scale of the targets it captured.
enum class Shrink { Set, Multiply, Leave };

// One row of the guide table. The flag shared picks one of two presentations, and some fields
// count in only one of them: clearDim is read for shared guides, while tag, finger, point,
// zoneFixed and shrink are read for inline ones. Setting a field of the other kind has no effect.
struct LayerGuide::Guide {
    const char* what = "";
    Step step;
    Words words;
    bool shared = true;  // the shared presentation; else the guide's own values
    int bubbleTall = 0;
    int bubbleOther = 0;
    float rotation = 0;
    Vec2 offsetTall;
    Vec2 offsetOther;
    // Shared: set on tap zone 1 afterwards (0: keep 1). Inline: the zone's scale.
    float zoneScale = 0;
    int tag = kTagPassOn;
    bool finger = true;
    Point point = Point::Anchor;
    bool zoneFixed = false;
    Vec2 zoneAt;
    bool twoTargets = false;
    bool clearDim = false;
    bool reveal = false;
    bool bubbleByY = false;  // bubbleTall when the first target's own y is above 640, else bubbleOther
    Shrink shrink = Shrink::Set;

    // These setters change the row in place and return it, so they can be chained. In the table
    // they run on a temporary, so the result has to be copied within the same statement, as the
    // assignments to the vector do.
    Guide& zone(float scale, int t) { return zoneScale = scale, tag = t, *this; }
    Guide& at(Point p) { return point = p, *this; }
    Guide& fixedZone(Vec2 p) { return zoneFixed = true, zoneAt = p, *this; }
    Guide& noFinger() { return finger = false, *this; }
    Guide& both() { return twoTargets = true, *this; }
    Guide& dimOff() { return clearDim = true, *this; }
    Guide& revealFirst() { return reveal = true, *this; }
    Guide& byFirstY() { return bubbleByY = true, *this; }
    Guide& shrinkBy(Shrink s) { return shrink = s, *this; }
};

namespace {

using Guide = LayerGuide::Guide;

Step flag(const char* key, int from, int to, Open open = Open::Always) { return {Store::Flag, key, from, to, open}; }
Step held(Store store, int from, int to, Open open = Open::Always) { return {store, nullptr, from, to, open}; }

// Shared presentation: bubble height (tall / other), finger rotation and offset.
Guide shared(const char* what, Step s, Words w, int tall, int other, float rotation, Vec2 offset,
             float zoneScale = 0) {
    // The fields not set here keep their defaults: passing the tap on, a visible finger and a
    // single target. Both screen shapes get the same finger offset; only the bubble height may
    // differ.
    Guide g;
    g.what = what;
    g.step = s;
    g.words = w;
    g.bubbleTall = tall;
    g.bubbleOther = other;
    g.rotation = rotation;
    g.offsetTall = g.offsetOther = offset;
    g.zoneScale = zoneScale;
    return g;
}

// The guide's own values: bubble height, tap zone scale and tag, finger offset (tall / other) and
// rotation.
Guide own(const char* what, Step s, Words w, int tall, int other, float scale, int tag, Vec2 fingerTall,
          Vec2 fingerOther, float rotation) {
    // Starts from a shared row and then replaces what differs. The call to shared() puts
    // fingerTall into both offsets, so offsetOther has to be set after it.
    Guide g = shared(what, s, w, tall, other, rotation, fingerTall);
    g.shared = false;
    g.offsetOther = fingerOther;
    g.zoneScale = scale;
    g.tag = tag;
    return g;
}

// Offsets and rotations go together throughout the table: 0 with the finger above the target, 180
// below it, -90 to its left and 90 to its right. Changing the side means changing both.
const Vec2 kUp(0, 110);

// Positions in the vector that makeGuides() fills. A new guide needs an enumerator before
// kGuideCount and a row below; without the row its place would hold a default Guide, which has a
// null key.
enum GuideIndex {
    kLevelQuest,
    kMergeIcon,
    kMonthlyIcon,
    kTreasureIcon,
    kJigsawIcon,
    kBuildButton,
    kBuildEdit,
    kMonthlyProgress,
    kTreasureSpin,
    kTreasurePractise,
    kMergeBuild,
    kMergeBuildTrack,
    kMergeBuildPrize,
    kMergeOrder,
    kMergeOrderItem,
    kMergeStorage,
    kMergeDrag,
    kMergeBuyItem,
    kJourneyJoin,
    kJourneyCatalog,
    kJourneyFlight,
    kJourneyGo,
    kJourneyLight,
    kJourneyBuild,
    kJourneyTask,
    kJourneyFire,
    kJigsawClient,
    kJigsawRoll,
    kGuideCount
};

std::vector<Guide> makeGuides() {
    const float cover = LayerGuide::kCoverScreen;
    std::vector<Guide> g(kGuideCount);
    g[kLevelQuest] = shared("level quest", flag(kLevelQuestKey, 0, 1, Open::QuestAvailable), text(61, 3), 780, 780,
                            180, Vec2(0, -117));
    // The icon's position is used as it stands, without going through world space, so it is right
    // only while the icon's parent shares the guide's coordinates. The finger stands 250 above on
    // tall screens and 90 on others.
    g[kMergeIcon] = own("merge icon", flag(kMergeGuideKey, 0, 1, Open::MergeRunning), text(396, 2), 425, 505, 2,
                        LayerGuide::kTagOpenMerge, Vec2(0, 250), Vec2(0, 90), 0)
                        .at(Point::OwnPosition);
    g[kMonthlyIcon] = own("monthly icon", flag(kMonthlyKey, 0, 1, Open::MonthlyAvailable), text(94, 2), 500, 500, 1,
                          LayerGuide::kTagPassOn, Vec2(-90, 0), Vec2(-90, 0), -90);
    g[kTreasureIcon] = own("treasure express icon", flag(kTreasureKey, 0, 1, Open::TreasureRunning),
                           row(kTreasureTable, 1, 2), 360, 360, 1, LayerGuide::kTagPassOn, Vec2(90, 0), Vec2(90, 0), 90);
    g[kJigsawIcon] = shared("jigsaw icon", held(Store::Jigsaw, 0, 1, Open::JigsawRunning), row(kFlowerTable, 7, 2),
                            360, 360, 90, Vec2(110, 0));
    g[kBuildButton] = shared("build button", held(Store::BuildButton, 0, 1), text(294, 2), 430, 430, 0, kUp);
    g[kBuildEdit] = shared("build edit", held(Store::BuildUnbox, 0, 1), text(294, 2), 430, 430, 0, kUp);
    // Its from of 1 is what the monthly icon guide stores, so this one can only follow it. The
    // zone is stretched over the screen and any tap closes the guide without being passed on.
    g[kMonthlyProgress] = own("monthly progress", flag(kMonthlyKey, 1, 2), text(95, 2), 360, 360, cover,
                              LayerGuide::kTagCloseCovered, Vec2(0, -120), Vec2(0, -120), 180);
    g[kTreasureSpin] = own("treasure spin", flag(kTreasureKey, 1, 2, Open::TreasureRunning), row(kTreasureTable, 2, 1),
                           350, 350, 1, LayerGuide::kTagPassOn, Vec2(0, -90), Vec2(0, -90), 180)
                           .at(Point::Centre);
    // Multiplies the target's scale instead of setting it, so a node that is not at scale 1 keeps
    // its size.
    g[kTreasurePractise] = own("treasure practise", flag(kTreasureKey, 2, 3, Open::TreasureRunning),
                               row(kTreasureTable, 4, 2), 250, 250, cover, LayerGuide::kTagCloseCovered, Vec2(0, 90),
                               Vec2(0, 90), 0)
                               .at(Point::Centre)
                               .shrinkBy(Shrink::Multiply);
    g[kMergeBuild] = shared("merge build", flag(kMergeBuildKey, 0, 1), text(402, 2), 520, 520, 0, kUp);
    g[kMergeBuildTrack] = own("merge build track", flag(kMergeBuildKey, 1, 2), text(403, 2), 680, 680, 1,
                              LayerGuide::kTagPassOn, Vec2(0, 180), Vec2(0, 180), 0);
    // With no finger and a fixed zone, the node only serves as the thing to capture; its position
    // has no effect on what can be tapped.
    g[kMergeBuildPrize] = own("merge build prize", flag(kMergeBuildKey, 2, 3), text(404, 2), 520, 520, cover,
                              LayerGuide::kTagCloseKeepFinger, Vec2(), Vec2(), 0)
                              .fixedZone(Vec2(360, 640))
                              .noFinger();
    g[kMergeOrder] = shared("merge order", flag(kMergeOrderKey, 0, 1), text(398, 1), 480, 480, 0, kUp);
    // The finger follows the card, but the zone is fixed and covers the screen. Its tag leads to
    // orderTap(), which keeps the guide open for a second text.
    g[kMergeOrderItem] = own("merge order item", flag(kMergeOrderKey, 1, 2), text(399, 2), 850, 850, cover,
                             LayerGuide::kTagMergeOrder, Vec2(0, 130), Vec2(0, 130), 0)
                             .at(Point::CardPoint)
                             .fixedZone(Vec2(640, 360));
    // Showing it stores 1, the value storageTap() looks for on the first tap. If to changes here,
    // the check there has to change with it.
    g[kMergeStorage] = own("merge storage", flag(kMergeStorageKey, 0, 1), text(400, 2), 550, 550, cover,
                           LayerGuide::kTagMergeStorage, Vec2(-100, 0), Vec2(-100, 0), -90);
    // Waits for step 2, which the icon guide does not store: that one stops at 1. Both items are
    // captured and keep their scale, and the finger starts beside the first.
    g[kMergeDrag] = own("merge drag", flag(kMergeGuideKey, 2, 3), text(397, 2), 560, 560, 3,
                        LayerGuide::kTagCloseCovered, Vec2(-90, 0), Vec2(-90, 0), -90)
                        .both()
                        .shrinkBy(Shrink::Leave);
    // The bubble height depends on where the first node stands and not on the screen shape, so 260
    // and 720 are not a tall and other pair here.
    g[kMergeBuyItem] = own("merge buy item", flag(kMergeBuyItemKey, 0, 1), text(405, 4), 260, 720, cover,
                           LayerGuide::kTagCloseKeepFinger, Vec2(), Vec2(), 0)
                           .fixedZone(Vec2(640, 360))
                           .noFinger()
                           .both()
                           .byFirstY();
    // The journey's guides cover the screen once shown: a tap anywhere passes on to the target.
    g[kJourneyJoin] = shared("journey join", held(Store::Journey, 0, 1), row(kJourneyTable, 54, 2), 720, 640, 0,
                             Vec2(0, 1000), cover)
                          .dimOff()
                          .revealFirst();
    g[kJourneyCatalog] = shared("journey catalog", held(Store::Journey, 1, 2), row(kJourneyTable, 55, 2), 720, 640,
                                180, Vec2(0, -110), cover);
    g[kJourneyFlight] = shared("journey flight", held(Store::Journey, 2, 3), row(kJourneyTable, 56, 2), 720, 640, 0,
                               kUp, cover);
    // This row only doubles the zone where the other journey rows cover the screen, so the tap has
    // to land near the target.
    g[kJourneyGo] = shared("journey go", held(Store::Journey, 3, 4), row(kJourneyTable, 58, 2), 360, 360, 0, kUp, 2);
    g[kJourneyLight] = shared("journey light", held(Store::Journey, 4, 5), row(kJourneyTable, 59, 2), 720, 640, 0,
                              kUp, cover)
                           .both();
    g[kJourneyBuild] = shared("journey build", held(Store::Journey, 5, 6), row(kJourneyTable, 60, 2), 780, 700, 0,
                              kUp, cover)
                           .both();
    g[kJourneyTask] = shared("journey task", held(Store::JourneyTask, 0, 1), row(kJourneyTable, 57, 2), 860, 780, 0,
                             Vec2(0, 1400), cover);
    g[kJourneyFire] = shared("journey fire", held(Store::JourneyExtra, 0, 1), row(kJourneyTable, 61, 2), 600, 600, 0,
                             Vec2(0, 1000), cover);
    // Continues the count that the jigsaw icon guide began: icon 0 to 1, client 1 to 2, roll 2 to
    // 3. Each also needs the event to be running when it is asked.
    g[kJigsawClient] = shared("jigsaw client", held(Store::Jigsaw, 1, 2, Open::JigsawRunning), row(kFlowerTable, 8, 2),
                              640, 640, 0, kUp);
    g[kJigsawRoll] = shared("jigsaw roll", held(Store::Jigsaw, 2, 3, Open::JigsawRunning), row(kFlowerTable, 12, 1),
                            640, 640, 0, kUp);
    return g;
}

// The table is built on first use and never changed after, so the returned reference stays valid
// for the whole run. The index is not checked and must be a GuideIndex below kGuideCount.
const Guide& guideNamed(int index) {
    static const std::vector<Guide> guides = makeGuides();
    return guides[static_cast<std::size_t>(index)];
}

// The step must match exactly. With 2 stored under the treasure key, the icon (from 0) and the
// spin (from 1) stay silent and only the practise guide can show, so a step that was passed over
// does not come back.
bool isDue(const Step& s) { return readStep(s.store, s.key) == s.from && isOpen(s.open); }

int tallOr(int tall, int other) { return isTallScreen() ? tall : other; }

}  // namespace

// --- life cycle

void LayerGuide::resetStatics() {
    instance = nullptr;
}

// Every node is looked up and checked before any member is set, so the rest of the class can use
// the bubble, the zones, the panel and the button without asking. The dim and the timeline may be
// missing and are tested where they are used.
bool LayerGuide::init() {
    if (!Layer::init()) return false;
    const std::string file = name(kLayoutId);
    Node* root = engine::Layout::loadNode(file);
    if (!root) {
        TC_ERROR("guide: the layout \"%s\" could not be loaded", file.c_str());
        return false;
    }
    auto* panel = engine::Layout::child<engine::Widget>(root, name(kPanelId));
    Node* bubble = engine::Layout::child(root, name(kBubbleId));
    auto* bubbleText = bubble ? engine::Layout::child<engine::Text>(bubble, "Text") : nullptr;
    auto* zone1 = engine::Layout::child<engine::Button>(root, name(kTapZone1Id));
    auto* zone2 = engine::Layout::child<engine::Button>(root, name(kTapZone2Id));
    auto* zone3 = engine::Layout::child<engine::Button>(root, name(kTapZone3Id));
    Node* group = engine::Layout::child(root, name(kButtonGroupId));
    auto* button = group ? engine::Layout::child<engine::Button>(group, name(kButtonId)) : nullptr;
    if (!panel || !bubbleText || !zone1 || !zone2 || !zone3 || !button) {
        TC_ERROR("guide: the layout \"%s\" lacks a node it needs", file.c_str());
        return false;
    }
    creationLevel_ = LevelStore::currentLevel();
    addChild(root);
    root_ = root;
    panel_ = panel;
    bubble_ = bubble;
    bubbleText_ = bubbleText;
    tapZone1_ = zone1;
    tapZone2_ = zone2;
    tapZone3_ = zone3;
    layoutButton_ = button;

    // Takes the panel's size and becomes its child, so it lies under the captured targets and the
    // fingers, which are added to the guide at order 1 and 2.
    dim_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity), panel->getContentSize().width,
                                      panel->getContentSize().height);
    if (dim_) panel->addChild(dim_);

    if ((timeline_ = engine::Layout::loadTimeline(file))) {
        root->runAction(timeline_.get());
        // Starts and ends at frame 0, so the layout rests in its first pose.
        timeline_->gotoFrameAndPlay(0, 0, false);
    }
    // The listeners hold a plain pointer to this guide, which is why the destructor takes them off
    // again.
    for (engine::Widget* w : {static_cast<engine::Widget*>(zone1), static_cast<engine::Widget*>(zone2),
                              static_cast<engine::Widget*>(zone3), static_cast<engine::Widget*>(button)})
        w->addTouchEventListener([this](engine::Widget* sender, engine::TouchEventType type) { onTouch(sender, type); });
    zone1->setTag(kTagClose);
    button->setTag(0);
    if (dim_) dim_->setOpacity(kDimOpacity);
    setVisible(false);

    // Published only once the overlay is complete: a failed init leaves the earlier guide in
    // place. The newest overlay is the one the static entry points use.
    instance = this;
    // The level bar's booster guides come to the guide of the running play layer.
    LayerLevelBar::textGuide = [](Node* target, int textId, int lines) {
        // Read at the time of the call. The callback holds no guide of its own, so it may outlive
        // this one and will find its successor or nothing.
        if (instance)
            instance->showTextGuide(target, textId, lines);
        else
            TC_WARN("guide: no guide overlay for text %d", textId);
    };
    return true;
}

LayerGuide::~LayerGuide() {
    for (engine::Widget* w : {static_cast<engine::Widget*>(tapZone1_), static_cast<engine::Widget*>(tapZone2_),
                              static_cast<engine::Widget*>(tapZone3_), static_cast<engine::Widget*>(layoutButton_)})
        if (w) w->addTouchEventListener(nullptr);
    // A newer guide may already have taken the place, for example when the next screen is built
    // before this one goes. Clearing without the test would cut that guide off.
    if (instance == this) instance = nullptr;
}

// Found by name on each call, so null means the finger has been removed. The two-tap guide relies
// on this to know which halves are done.
engine::Node* LayerGuide::secondFinger() const { return getChildByName(name(kSecondFingerId)); }

// --- pieces of a presentation

void LayerGuide::setBubble(const std::string& text, int lines, int height) {
    setLabelTextStyled(bubbleText_, text, lines);
    // The height is the bubble's y position in its parent, not its size.
    bubble_->setPositionY(static_cast<float>(height));
}

// Converts into the space of the tap zones' parent. The fingers are children of the guide itself
// but are given the same points, so the layout root must stay unmoved and unscaled for both to
// meet.
engine::Vec2 LayerGuide::guidePoint(engine::Vec2 world) const {
    Node* parent = tapZone1_->getParent();
    return parent ? parent->convertToNodeSpace(world) : world;
}

void LayerGuide::showZone(engine::Button* zone, engine::Vec2 at, float scale, int tag) {
    zone->setVisible(true);
    // Transparent but visible: the zone shows nothing and still takes the tap. A hidden one is out
    // of play, which is how the guides switch zones off.
    zone->setOpacity(0);
    zone->setScale(scale);
    zone->setPosition(at);
    zone->setTag(tag);
}

engine::Node* LayerGuide::ensureFinger(const std::string& fingerName) {
    // A finger left from an earlier guide is used again and may have been hidden, so it is made
    // visible here. There is at most one child per finger name.
    if (Node* finger = getChildByName(fingerName)) {
        finger->setVisible(true);
        return finger;
    }
    engine::SkeletonAnimation* finger = engine::SkeletonAnimation::create(kFingerSkeleton, kFingerAtlas, 1);
    if (!finger) {
        TC_WARN("guide: the finger \"%s\" could not be made", fingerName.c_str());
        return nullptr;
    }
    finger->setAnimation(0, "animation", true);
    addChild(finger, 2, fingerName);
    return finger;
}

void LayerGuide::placeFinger(engine::Vec2 at, float rotation) {
    // Without a finger the guide still shows its text and its zone, so failing to make one is not
    // treated as an error by the callers.
    if (Node* finger = ensureFinger(kFingerName)) {
        finger->setPosition(at);
        finger->setRotation(rotation);
    }
}

// Draws the targets into a texture the size of the visible area and lays it over the dim, so that
// they look lit while the rest is darkened. It has to run before the targets are shrunk and after
// a hidden target was made visible. If no texture can be had, the guide goes on without the lit
// copy.
void LayerGuide::capture(const std::vector<engine::Node*>& targets) {
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    engine::RenderTexture* canvas =
        engine::RenderTexture::create(static_cast<int>(visible.width), static_cast<int>(visible.height));
    if (!canvas) {
        TC_WARN("guide: no canvas to capture the targets on");
        return;
    }
    canvas->begin();
    for (Node* target : targets) canvas->draw(target);
    canvas->end();
    engine::Sprite* shot = canvas->getSprite();
    if (!shot) return;
    // The picture in a render texture is upside down, so the sprite is flipped to match the
    // screen.
    shot->setFlippedY(true);
    shot->setPosition(visible.width / 2, visible.height / 2);
    // The old picture goes first; otherwise two children would share the name and only one of them
    // would be found and removed on the tap.
    removeChildNamed(kContentName);
    addChild(shot, 1, kContentName);
}

void LayerGuide::removeChildNamed(const std::string& childName) {
    // A missing child is no error, so the tap handlers can remove whatever their guide might have
    // put up.
    if (Node* child = getChildByName(childName)) child->removeFromParent();
    // The booster copy's controller goes with the copy.
    if (childName == kContentName)
        if (Node* controller = getChildByName(kBoosterCopyControllerName)) controller->removeFromParent();
}

// --- the shared presentation

void LayerGuide::showTargetsGuide(const std::string& text, int lines, int bubbleHeight, float rotation,
                                  engine::Vec2 offset, const std::vector<engine::Node*>& targets) {
    // Only the first target is tested. The others are drawn and scaled without a check, so callers
    // must not put null into the list.
    if (targets.empty() || !targets.front()) {
        TC_WARN("guide: no target to show");
        return;
    }
    const Vec2 point = guidePoint(targets.front()->worldPosition());
    setBubble(text, lines, bubbleHeight);
    if (dim_) {
        dim_->setVisible(true);
        dim_->setOpacity(kDimOpacity);
    }
    layoutButton_->setVisible(false);
    // Scale 1 and the pass-on tag are the starting values. Callers that need a larger zone or
    // another tag change them after this call, not before.
    showZone(tapZone1_, point, 1, kTagPassOn);
    placeFinger(point + offset, rotation);
    capture(targets);
    // Each axis is multiplied on its own, so a mirrored node stays mirrored: a scale of -1 becomes
    // -0.999999.
    for (Node* target : targets) target->setScale(target->getScaleX() * kCapturedScale, target->getScaleY() * kCapturedScale);
    setVisible(true);
}

void LayerGuide::showTargetsGuide(const std::string& text, int lines, int bubbleHeight, float rotation,
                                  engine::Vec2 offset, engine::Node* a, engine::Node* b, engine::Node* c) {
    std::vector<Node*> targets;
    // Nulls are dropped and the order is kept. With a null and b set, b becomes the first target
    // and gets the zone and the finger.
    for (Node* n : {a, b, c})
        if (n) targets.push_back(n);
    showTargetsGuide(text, lines, bubbleHeight, rotation, offset, targets);
}

void LayerGuide::showTwoTapGuide(const std::string& text, int lines, int bubbleHeight, float rotation,
                                 engine::Vec2 offset, engine::Node* a, engine::Node* b) {
    if (!a || !b) {
        TC_WARN("guide: a two-tap guide needs two targets");
        return;
    }
    // Sets up the bubble, the dim, the first finger and the picture of both nodes. It leaves zone
    // 1 with the pass-on tag, which would end the guide on the first tap, so the zones are set
    // again below.
    showTargetsGuide(text, lines, bubbleHeight, rotation, offset, {a, b});
    const Vec2 pointA = guidePoint(a->worldPosition());
    const Vec2 pointB = guidePoint(b->worldPosition());
    showZone(tapZone1_, pointA, 1, kTagTwoTapA);
    showZone(tapZone2_, pointB, 1, kTagTwoTapB);
    // The second finger has its own name because onTouch() removes the two separately and takes
    // the absence of one as the sign that its target was tapped.
    if (Node* second = ensureFinger(name(kSecondFingerId))) {
        second->setPosition(pointB + offset);
        second->setRotation(rotation);
    }
}

// Stores no step, so it shows on every call; whether it is due is for the caller to decide.
void LayerGuide::showTextGuide(engine::Node* target, int textId, int lines) {
    showTargetsGuide(getStringById(textId), lines, 500, 0, Vec2(0, 110), target);
    TC_INFO("guide text %d: shown", textId);
}

void LayerGuide::doTap(engine::Vec2 worldPoint) {
    engine::Director& director = engine::Director::instance();
    // Sends a new tap through the director from frame coordinates, as if the player had touched
    // there. The guide must be hidden or its panel disabled by then, or the tap could land on the
    // guide's own zone again.
    director.frameTap(director.designToFrame(worldPoint), 0);
}

// --- the guides of the table

bool LayerGuide::showGuide(const Guide& g, engine::Node* a, engine::Node* b) {
    // Both nodes are used without a check here; tryShow() has made sure of a, and of b when the
    // row needs two targets.
    std::vector<Node*> targets{a};
    if (g.twoTargets) targets.push_back(b);
    // With byFirstY(), a first node at y 700 puts the bubble at 260 and one at y 500 puts it at
    // 720, so the text stays clear of the node. The other rows choose by screen shape.
    const int bubble = g.bubbleByY ? (a->getPositionY() > 640 ? g.bubbleTall : g.bubbleOther)
                                   : tallOr(g.bubbleTall, g.bubbleOther);
    const Vec2 offset = isTallScreen() ? g.offsetTall : g.offsetOther;
    // Before the capture, since a hidden node would leave nothing in the picture.
    if (g.reveal) a->setVisible(true);
    if (g.shared) {
        showTargetsGuide(g.words.text(), g.words.lines, bubble, g.rotation, offset, targets);
        // Has to follow showTargetsGuide(), which has just set the zone to scale 1 and the dim to
        // its full opacity.
        if (g.zoneScale > 0) tapZone1_->setScale(g.zoneScale);
        if (g.clearDim && dim_) dim_->setOpacity(0);
        return true;
    }
    Vec2 point;
    switch (g.point) {
        case Point::Anchor: point = guidePoint(a->worldPosition()); break;
        case Point::OwnPosition: point = a->getPosition(); break;
        case Point::Centre: {
            const engine::Size size = a->getContentSize();
            // The middle of the content, whatever the node's anchor is: a node of 200 by 100 gives
            // its local point (100, 50), then converted through world space.
            point = guidePoint(a->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
            break;
        }
        case Point::CardPoint: point = guidePoint(a->convertToWorldSpace(Vec2(102, 161))); break;
    }
    setBubble(g.words.text(), g.words.lines, bubble);
    layoutButton_->setVisible(false);
    // A fixed zone replaces only the place of the tap; the finger below still goes by the point of
    // the target.
    showZone(tapZone1_, g.zoneFixed ? g.zoneAt : point, g.zoneScale, g.tag);
    if (g.finger) {
        placeFinger(point + offset, g.rotation);
    } else if (Node* finger = getChildByName(kFingerName)) {
        // A finger left by an earlier guide would point at nothing here.
        finger->setVisible(false);
    }
    capture(targets);
    for (Node* target : targets) {
        // Set overwrites the node's own scale, so it suits only targets that stand at 1. A node at
        // 0.5 needs Multiply, which gives 0.4999995, or Leave.
        if (g.shrink == Shrink::Set) target->setScale(kCapturedScale);
        if (g.shrink == Shrink::Multiply)
            target->setScale(target->getScaleX() * kCapturedScale, target->getScaleY() * kCapturedScale);
    }
    setVisible(true);
    return true;
}

// The common way in for every row of the table. The overlay and the targets are checked before the
// step, so a call that cannot show anything stores nothing and the guide stays due for a later
// try. The result is true only when the guide was put on screen.
bool LayerGuide::tryShow(int index, engine::Node* a, engine::Node* b) {
    const Guide& g = guideNamed(index);
    LayerGuide* guide = instance;
    if (!guide) {
        TC_DEBUG("guide %s: no guide overlay", g.what);
        return false;
    }
    if (!a || (g.twoTargets && !b)) {
        TC_WARN("guide %s: a target is missing; nothing shown", g.what);
        return false;
    }
    if (!isDue(g.step)) return false;
    // Written before it shows, so that an interrupted guide is not shown again.
    writeStep(g.step.store, g.step.key, g.step.to);
    TC_INFO("guide %s: shown", g.what);
    return guide->showGuide(g, a, b);
}

// Each of these binds one row of the table to a named call. They can be called freely whenever a
// screen opens: a guide that is not due returns false and changes nothing.
bool LayerGuide::tryShowLevelQuestGuide(Node* icon) { return tryShow(kLevelQuest, icon); }
bool LayerGuide::tryShowMergeIconGuide(Node* icon) { return tryShow(kMergeIcon, icon); }
bool LayerGuide::tryShowMonthlyIconGuide(Node* icon) { return tryShow(kMonthlyIcon, icon); }
bool LayerGuide::tryShowTreasureExpressIconGuide(Node* icon) { return tryShow(kTreasureIcon, icon); }
bool LayerGuide::tryShowJigsawIconGuide(Node* icon) { return tryShow(kJigsawIcon, icon); }
bool LayerGuide::tryShowBuildButtonGuide(Node* button) { return tryShow(kBuildButton, button); }
bool LayerGuide::tryShowBuildEditGuide(Node* node) { return tryShow(kBuildEdit, node); }
bool LayerGuide::tryShowMonthlyProgressGuide(Node* node) { return tryShow(kMonthlyProgress, node); }
bool LayerGuide::tryShowTreasureSpinGuide(Node* node) { return tryShow(kTreasureSpin, node); }
bool LayerGuide::tryShowTreasurePractiseGuide(Node* node) { return tryShow(kTreasurePractise, node); }
bool LayerGuide::tryShowMergeBuildGuide(Node* icon) { return tryShow(kMergeBuild, icon); }
bool LayerGuide::tryShowMergeBuildTrackGuide(Node* node) { return tryShow(kMergeBuildTrack, node); }
bool LayerGuide::tryShowMergeBuildPrizeGuide(Node* node) { return tryShow(kMergeBuildPrize, node); }
bool LayerGuide::tryShowMergeOrderGuide(Node* icon) { return tryShow(kMergeOrder, icon); }
bool LayerGuide::tryShowMergeOrderItemGuide(Node* card) { return tryShow(kMergeOrderItem, card); }
bool LayerGuide::tryShowMergeStorageGuide(Node* chest) { return tryShow(kMergeStorage, chest); }
// Both items are needed; with one missing nothing shows and the step stays where it is. The finger
// starts from itemA.
bool LayerGuide::tryShowMergeDragGuide(Node* itemA, Node* itemB) { return tryShow(kMergeDrag, itemA, itemB); }
bool LayerGuide::tryShowMergeBuyItemGuide(Node* nodeA, Node* nodeB) { return tryShow(kMergeBuyItem, nodeA, nodeB); }
bool LayerGuide::tryShowJourneyJoinGuide(Node* node) { return tryShow(kJourneyJoin, node); }
bool LayerGuide::tryShowJourneyCatalogGuide(Node* node) { return tryShow(kJourneyCatalog, node); }
bool LayerGuide::tryShowJourneyFlightGuide(Node* node) { return tryShow(kJourneyFlight, node); }
bool LayerGuide::tryShowJourneyGoGuide(Node* node) { return tryShow(kJourneyGo, node); }
bool LayerGuide::tryShowJourneyLightGuide(Node* a, Node* b) { return tryShow(kJourneyLight, a, b); }
bool LayerGuide::tryShowJourneyBuildGuide(Node* a, Node* b) { return tryShow(kJourneyBuild, a, b); }
bool LayerGuide::tryShowJourneyTaskGuide(Node* node) { return tryShow(kJourneyTask, node); }
bool LayerGuide::tryShowJourneyFireGuide(Node* node) { return tryShow(kJourneyFire, node); }
bool LayerGuide::tryShowJigsawClientGuide(Node* node) { return tryShow(kJigsawClient, node); }
bool LayerGuide::tryShowJigsawRollGuide(Node* node) { return tryShow(kJigsawRoll, node); }

// --- the guides of the tile puzzle

namespace {

// The pair a puzzle guide points at, or false with a log line.
bool twoTiles(const LayerGuide::Tiles& pair, const char* what) {
    // After a true result the callers use instance and the first two tiles without further checks.
    // A longer list is accepted and the rest of it ignored.
    if (!LayerGuide::instance) {
        TC_DEBUG("guide %s: no guide overlay", what);
        return false;
    }
    if (pair.size() < 2 || !pair[0] || !pair[1]) {
        TC_WARN("guide %s: no pair of tiles to point at", what);
        return false;
    }
    return true;
}

}  // namespace

bool LayerGuide::tryShowMatchTwoGuide(const Tiles& pair) {
    if (!twoTiles(pair, "match two")) return false;
    // Only read here. The flag is set when the first tile is tapped, so a guide that was shown but
    // left untouched comes again, unlike the guides of the table.
    if (LayerMahjongGame::getConfig(kConfigMatchTwoGuideDone) != 0) return false;
    instance->showMatchTwo(pair[0].get(), pair[1].get());
    return true;
}

// Leads through the two tiles one after the other. Zone 1 and the finger start on the first; zone
// 2 is already placed on the second but kept hidden until onTouch() has handled the first tap.
// Nothing is captured, as the dim is hidden and the board stays fully visible.
void LayerGuide::showMatchTwo(NodeMahjongTile* a, NodeMahjongTile* b) {
    setBubble(getStringById(151), 1, tallOr(1080, 1000));
    if (dim_) dim_->setVisible(false);
    layoutButton_->setVisible(false);
    const Vec2 pointA = guidePoint(a->worldPosition());
    showZone(tapZone1_, pointA, 1, kTagMatchTwo);
    showZone(tapZone2_, guidePoint(b->worldPosition()), 1, kTagPassOn);
    // Hidden after showZone(), which makes every zone visible.
    tapZone2_->setVisible(false);
    placeFinger(pointA + Vec2(0, 70), 0);
    setVisible(true);
    TC_INFO("guide match two: shown");
}

// A hint to read while playing on: the dim is transparent, the panel is disabled and zone 1 is
// hidden, so the board below can be used. No finger is placed and no picture is taken.
void LayerGuide::showTextOnly(int textId) {
    setBubble(getStringById(textId), 2, tallOr(1080, 1000));
    if (dim_) dim_->setOpacity(0);
    panel_->setEnabled(false);
    tapZone1_->setVisible(false);
    layoutButton_->setVisible(false);
    setVisible(true);
}

bool LayerGuide::tryShowMahjongFindGuide() {
    // Neither this guide nor the flower guide keeps a flag. Each call shows the text again, so the
    // caller has to choose the moment.
    if (!instance) return false;
    instance->showTextOnly(152);
    TC_INFO("guide find: shown");
    return true;
}

bool LayerGuide::tryShowMahjongFlowerGuide() {
    if (!instance) return false;
    instance->showTextOnly(153);
    TC_INFO("guide flower: shown");
    return true;
}

void LayerGuide::showTwoTapTiles(const Tiles& pair, int textId) {
    showTwoTapGuide(getStringById(textId), 3, 150, 180, Vec2(0, -90), pair[0].get(), pair[1].get());
    // Either finger can be null when its skeleton could not be loaded.
    for (Node* finger : {this->finger(), secondFinger()})
        if (finger) finger->setScale(0.5f);
}

bool LayerGuide::tryShowCheckinGuide(const Tiles& pair) {
    if (!twoTiles(pair, "check-in")) return false;
    if (LayerMahjongGame::getConfig(kConfigLevel16GuideShown) != 0) return false;
    // Stored before the guide shows, so it comes once even if the level is left in the middle of
    // it.
    LayerMahjongGame::setConfig(kConfigLevel16GuideShown, 1);
    instance->showTwoTapTiles(pair, 158);
    TC_INFO("guide check-in: shown");
    return true;
}

// Runs like the check-in guide, with a flag and a text of its own, so seeing one does not use up
// the other.
bool LayerGuide::tryShowMahjongLevelGuide(const Tiles& pair) {
    if (!twoTiles(pair, "season")) return false;
    if (LayerMahjongGame::getConfig(kConfigLevel17GuideShown) != 0) return false;
    LayerMahjongGame::setConfig(kConfigLevel17GuideShown, 1);
    instance->showTwoTapTiles(pair, 160);
    TC_INFO("guide season: shown");
    return true;
}

// Expects a world point. It works on this guide and not on the static instance, and keeps one flag
// per item, so each pre-level booster is explained once.
bool LayerGuide::tryShowBoosterGuide(engine::Vec2 point, GameItem item) {
    const std::string key = numberedKey(kBoosterGuidePrefix, static_cast<int>(item));
    if (!LayerLevelStart::isPreLevelBooster(item)) {
        TC_WARN("guide booster %d at (%.0f, %.0f): not a pre-level booster", static_cast<int>(item), point.x, point.y);
        return false;
    }
    if (readStoredInt(key, 0) != 0) {
        TC_DEBUG("guide booster %d at (%.0f, %.0f): shown before", static_cast<int>(item), point.x, point.y);
        return false;
    }
    writeStoredInt(key, 1);
    TC_INFO("guide booster %d at (%.0f, %.0f): shown", static_cast<int>(item), point.x, point.y);
    const Vec2 at = guidePoint(point);
    setBubble(getStringById(54), 2, tallOr(970, 810));
    layoutButton_->setVisible(false);
    // Remembered for the tap: pressBooster() uses it to find the real button.
    boosterIndex_ = item;
    showZone(tapZone1_, at, 1, kTagBooster);
    placeFinger(at + Vec2(0, -70), 180);
    // A copy of the booster's button stands in for a capture; it takes no touch of its own.
    removeChildNamed(kContentName);
    if (Node* copy = engine::Layout::loadNode(name(kBoosterButtonLayoutId))) {
        ItemBoosterButton* button = ItemBoosterButton::create();
        // The copy is a child of the guide, so it is placed in the guide's own space, while the
        // zone and the finger use the space of the zones' parent.
        copy->setPosition(convertToNodeSpace(point));
        addChild(copy, 1, kContentName);
        // Its controller holds the copy, so it lives beside it under the guide (under the copy the two
        // would hold each other for ever) and goes with it.
        if (button) {
            button->item = item;
            if (button->attach(copy, this)) {
                // The name is what lets removeChildNamed() find the controller and remove it
                // together with the copy.
                button->setName(kBoosterCopyControllerName);
                button->setTouchable(false);
            }
        }
    }
    setVisible(true);
    return true;
}

// --- taps

void LayerGuide::hideAfterTap() {
    setVisible(false);
    // Both flags work once per guide. The mark set by the chain is turned into a pending check,
    // which onTouch() acts on at its end; a guide the chain did not start leaves it alone.
    if (!postsCheckOnHide_) return;
    postsCheckOnHide_ = false;
    checkPending_ = true;
}

// Replays a tap while the guide stays on screen. The disabled panel lets it through to the game
// and is enabled again only when the dispatcher is idle, that is after the replayed tap is done.
// The reference keeps the guide alive until then, even if the tap closes its screen.
void LayerGuide::passThrough(engine::Vec2 worldPoint) {
    panel_->setEnabled(false);
    doTap(worldPoint);
    engine::Ref<LayerGuide> self(this);
    engine::TouchDispatcher::instance().whenIdle([self] { self->panel_->setEnabled(true); });
}

// Runs on whichever of the two taps comes last, as the targets may be pressed in either order.
void LayerGuide::finishTwoTap() {
    removeChildNamed(kContentName);
    hideAfterTap();
    // Moved aside as well as hidden, so the zone does not wait on the old spot when a later guide
    // shows.
    tapZone2_->setPositionX(kParkedX);
    panel_->setEnabled(true);
}

void LayerGuide::pressBooster() {
    // The source and its button are looked up at the tap, because the screen may have changed
    // since the guide was shown. If there is none, the guide has still been closed and only a
    // warning is left.
    ItemBoosterButton* button = boosterSource_ ? boosterSource_->boosterButton(boosterIndex_) : nullptr;
    if (!button || !button->touchArea()) {
        TC_WARN("guide: no booster button %d to press", boosterIndex_);
        return;
    }
    // Calls the real button's handler directly and not through a replayed touch, so it does not
    // depend on what lies at that point.
    button->onTouch(button->touchArea(), engine::TouchEventType::Ended);
}

void LayerGuide::openMerge() {
    // Needs both the hook and a parent to open the scene on. Without them the tap only closes the
    // guide.
    if (!openMergeScene || !getParent()) {
        TC_WARN("guide: no merge event scene to open");
        return;
    }
    openMergeScene(getParent());
}

// The guide takes two taps, told apart by the stored step. Showing it stored 2, so the first tap
// stores 3 and changes the text; the second finds 3 and closes.
void LayerGuide::orderTap() {
    if (readStoredInt(kMergeOrderKey, 0) == 2) {
        writeStoredInt(kMergeOrderKey, 3);
        setLabelTextStyled(bubbleText_, getStringById(kOrderSecondTextId), 3);
        return;
    }
    removeChildNamed(kContentName);
    hideAfterTap();
}

// Works in two taps like the order guide: showing stored 1, so the first tap stores 2 and swaps
// the pointing finger for an animated one, and the second removes it and closes.
void LayerGuide::storageTap(engine::Widget* zone) {
    if (readStoredInt(kMergeStorageKey, 0) == 1) {
        writeStoredInt(kMergeStorageKey, 2);
        setLabelTextStyled(bubbleText_, getStringById(kStorageSecondTextId), 2);
        removeChildNamed(kFingerName);
        // Removed before a new one is loaded, so there is never more than one child of that name.
        removeChildNamed(kDragFingerName);
        if (Node* drag = engine::Layout::loadNode(name(kDragFingerLayoutId))) {
            drag->setPosition(zone->getPosition() + (isTallScreen() ? Vec2(80, 0) : Vec2(0, 0)));
            drag->setScale(1.3f);
            drag->setRotation(60);
            addChild(drag, 1, kDragFingerName);
            if (engine::Timeline* timeline = engine::Layout::loadTimeline(name(kDragFingerLayoutId))) {
                // Played in a loop, so the movement repeats until the second tap.
                drag->runAction(timeline);
                timeline->gotoFrameAndPlay(0, 120, true);
            }
        }
        // Made transparent for the second text so the screen can be seen in full. The closing tap
        // sets the opacity back for the next guide.
        if (dim_) dim_->setOpacity(0);
        return;
    }
    removeChildNamed(kContentName);
    removeChildNamed(kDragFingerName);
    if (dim_) dim_->setOpacity(kDimOpacity);
    hideAfterTap();
}

// All zones and the layout's button end up here. Only a finished touch counts, and the tag that
// the presentation put on the zone selects the reaction; an unknown tag plays the sound and does
// nothing else.
void LayerGuide::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !sender) return;
    playSoundEffect(kTapSound);
    // Held for the length of the tap: a replayed tap or the chain may remove the guide.
    engine::Ref<LayerGuide> self(this);
    // Taken first, because the cases below hide and move zones before the point is used.
    const Vec2 zoneWorld = sender->worldPosition();
    switch (sender->getTag()) {
        case kTagClose:
        case kTagCloseCovered:
            removeChildNamed(kContentName);
            removeChildNamed(kFingerName);
            hideAfterTap();
            break;
        case kTagBooster:
            removeChildNamed(kContentName);
            removeChildNamed(kFingerName);
            // The guide is out of the way before the booster reacts, so whatever the press opens
            // does not come up under it.
            hideAfterTap();
            pressBooster();
            break;
        case kTagOpenMerge:
            removeChildNamed(kContentName);
            removeChildNamed(kFingerName);
            openMerge();
            hideAfterTap();
            break;
        case kTagPassOn:
            removeChildNamed(kContentName);
            removeChildNamed(kFingerName);
            // Hidden before the tap is replayed, so the tap reaches the target and not this zone a
            // second time.
            hideAfterTap();
            doTap(zoneWorld);
            break;
        case kTagCloseKeepFinger:
            removeChildNamed(kContentName);
            hideAfterTap();
            break;
        case kTagMergeOrder: orderTap(); break;
        case kTagMergeStorage: storageTap(sender); break;
        case kTagTwoTapA:
            removeChildNamed(kFingerName);
            sender->setVisible(false);
            passThrough(zoneWorld);
            // The first finger has just been removed. If the second is gone too, its target was
            // tapped earlier and the guide is complete; otherwise it stays up for the other zone.
            if (!secondFinger()) finishTwoTap();
            break;
        case kTagTwoTapB:
            removeChildNamed(name(kSecondFingerId));
            sender->setVisible(false);
            passThrough(zoneWorld);
            if (!finger()) finishTwoTap();
            break;
        case kTagMatchTwo:
            // Zone 1 is hidden first and its tap passed through to the tile. Then zone 2 and the
            // finger take over; that zone carries the pass-on tag, so the next tap closes the
            // guide and reaches the second tile.
            tapZone1_->setVisible(false);
            passThrough(tapZone1_->worldPosition());
            tapZone2_->setVisible(true);
            if (Node* f = finger()) f->setPosition(tapZone2_->getPosition() + Vec2(0, 70));
            // The guide counts as seen from the first tile on, even if the second is never tapped.
            LayerMahjongGame::setConfig(kConfigMatchTwoGuideDone, 1);
            break;
        default: break;
    }
    if (checkPending_) {
        // Cleared before the work is queued, so one closed guide posts at most one check.
        checkPending_ = false;
        // After the replayed taps have run, so that the chain finds the screen as the tap left it.
        // A tap passed on that opened a screen of the layer switch or an icon's own screen hands the
        // chain over to that screen, whose close goes on with it; nothing may come up over it meanwhile.
        engine::TouchDispatcher::instance().whenIdle([self] {
            if (MainMapScene::instance && MainMapScene::instance->handOverScreenOpen()) return;
            engine::NotificationCenter::instance().post(kCheckShowLayer);
        });
    }
}

// --- the map's popup chain

namespace {

// Nodes of the map's icons that the chain's guides point at.
constexpr int kQuestIconNodeId = 2957;
constexpr int kMergeIconNodeId = 2956;
constexpr int kMonthlyIconNodeId = 2959;
constexpr int kTreasureIconNodeId = 2950;
constexpr int kJigsawIconNodeId = 2953;
constexpr int kBuildButtonNodeId = 2960;

// A guide the chain started counts as its popup and lets the chain go on when a tap hides it.
bool startedByChain(bool shown) {
    // The mark is set only after the guide has shown. Were it set for a guide that did not, it
    // would stay on the overlay and make some later guide, not started by the chain, post the
    // check.
    if (shown && LayerGuide::instance) LayerGuide::instance->setPostsCheckOnHide(true);
    return shown;
}

// The chain's guides go only on the map's own overlay while it is on the map: on any other overlay
// (one that left the map, or another screen's) a guide would show nowhere, be stored as seen, and
// keep the chain waiting for a tap that never comes.
bool mapOverlayReady(MainMapScene& map, const char* what) {
    LayerGuide* own = map.guide();
    // Three conditions: the map has a guide, it is the live instance, and it is still a child of
    // this map. The static entry points use the instance, so a guide on the map is of no use while
    // another overlay has taken that place.
    if (own && LayerGuide::instance == own && own->getParent() == &map) return true;
    TC_WARN("popup chain: no guide overlay on the map for the %s guide; the chain goes on", what);
    return false;
}

}  // namespace

// Adds two steps to the map's popup chain: the icon guides at order 4 and the build button guide
// at order 23. Both report true only when a guide is really on screen, since the chain then waits
// for its tap.
void registerGuideChainSteps() {
    addPopupChainStep({.order = 4,
                       .due = [] { return LayerGuide::instance != nullptr; },
                       .show = [](MainMapScene& map) {
                           if (!mapOverlayReady(map, "icon")) return false;
                           using Try = bool (*)(engine::Node*);
                           // The order of the list is the priority. The first icon whose guide is
                           // due wins and ends the step, so with the quest and the merge guide
                           // both due, the quest shows now and the merge guide stays due for a
                           // later run.
                           const std::pair<int, Try> guides[] = {
                               {kQuestIconNodeId, &LayerGuide::tryShowLevelQuestGuide},
                               {kMergeIconNodeId, &LayerGuide::tryShowMergeIconGuide},
                               {kMonthlyIconNodeId, &LayerGuide::tryShowMonthlyIconGuide},
                               {kTreasureIconNodeId, &LayerGuide::tryShowTreasureExpressIconGuide},
                               {kJigsawIconNodeId, &LayerGuide::tryShowJigsawIconGuide},
                           };
                           for (const auto& entry : guides) {
                               // A hidden icon (its event not running or not built) gets no guide.
                               engine::Node* icon = map.iconNode(entry.first);
                               // Visibility is tested before the guide is tried, because trying it
                               // stores the step even for an icon nobody can see.
                               if (icon && icon->isVisible() && entry.second(icon)) return startedByChain(true);
                           }
                           // No icon had a guide due, so the chain moves on to its next step.
                           return false;
                       }});
    addPopupChainStep({.order = 23,
                       .due = [] { return SceneBuildIsland::shouldShowButtonGuide() && !SceneVilla::isShow; },
                       .show = [](MainMapScene& map) {
                           // Counts only when it showed: a guide that did not show would never let the
                           // chain go on, and the build choice after it is tried in this run.
                           if (!mapOverlayReady(map, "build button")) return false;
                           return startedByChain(LayerGuide::tryShowBuildButtonGuide(map.iconNode(kBuildButtonNodeId)));
                       }});
}
