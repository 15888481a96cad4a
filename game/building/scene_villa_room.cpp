// The villa room's set-up, its marker and views, panning and the pieces' hop.
#include <algorithm>
#include <string>

#include "engine/actions.h"
#include "engine/effects.h"
#include "engine/files.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/touch.h"
#include "game/building/scene_villa.h"
#include "game/building/villa_data.h"
#include "game/building/villa_screens.h"
#include "game/services/display_helpers.h"
#include "game/services/stored_settings.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

using engine::Vec2;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string nameOf(int nameId) { return getNameTableString(nameId); }

constexpr const char* kFrameList = "reasonable/property/mum_restaurant.plist";
constexpr const char* kFingerSkeleton = "los_land/los_windows/dq_doily_floord.skel";
constexpr const char* kFingerAtlas = "los_land/los_windows/dq_doily_floord.atlas";
constexpr const char* kPetSkeleton = "los_land/los_third_party/panda_pet.skel";
constexpr const char* kPetAtlas = "los_land/los_third_party/panda_pet.atlas";
constexpr const char* kShowVillaView = "show_villa_view";
constexpr const char* kTickKey = "villaTick";
constexpr int kMarkerLoopTo = 130;
// Separate tags let a glide or a hop be found and stopped without touching the other actions on
// the node, such as its timeline.
constexpr int kGlideTag = 0x7a11;
constexpr int kHopTag = 0x7a12;
constexpr float kGlideSeconds = 0.5f;
// Each hop ends at this scale whatever the node's scale was before, so it has to match the scale
// at which the pieces rest in the layout.
constexpr float kPieceScale = 1.428f;
constexpr float kHopRise = 15;
constexpr uint8_t kPressedGrey = 213;
constexpr float kViewWidth = 720;
constexpr float kViewHeight = 1280;
constexpr float kTallViewHeight = 1440;
// The pet's drag bounds in room units; the wide second room lets it go further.
constexpr float kPetMinY = 30, kPetMaxY = 1610;
float petMinX(int villa) { return villa == 1 ? -450.0f : -50.0f; }
float petMaxX(int villa) { return villa == 1 ? 1950.0f : 1550.0f; }

void setColour(engine::Node* node, uint8_t grey) {
    if (node) node->setColor(engine::Color3B(grey, grey, grey));
}

}  // namespace

// The order matters: the villa index selects the step counts and the layout, the counts are needed
// to bind the pieces, and the room is placed once its nodes are bound. If the layout fails to
// load, the tick and the observer are not registered.
bool SceneVilla::init() {
    if (!Layer::init()) return false;
    instance = this;
    // The index is stored and read back through the range 0 to kVillaCount - 1, and the value read
    // back, not the one stored, chooses the room.
    store().setInt(kPetIndexKey, m_petIndex);
    m_petIndex = store().getIntInRange(kPetIndexKey, 0, 0, kVillaCount - 1);
    villa_ = m_petIndex;
    highestVilla_ = store().getIntInRange(kMaxPetKey, 0, 0, kVillaCount - 1);

    panelArmed_ = false;
    idleTimer_ = 0;
    petBusy_ = false;
    // Makes the moveRoomToStep call below take the pet's spot from the step's view and overwrite
    // the stored one. That call clears the flag.
    placePetFromStep_ = true;

    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(kFrameList);
    // bindPieces sizes its tables by stepCount_ and shows pieces by stepsDone_, so both are set
    // before it runs.
    stepCount_ = villaStepCount(villa_);
    stepsDone_ = builtSteps(villa_);
    // A kill between the last step's store and its completion leaves a full villa unmarked: mark it now.
    completeIfBuilt(villa_, highestVilla_);

    const villa::RoomSpec& spec = villa::roomSpec(villa_);
    root_ = engine::Layout::loadNode(engine::Layout::fileOf(spec.layoutFile));
    if (!root_) {
        // The map still works without its background; the room takes no touches and builds nothing.
        TC_ERROR("villa: the room of villa %d could not be loaded", villa_);
        return true;
    }
    addChild(root_, 2);
    root_->setPosition(spec.layoutPosition);

    // Must come before bindPieces, which looks for the step guides under markerButton_ and the
    // pieces under room_.
    bindRoomNodes();
    bindPieces();

    schedule([this](float dt) { onTick(dt); }, 1.0f / 60, kTickKey);
    // Mode 1 puts the room in place at once; mode 2 would glide there.
    moveRoomToStep(1);
    refreshStepMarker();
    engine::NotificationCenter::instance().addObserver(this, kShowVillaView,
                                                       [this](engine::Object*) { openBuildPopup(); });
    return true;
}

// The observer and the tick both capture this, so they are removed before the layer leaves.
void SceneVilla::onExit() {
    engine::NotificationCenter::instance().removeAllObservers(this);
    unschedule(kTickKey);
    Layer::onExit();
}

// Finds the room's fixed nodes by name id and keeps them in members. A node that is not found
// stays null and the code using it skips it; without room_ nothing else here is bound.
void SceneVilla::bindRoomNodes() {
    room_ = engine::Layout::child(root_, nameOf(kRoomId));
    if (!room_) return;
    marker_ = engine::Layout::child(room_, nameOf(kMarkerId));
    panel_ = engine::Layout::child(room_, nameOf(kPanelId));
    if (marker_) markerButton_ = engine::Layout::child<engine::Button>(marker_, nameOf(kMarkerId));
    // The panel's button has the same name id as the marker's, so it is the parent passed to the
    // lookup that tells them apart.
    if (panel_) panelButton_ = engine::Layout::child<engine::Button>(panel_, nameOf(kMarkerId));
    bindButton(markerButton_, markerTag());
    bindButton(panelButton_, panelTag());

    markerTimeline_ = engine::Layout::loadTimeline(nameOf(kMarkerTimelineId));
    if (marker_ && markerTimeline_) {
        // The timeline has to run on the node as an action before playing it can move anything.
        marker_->runAction(markerTimeline_.get());
        playButtonTimelineLater(marker_, markerTimeline_.get(), 0, kMarkerLoopTo, 0);
    }
    if (marker_) {
        if (auto* finger = engine::SkeletonAnimation::create(kFingerSkeleton, kFingerAtlas, 1.2f)) {
            finger->setAnimation(0, "animation", true);
            finger->setPosition(3, -4);
            finger->setRotation(-30);
            marker_->addChild(finger);
            finger_ = finger;
            // The finger helps a player who has been shown the first build and can pay for a few more.
            finger_->setVisible(store().getBool(kFirstClearKey, false) && getStarCount() > 2 * buildCost());
        }
    }

    panelTimeline_ = engine::Layout::loadTimeline(nameOf(kPanelTimelineId));
    if (panel_ && panelTimeline_) {
        panel_->runAction(panelTimeline_.get());
        // Holds the panel on the first frame of its opening until something plays it from there.
        panelTimeline_->gotoFrameAndPause(kPanelOpenFrom);
    }
    // refreshStepMarker returns early for a complete villa, so the marker and panel hidden here
    // are not shown again by it.
    if (isComplete()) {
        if (marker_) marker_->setVisible(false);
        if (panel_) panel_->setVisible(false);
    }

    backgroundButton_ = engine::Layout::child<engine::Button>(root_, nameOf(kBackgroundButtonId));
    bindButton(backgroundButton_, kBackgroundTag);

    if (panelButton_) {
        buildButton_ = engine::Layout::child<engine::Button>(panelButton_, nameOf(kBuildButtonId));
        costButton_ = engine::Layout::child<engine::Button>(panelButton_, nameOf(kCostButtonId));
    }
    // Shares the panel's tag, so the shared handler cannot tell a press on the build button from
    // one on the panel. The cost button has a tag of its own.
    bindButton(buildButton_, panelTag());
    bindButton(costButton_, costTag());
    if (buildButton_) buildLabel_ = engine::Layout::child<engine::Text>(buildButton_, nameOf(kButtonLabelId));
    if (costButton_) costLabel_ = engine::Layout::child<engine::Text>(costButton_, nameOf(kCostLabelId));
    if (costLabel_) costLabel_->setString(std::to_string(buildCost()));

    petButton_ = engine::Layout::child<engine::Button>(room_, nameOf(kPetButtonId));
    bindButton(petButton_, kPetTag);
    if (petButton_) {
        petButton_->setScale(1.0f);
        pet_ = engine::SkeletonAnimation::create(kPetSkeleton, kPetAtlas, 1.0f);
        if (pet_) {
            pet_->setPosition(65, 166);
            petButton_->addChild(pet_);
        }
        const std::string speechFile = nameOf(kSpeechLayoutId);
        // Without its bubble the pet only keeps quiet.
        if (engine::Files::instance().exists(speechFile)) speech_ = engine::Layout::loadNode(speechFile);
        if (speech_) {
            // The bubble is a child of the pet's button, so it follows the pet when dragged; z 20
            // draws it above the pet's skeleton.
            speech_->setPosition(270, 270);
            petButton_->addChild(speech_, 20);
            speechTimeline_ = engine::Layout::loadTimeline(speechFile);
            if (speechTimeline_) {
                speech_->runAction(speechTimeline_.get());
                speechTimeline_->gotoFrameAndPause(0);
            }
        } else {
            TC_INFO("villa: the pet's speech bubble is not there");
        }
        // Also sets idleInterval_, which onTick compares with, so it is called even when the
        // skeleton could not be created.
        playPetIdle();
    }
}

// Fills tables indexed by step with the room's pieces, old pieces and hints, then sets what shows
// for stepsDone_. Step i counts as built when i < stepsDone_: with 3 steps done, pieces 0, 1 and 2
// show and piece 3 stays hidden.
void SceneVilla::bindPieces() {
    engine::Node* guides = nullptr;
    // Guide groups are numbered from 1 and villas from 0, so villa 0 shows node_guide_1 and hides
    // the others. Without a marker button the loop does not run and the hints stay null.
    for (int k = 1; k <= kVillaCount && markerButton_; ++k) {
        engine::Node* node = markerButton_->getChildByName(TextFormatter::numbered("node_guide_", k));
        if (!node) continue;
        node->setVisible(k - 1 == villa_);
        if (k - 1 == villa_) guides = node;
    }

    // Every slot starts null, so a node missing from the layout leaves a gap instead of shifting
    // later steps.
    pieces_.assign(static_cast<std::size_t>(stepCount_), nullptr);
    oldPieces_.assign(static_cast<std::size_t>(stepCount_), nullptr);
    stepHints_.assign(static_cast<std::size_t>(stepCount_), nullptr);
    for (int i = 0; i < stepCount_; ++i) {
        const auto at = static_cast<std::size_t>(i);
        engine::Button* piece = engine::Layout::child<engine::Button>(room_, TextFormatter::numbered("furniture_", i));
        pieces_[at] = piece;
        // The tag is the step index, which onFurniturePressed and onFurnitureReleased use to find
        // the piece again.
        bindButton(piece, i);
        if (guides) stepHints_[at] = guides->getChildByName(TextFormatter::numbered("guide_", i));
        if (piece) piece->setVisible(i < stepsDone_);
        if (!villa::hasOldPiece(villa_, i)) continue;
        // Step 1 of the first villa takes its old piece from a name id; the other old pieces are
        // found by number.
        const bool group = villa_ == 0 && i == 1;
        engine::Node* old = engine::Layout::child(
            room_, group ? nameOf(villa::kFirstOldPieceId) : TextFormatter::numbered("furniture_old_", i));
        oldPieces_[at] = old;
        // An old piece whose step is not yet built keeps the visibility the layout gives it.
        if (old && i < stepsDone_) old->setVisible(false);
    }
    if (villa_ == 0) {
        for (int id : villa::kFirstOldPieceSiblingIds) {
            if (engine::Node* sibling = engine::Layout::child(room_, nameOf(id))) sibling->setVisible(false);
        }
        // Piece 13 takes piece 12's place.
        if (stepsDone_ >= villa::kReplacedFrom && pieces_[villa::kReplacedPiece]) {
            // Steps count from 0, so piece 13 is built once 14 steps are done. At 13 piece 12
            // still shows; from 14 this undoes the visibility the loop above gave it.
            pieces_[villa::kReplacedPiece]->setVisible(false);
        }
        for (int step : villa::kSubPieceSteps) {
            // At 8 steps done, piece 7 appears together with its sub-pieces. Those of piece 23 are
            // switched on too, but a hidden parent hides its children, so they appear when piece
            // 23 does, at 24 steps.
            engine::Button* owner = pieces_[static_cast<std::size_t>(step)];
            for (int id : villa::kSubPieceIds) {
                engine::Node* sub = owner ? engine::Layout::child(owner, nameOf(id)) : nullptr;
                if (sub) sub->setVisible(stepsDone_ >= villa::kSubPiecesShownFrom);
            }
        }
    }

    extraParts_.clear();
    // An extra part carries its step's tag, so pressing it counts as pressing that step's piece. A
    // node that is not a widget is still kept, and bindButton ignores the null from the cast.
    for (const villa::ExtraPart& part : villa::extraParts(villa_)) {
        engine::Node* node = engine::Layout::child(room_, nameOf(part.nameId));
        if (!node) continue;
        extraParts_[part.nameId] = node;
        bindButton(dynamic_cast<engine::Widget*>(node), part.step);
        // The same rule as for pieces: a part of step 5 is hidden at 5 steps done and shown at 6.
        if (!part.keepsLayoutVisibility) node->setVisible(stepsDone_ > part.step);
    }
}

// Reads the built count afresh and points at the next step, whose index equals that count. With 4
// steps built, steps 0 to 3 are done, the marker goes to the spot of step 4 and hint 4 alone
// shows.
void SceneVilla::refreshStepMarker() {
    stepsDone_ = builtSteps(villa_);
    if (isComplete()) return;
    const Vec2 spot = villa::markerSpot(villa_, stepsDone_);
    if (marker_) {
        marker_->setVisible(true);
        marker_->setPosition(spot);
    }
    // The panel takes the marker's height, but its x goes through panelX, which keeps it inside
    // the room.
    if (panel_) panel_->setPosition(villa::panelX(villa_, spot.x), spot.y);
    for (std::size_t i = 0; i < stepHints_.size(); ++i) {
        if (stepHints_[i]) stepHints_[i]->setVisible(static_cast<int>(i) == stepsDone_);
    }
}

// Moves the room and the pet to the view for stepsDone_. It uses the member as it stands, so
// stepsDone_ must be up to date before the call.
void SceneVilla::moveRoomToStep(int mode) {
    const villa::RoomView view = villa::roomView(villa_, stepsDone_);
    const Vec2 fallback = villa::roomSpec(villa_).defaultPetSpot;
    const std::string xKey = numberedKey(kPetXKeyPrefix, villa_);
    const std::string yKey = numberedKey(kPetYKeyPrefix, villa_);
    const int minX = static_cast<int>(petMinX(villa_)), maxX = static_cast<int>(petMaxX(villa_));
    // -1 is the default for a spot not stored yet, and std::min keeps it inside the range being
    // read. The default spot is then stored, so later reads find one.
    if (store().getIntInRange(xKey, -1, std::min(-1, minX), maxX) == -1) {
        store().setInt(xKey, static_cast<int>(fallback.x));
        store().setInt(yKey, static_cast<int>(fallback.y));
    }
    Vec2 pet;
    if (placePetFromStep_) {
        pet = view.petSpot;
        store().setInt(xKey, static_cast<int>(pet.x));
        store().setInt(yKey, static_cast<int>(pet.y));
        placePetFromStep_ = false;
    } else {
        // Reads the spot within the same limits that dragPet enforces, so the two must change
        // together.
        pet.x = static_cast<float>(store().getIntInRange(xKey, static_cast<int>(fallback.x), minX, maxX));
        pet.y = static_cast<float>(store().getIntInRange(yKey, static_cast<int>(fallback.y), static_cast<int>(kPetMinY),
                                                          static_cast<int>(kPetMaxY)));
    }
    if (petButton_) petButton_->setPosition(pet);
    if (!room_) return;
    const Vec2 target(view.room.x, isTallScreen() ? view.tallY : view.room.y);
    // An unfinished glide would go on setting the position and fight the new move.
    room_->stopAllActionsByTag(kGlideTag);
    if (mode == 2) {
        engine::Action* glide = engine::MoveTo::create(kGlideSeconds, target);
        glide->setTag(kGlideTag);
        room_->runAction(glide);
    } else {
        room_->setPosition(target);
    }
}

// The popup is added to the room's parent, not to the room, so it does not move when the room is
// panned.
void SceneVilla::openBuildPopup() {
    if (!getParent()) {
        TC_WARN("villa: the room is on no map, so the next-furniture popup cannot open");
        return;
    }
    openVillaBuildSelect(getParent());
}

// The result is not needed here: petDragging_ tells onTouchMoved whether this touch moves the pet
// or the room.
void SceneVilla::onTouchBegan(engine::Vec2 point) { petTouchBegan(point); }

void SceneVilla::onTouchMoved(const engine::Touch& touch) {
    if (!isShow || !room_) return;
    const Vec2 delta = touch.location - touch.previousLocation;
    if (petDragging_) {
        dragPet(delta);
        return;
    }
    panRoom(delta);
}

void SceneVilla::onTouchEnded(engine::Vec2) { petTouchEnded(); }

// Keeps the room covering the view; the caller has checked room_. With a width of 1600 and an
// anchor of 0.5, x stays between 720 - 1600 + 800 = -80 and 800. The limits are applied one after
// the other, so for a room narrower than the view the second one wins.
void SceneVilla::panRoom(engine::Vec2 delta) {
    const engine::Size size = villa::roomSpec(villa_).size;
    const Vec2 anchor = room_->getAnchorPoint();
    const float viewHeight = isTallScreen() ? kTallViewHeight : kViewHeight;
    Vec2 p = room_->getPosition() + delta;
    const float w = size.width, h = size.height;
    p.x = std::min(p.x, w * anchor.x);
    p.x = std::max(p.x, kViewWidth - w + w * anchor.x);
    p.y = std::min(p.y, h * anchor.y);
    p.y = std::max(p.y, viewHeight - h + h * anchor.y);
    // A glide still running would pull the room back towards its target on the next frame.
    room_->stopAllActionsByTag(kGlideTag);
    room_->setPosition(p);
}

// The position is clamped on each move but stored only by petTouchEnded, when the drag is over.
void SceneVilla::dragPet(engine::Vec2 delta) {
    if (!petButton_) return;
    Vec2 p = petButton_->getPosition() + delta;
    p.x = std::clamp(p.x, petMinX(villa_), petMaxX(villa_));
    p.y = std::clamp(p.y, kPetMinY, kPetMaxY);
    petButton_->setPosition(p);
}

// All buttons share one handler, so the tag is what tells it which was pressed.
void SceneVilla::bindButton(engine::Widget* button, int tag) {
    if (!button) return;
    button->setTag(tag);
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onBuildButton(w, type); });
}

void SceneVilla::onFurniturePressed(int tag) {
    // The second piece of every villa stays put when pressed.
    if (tag == 1 || tag < 0 || tag >= stepCount_) return;
    const villa::PressLook look = villa::pressLook(villa_, tag);
    hopFurniture(piece(tag));
    // A partner missing from the room comes back null, which hopFurniture ignores.
    for (int id : look.partnerIds) hopFurniture(extraPart(id));
    if (look.darkens) tintFurniture(tag, true);
}

// Undoes the tint alone, as a hop ends by itself. It asks pressLook again, so the same nodes that
// darkened on the press turn light.
void SceneVilla::onFurnitureReleased(int tag) {
    if (tag < 0 || tag >= stepCount_) return;
    if (villa::pressLook(villa_, tag).darkens) tintFurniture(tag, false);
}

void SceneVilla::hopFurniture(engine::Node* node) {
    // A hop already under way finishes first, so quick presses never walk the piece off its place.
    if (!node || node->getActionByTag(kHopTag)) return;
    auto* widget = dynamic_cast<engine::Widget*>(node);
    // The widget takes no presses until the last action of the sequence enables it again.
    if (widget) widget->setEnabled(false);
    // The rise of 15 and the equal fall cancel out, so the node ends where it began. It then
    // stretches to 1.55 by 1.35 and settles at kPieceScale, 0.5 seconds after the start.
    engine::Action* hop = engine::Sequence::create({
        engine::MoveBy::create(0.15f, Vec2(0, kHopRise)),
        engine::MoveBy::create(0.15f, Vec2(0, -kHopRise)),
        engine::ScaleTo::create(0.1f, 1.55f, 1.35f),
        engine::ScaleTo::create(0.1f, kPieceScale),
        engine::CallFunc::create([widget] {
            if (widget) widget->setEnabled(true);
        }),
    });
    hop->setTag(kHopTag);
    node->runAction(hop);
}

void SceneVilla::tintFurniture(int tag, bool dark) {
    // 255 multiplies the texture by one, which restores its own colours.
    const uint8_t grey = dark ? kPressedGrey : 255;
    setColour(piece(tag), grey);
    const villa::PressLook look = villa::pressLook(villa_, tag);
    if (!look.partnersDarken) return;
    for (int id : look.partnerIds) setColour(extraPart(id), grey);
}

bool SceneVilla::isGliding() const { return room_ && room_->getActionByTag(kGlideTag); }

bool SceneVilla::isHopping(int i) const {
    engine::Node* node = piece(i);
    return node && node->getActionByTag(kHopTag);
}

// An index outside the table gives null, including stepCount_ itself, which is what the next step
// is once all are built. Before bindPieces the table is empty, so any index gives null.
engine::Button* SceneVilla::piece(int i) const {
    if (i < 0 || i >= static_cast<int>(pieces_.size())) return nullptr;
    return pieces_[static_cast<std::size_t>(i)];
}

engine::Node* SceneVilla::oldPiece(int k) const {
    if (k < 0 || k >= static_cast<int>(oldPieces_.size())) return nullptr;
    return oldPieces_[static_cast<std::size_t>(k)];
}

// Looked up by name id, not by step, as one step may have several parts.
engine::Node* SceneVilla::extraPart(int nameId) const {
    auto it = extraParts_.find(nameId);
    return it == extraParts_.end() ? nullptr : it->second;
}

engine::Node* SceneVilla::subPiece(int step, int nameId) const {
    engine::Button* owner = piece(step);
    return owner ? owner->getChildByName(nameOf(nameId)) : nullptr;
}

engine::Node* SceneVilla::stepHint(int step) const {
    if (step < 0 || step >= static_cast<int>(stepHints_.size())) return nullptr;
    return stepHints_[static_cast<std::size_t>(step)];
}
