#pragma once
// The villa: five rooms furnished one piece (a step) at a time with the stars won in levels. The room
// of the villa being furnished is the main map's background: it pans, its built pieces hop when
// tapped, its marker shows where the next piece goes and opens the build panel, and its pet idles,
// dances, talks and can be dragged. A build spends the stars and plays the pieces' arrival; the last
// step completes the villa and unlocks the next. After the fifth villa the islands take its place.
//
// The statics and the stored state are in scene_villa.cpp; the room's set-up, marker and panning in
// scene_villa_room.cpp; the build in scene_villa_build.cpp; the pet in scene_villa_pet.cpp.
#include <map>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

namespace engine {
class SkeletonAnimation;
class Sprite;
struct Touch;
}  // namespace engine

class SceneVilla : public engine::Layer {
public:
    static constexpr const char* kStarKey = "top_star_num";
    static constexpr const char* kFirstClearKey = "firstClearHouse";
    static constexpr const char* kMaxPetKey = "maxPetIndex";
    static constexpr const char* kRedDotKey = "show_villa_red_dot";
    static constexpr const char* kPetIndexKey = "petIndex";
    // Keys of one villa: the prefix and the villa index.
    static constexpr const char* kFurnitureKeyPrefix = "furnitureIndex_";
    static constexpr const char* kUnlockKeyPrefix = "unlock_pet_";
    static constexpr const char* kCompleteKeyPrefix = "complete_pet_";
    static constexpr const char* kPetXKeyPrefix = "villa_game_cat_pos_x_";
    static constexpr const char* kPetYKeyPrefix = "villa_game_cat_pos_y_";
    static constexpr int kVillaCount = 5;
    static constexpr int kStepCounts[kVillaCount] = {24, 29, 27, 26, 26};

    // Name ids of the room's nodes.
    static constexpr int kRoomId = 287;
    static constexpr int kMarkerId = 621;  // the marker, its button, and the panel's button
    static constexpr int kPanelId = 622;
    static constexpr int kBuildButtonId = 677;
    static constexpr int kCostButtonId = 678;
    static constexpr int kCostLabelId = 681;
    static constexpr int kButtonLabelId = 348;
    static constexpr int kBackgroundButtonId = 321;
    static constexpr int kPetButtonId = 682;
    static constexpr int kMarkerTimelineId = 625;
    static constexpr int kPanelTimelineId = 626;
    static constexpr int kSpeechLayoutId = 683;
    static constexpr int kTipLayoutId = 687;
    static constexpr int kTipNameId = 686;
    static constexpr int kBuildTextId = 304;
    static constexpr int kNotEnoughTextId = 150;
    // Tags besides the pieces' 0..stepCount-1.
    static constexpr int kPetTag = 100;
    static constexpr int kBackgroundTag = 200;
    int markerTag() const { return stepCount_ + 1; }
    int panelTag() const { return stepCount_ + 2; }
    int costTag() const { return stepCount_ + 3; }
    // The panel's timeline: open 0..45, the open loop 45..145, closed 150, close 155..175.
    static constexpr int kPanelOpenFrom = 0, kPanelOpenTo = 45, kPanelLoopTo = 145, kPanelClosedFrame = 150;
    static constexpr int kPanelCloseFrom = 155, kPanelCloseTo = 175;
    // Touches on the map are blocked for the start of a build.
    static constexpr float kBuildBlockSeconds = 1.6f;
    static constexpr float kTipBlockSeconds = 2.0f;
    static constexpr float kPetIdleSeconds = 16.833332f;

    // The villa being furnished, 0..4.
    static inline int m_petIndex = 0;
    static inline bool isShow = false;
    // The villa room now on the map, or null; cleared when it goes.
    static inline SceneVilla* instance = nullptr;

    // --- the stored state
    static int getStarCount();
    static void setStarCount(int stars);
    // Furniture pieces in villa v, and the stars one costs: 3 in the first villa, 6 in the others.
    static int villaStepCount(int villa);
    static int stepCost(int villa);
    // Pieces built in villa v, read within 0..its step count.
    static int builtSteps(int villa);
    // The star price of a piece in the villa being furnished.
    static int buildCost() { return stepCost(m_petIndex); }
    // On entering the map: villa 0 unlocked, the red dot cleared, the highest unlocked villa chosen,
    // and the villa shown until the fifth one is complete.
    static void prepareVillaData();
    // The chain's star wave: the villa shown, more than two stars, and the first villa not cleared.
    static bool shouldShowStarWave();
    // The completion rule: when every step of the villa is built and it is the highest unlocked one,
    // it is marked complete and the next one unlocked (with the red dot; villa 4 unlocks nothing).
    // Runs in the frame the last step is stored, and when a room is set up for such a villa. True
    // when it completed the villa now.
    static bool completeIfBuilt(int villa, int highestVilla);
    static void resetStatics() {
        isShow = false;
        m_petIndex = 0;
        instance = nullptr;
    }

    static SceneVilla* create() { return engine::makeObject<SceneVilla>(); }
    bool init() override;
    ~SceneVilla() override;
    void onExit() override;
    const char* typeName() const override { return "SceneVilla"; }

    // --- the room
    int villa() const { return villa_; }
    int stepCount() const { return stepCount_; }
    int stepsDone() const { return stepsDone_; }
    bool isComplete() const { return stepsDone_ >= stepCount_; }
    // A build's sequence runs (from its start until the room has glided on): new build requests wait.
    bool isBuilding() const { return building_; }
    bool isPanelArmed() const { return panelArmed_; }

    // The one way a build starts, for the room, the popup and the guide: nothing while a build runs
    // or on a complete villa (false). Otherwise the step is stored (the villa completes in this frame
    // when it was the last) and the sequence plays; it spends the stars itself. The caller has checked
    // the stars.
    bool startBuild();
    // Plays one build whose step is stored already.
    void playBuildSequence();
    // Opens the build panel as a marker tap does; the finger hides unless told not to.
    void openPanel(bool hideFinger = true);
    // Closes an open panel (frames 155..175) or shows its closed frame.
    void closePanel();
    void setBuildLabelText(int textId);
    void hideFinger();
    // The marker at the next step's spot and only that step's hint shown.
    void refreshStepMarker();
    // mode 1: the room placed at once at the view of the steps done; mode 2: it glides there in 0.5 s.
    void moveRoomToStep(int mode);
    // "show_villa_view": the next-furniture popup on the map.
    void openBuildPopup();
    // The not-enough-stars tip on the map, with touches blocked for 2 s.
    void showNotEnoughTip();

    // The map forwards its touches here.
    void onTouchBegan(engine::Vec2 point);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(engine::Vec2 point);
    // Every button of the room, told apart by tag.
    void onBuildButton(engine::Widget* widget, engine::TouchEventType type);

    // --- the pet
    void playPetIdle();
    void showPetSpeech();
    void onTick(float dt);
    bool isPetBusy() const { return petBusy_; }
    bool isPetDragging() const { return petDragging_; }
    bool isSpeechShowing() const { return speechShowing_; }
    engine::Node* speechBubble() const { return speech_; }
    engine::Timeline* speechTimeline() const { return speechTimeline_.get(); }

    // --- the build's look
    // How the piece of a build comes in, by the steps done after it: a pop-in after delay, else a fade.
    struct PieceEntrance {
        bool popIn = false;
        float delay = 0;
    };
    static PieceEntrance pieceEntrance(int villa, int steps);
    // The build's flying stars (made on the first build) and those still in the air.
    const std::vector<engine::Sprite*>& flyingStars() const { return stars_; }
    int starsLanding() const { return starsLanding_; }

    // --- what the popups, tests and the scripted player look at
    engine::Node* root() const { return root_; }
    engine::Node* room() const { return room_; }
    engine::Node* marker() const { return marker_; }
    engine::Button* markerButton() const { return markerButton_; }
    engine::Node* panel() const { return panel_; }
    engine::Button* panelButton() const { return panelButton_; }
    engine::Button* buildButton() const { return buildButton_; }
    engine::Button* costButton() const { return costButton_; }
    engine::Button* backgroundButton() const { return backgroundButton_; }
    engine::Button* petButton() const { return petButton_; }
    engine::Node* finger() const { return finger_; }
    engine::SkeletonAnimation* pet() const { return pet_; }
    // Piece i's button, or null.
    engine::Button* piece(int i) const;
    // The old piece that step k's piece replaces, or null.
    engine::Node* oldPiece(int k) const;
    // The villa's extra part of that name id, or null.
    engine::Node* extraPart(int nameId) const;
    engine::Timeline* panelTimeline() const { return panelTimeline_.get(); }
    engine::Timeline* markerTimeline() const { return markerTimeline_.get(); }
    // Villa 0's sub-piece of that name id inside piece step, or null.
    engine::Node* subPiece(int step, int nameId) const;
    // The marker's small picture of step, or null.
    engine::Node* stepHint(int step) const;
    // The room glides to a new view, or piece i hops.
    bool isGliding() const;
    bool isHopping(int i) const;

private:
    friend class SceneVillaTest;
    void bindButton(engine::Widget* button, int tag);
    void bindRoomNodes();
    void bindPieces();
    void panRoom(engine::Vec2 delta);
    void dragPet(engine::Vec2 delta);
    void onFurniturePressed(int tag);
    void onFurnitureReleased(int tag);
    void hopFurniture(engine::Node* piece);
    void tintFurniture(int tag, bool dark);
    void popInPiece(engine::Node* node, bool subPiece, float delay);
    void showBuiltPiece(int built);
    // The build's steps (scene_villa_build.cpp).
    void stopMarkerButton();
    void makeStars();
    void onStarLanded(engine::Vec2 end);
    void refreshStarCounter();
    void finishBuild();
    // The pet's share of the map's touches (scene_villa_pet.cpp). True when the touch is the pet's.
    bool petTouchBegan(engine::Vec2 point);
    void petTouchEnded();

    int villa_ = 0;
    int stepCount_ = 0;
    int stepsDone_ = 0;
    int highestVilla_ = 0;
    bool building_ = false;
    bool panelArmed_ = false;
    bool petDragging_ = false;
    bool petBusy_ = false;
    bool speechShowing_ = false;
    bool placePetFromStep_ = true;
    bool firstStarArrived_ = false;
    float idleTimer_ = 0;
    float idleInterval_ = kPetIdleSeconds;

    engine::Node* root_ = nullptr;
    engine::Node* room_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::Button* markerButton_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Button* panelButton_ = nullptr;
    engine::Button* buildButton_ = nullptr;
    engine::Text* buildLabel_ = nullptr;
    engine::Button* costButton_ = nullptr;
    engine::Text* costLabel_ = nullptr;
    engine::Button* backgroundButton_ = nullptr;
    engine::Button* petButton_ = nullptr;
    engine::Node* finger_ = nullptr;
    engine::SkeletonAnimation* pet_ = nullptr;
    engine::Node* speech_ = nullptr;
    engine::Ref<engine::Timeline> speechTimeline_;
    engine::Ref<engine::Timeline> markerTimeline_;
    engine::Ref<engine::Timeline> panelTimeline_;
    std::vector<engine::Button*> pieces_;
    std::vector<engine::Node*> oldPieces_;  // by step; null where a step has none
    std::vector<engine::Node*> stepHints_;  // the current villa's "guide_%d", by step
    std::map<int, engine::Node*> extraParts_;  // by name id
    std::vector<engine::Sprite*> stars_;    // the build's flying stars, made on first use
    int starsLanding_ = 0;                  // stars of the build still flying; the counter shows them
};
