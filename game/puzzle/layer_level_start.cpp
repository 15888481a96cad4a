/*
 * Runs the popup that prepares a level, from choosing boosters to starting play or closing. init
 * finds the nodes, attaches the booster buttons and starts a one-second tick that calls refresh;
 * onTouch then leads to startLevel, close, the lives refill or a video request. A watched video
 * comes back through onVideoWatched, which stores the prize and runs a roulette that ends in
 * startLevel. The flags closing_, starting_ and rouletteRunning_ keep these ways out from
 * overlapping, while the chosen boosters and the stored prize live outside the popup object.
 */
#include "game/puzzle/layer_level_start.h"

#include <string>

#include "engine/actions.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "game/inventory/item_booster_button.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/layer_lives.h"
#include "game/inventory/layer_lives_refill.h"
#include "game/map/main_map_scene.h"
#include "game/map/play_scene.h"
#include "game/map/layer_guide.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/rewarded_video_bridge.h"
#include "game/services/text_service.h"

// The slot arrays are indexed by item - 3 and the image numbers run from 1 to 4, so a change of
// either constant needs both looked at again.
static_assert(LayerLevelStart::kFirstBooster == 3 && LayerLevelStart::kBoosterCount == 4,
              "the pre-level boosters are items 3 to 6");

namespace {

std::string name(int id) { return getNameTableString(id); }

void post(const char* notification) { engine::NotificationCenter::instance().post(notification); }

// The tick has a key of its own so that close can stop it by name.
constexpr const char* kTickKey = "level_start_tick";
constexpr const char* kSpinKey = "roulette_spin";
constexpr float kTallScreenRaise = 80;
constexpr float kPlayButtonLift = 15;
// Below this level the play button always sits higher.
constexpr int kLiftBelowLevel = 9;
// The roulette's steps.
constexpr int kRouletteLastFrame = 176;
// Lead, spin, particle delay and start delay add up to about 3.72 seconds between the start of the
// sequence and the start of the level.
constexpr float kRouletteLeadSeconds = 1.0f / 6.0f;
constexpr float kSpinStepSeconds = 0.1f;
constexpr float kSpinSeconds = 2.1333f;
constexpr float kParticleDelaySeconds = 0.21667f;
constexpr float kStartDelaySeconds = 1.2f;
constexpr int kParticleZOrder = 100;

}  // namespace

// The accepted range is 3 to 6, and -1 stands for no waiting booster.
int LayerLevelStart::wonVideoBooster() {
    return engine::SettingsStore::instance().getIntInRange(kWonBoosterKey, -1, kFirstBooster,
                                                           kFirstBooster + kBoosterCount - 1);
}

// There is room for one waiting booster, so an earlier one has to be credited before the key is
// overwritten. If 4 waits and 6 is won, the player's count of 4 rises by one and 6 is stored. An
// item outside 3 to 6 changes nothing.
void LayerLevelStart::storeWonVideoBooster(int item) {
    if (!isPreLevelBooster(item)) return;
    const int waiting = wonVideoBooster();
    if (isPreLevelBooster(waiting)) {
        TC_WARN("level start: booster %d won earlier still waits; it goes to the player's boosters", waiting);
        ItemInventory::changeCount(static_cast<GameItem>(waiting), 1);
    }
    engine::SettingsStore::instance().setInt(kWonBoosterKey, item);
}

void LayerLevelStart::clearWonVideoBooster() { engine::SettingsStore::instance().remove(kWonBoosterKey); }

// Static, so it can run after the popup is gone. The remainder by 4 picks 0 to 3, and adding 3
// gives the item: a random 10 gives 2, so booster 5.
void LayerLevelStart::creditVideoWithoutPopup() {
    const int item = kFirstBooster + static_cast<int>(engine::Random::cRand() % kBoosterCount);
    storeWonVideoBooster(item);
    TC_INFO("level start: the video wins booster %d, which waits for the next level start", item);
}

// Unlimited time counts even when the stored number of lives is 0.
bool LayerLevelStart::hasLife() { return LayerLives::isUnlimitedNow() || LayerLives::count() > 0; }

// The double remainder keeps negative counts in range. Spin 5 gives 1 and the digit 2, so
// "pop/public/booster_item_102.png"; spin -1 gives 3 and the digit 4.
std::string LayerLevelStart::boosterImageFor(int spin) {
    const int digit = (spin % kBoosterCount + kBoosterCount) % kBoosterCount + 1;
    std::string frame = kBoosterImagePrefix;
    frame += std::to_string(digit);
    frame += ".png";
    return frame;
}

LayerLevelStart::LayerLevelStart() = default;

bool LayerLevelStart::init() {
    if (!Layer::init()) return false;
    level_ = LevelStore::currentLevel();
    const std::string file = name(kLayoutId);
    PopupLayout popup;
    if (!loadPopupLayout(file, "level-start popup", popup)) return false;
    // Past this check the raw node pointers are used without null tests, so a node newly used
    // below must be added to the test in findNodes.
    if (!findNodes(popup.root)) {
        TC_ERROR("level-start popup: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        return false;
    }
    root_ = popup.root;
    timeline_ = popup.timeline;
    // The opening sound, the layout raised on a tall screen, the dimming and the opening frames.
    openPopupLayout(this, popup, 200, 0, 28);

    // The two play buttons share a tag and so behave alike; which of them is seen depends on the
    // video panel.
    bindButton(closeButton_, kCloseTag);
    bindButton(playButton_, kPlayTag);
    bindButton(videoPlayButton_, kPlayTag);
    bindButton(videoButton_, kVideoTag);

    // One won booster waits at a time: while one does, no video is offered.
    const bool boosterWaits = isPreLevelBooster(wonVideoBooster());
    const bool videoOffered = level_ >= kVideoLevel && RewardedVideoBridge::isReady && !boosterWaits;
    // The panel holds a play button of its own, so the plain one takes the opposite visibility and
    // one play button shows at a time.
    videoPanel_->setVisible(videoOffered);
    playButton_->setVisible(!videoOffered);

    for (engine::Button* button : {playButton_, videoPlayButton_, videoButton_})
        setLabelTextById(button->getTitleRenderer(), kPlayTextId);
    setLabelTextById(videoNote_, kVideoNoteTextId);
    std::string levelLine = getStringById(kLevelTextId);
    levelLine += " ";
    levelLine += std::to_string(level_);
    setLabelText(title_, levelLine);
    setLabelTextById(boosterHint_, kChooseTextId);

    // The panel sits under the layout root, beside the content, and gets its own extra raise. It
    // starts hidden until refresh finds a booster in unlimited time.
    if (isTallScreen()) unlimitedPanel_->setPositionY(unlimitedPanel_->getPositionY() + kTallScreenRaise);
    unlimitedPanel_->setVisible(false);

    // Has to start as true, since attachBoosterButtons can only turn it false.
    bool allReady = true;
    attachBoosterButtons(allReady);
    // Decided once as the popup opens; a booster gained or used up later does not move the button.
    if (allReady || level_ < kLiftBelowLevel) playButton_->setPositionY(playButton_->getPositionY() + kPlayButtonLift);

    // A caller can hand over a guide only after create has returned, so asking for it directly in
    // init would find none.
    runAfterDelay(this, [this] { askForBoosterGuides(); }, kGuideDelaySeconds);

    videoFinalBooster = -1;
    spinCounter_ = 0;
    // Comes after the booster buttons are attached, so that the first picture is complete without
    // waiting a second for the tick.
    refresh();

    // The callback captures this popup, so the registration must end with it; the destructor
    // removes it.
    engine::NotificationCenter::instance().addObserver(this, RewardedVideoBridge::kWatchedNotification,
                                                       [this](engine::Object*) { onVideoWatched(); });
    // Each tick moves the video button to the next booster image and brings the unlimited
    // countdown up to date.
    schedule(
        [this](float) {
            ++spinCounter_;
            refresh();
        },
        1.0f, kTickKey);
    TC_INFO("level start: the popup of level %d opens%s%s", level_, videoOffered ? " with the video" : "",
            boosterWaits ? "; a booster won by a video waits for the level" : "");
    return true;
}

// The guide is released only if it still points here, so a source set by another popup is left
// alone. The handle keeps the guide alive until this is done.
LayerLevelStart::~LayerLevelStart() {
    engine::NotificationCenter::instance().removeAllObservers(this);
    if (guide_ && guide_->boosterSource() == this) guide_->setBoosterSource(nullptr);
}

// Collects the nodes first and judges them in one test at the end; only a missing panel ends the
// search early. Lookups below a missing parent are skipped, which leaves their pointers null for
// that test.
bool LayerLevelStart::findNodes(engine::Node* root) {
    engine::Node* panel = engine::Layout::childByPath(root, name(kContentId) + "/" + name(kPanelId));
    if (!panel) return false;
    closeButton_ = engine::Layout::child<engine::Button>(panel, name(kCloseButtonId));
    playButton_ = engine::Layout::child<engine::Button>(panel, name(kPlayButtonId));
    videoPanel_ = engine::Layout::child(panel, name(kVideoPanelId));
    if (videoPanel_) {
        // This button has the same name id as the plain play button and is told apart by its
        // parent, so it must be looked up in the video panel.
        videoPlayButton_ = engine::Layout::child<engine::Button>(videoPanel_, name(kPlayButtonId));
        videoButton_ = engine::Layout::child<engine::Button>(videoPanel_, name(kVideoButtonId));
        videoNote_ = engine::Layout::child<engine::Text>(videoPanel_, name(kVideoNoteId));
    }
    if (videoButton_)
        videoBoosterImage_ =
            engine::Layout::childByPath(videoButton_, name(kVideoBoosterHolderId) + "/" + name(kBoosterImageId));
    if (engine::Node* titleBox = engine::Layout::child(panel, name(kTitleId)))
        title_ = engine::Layout::child<engine::Text>(titleBox, "Text");
    boosterHint_ = engine::Layout::child<engine::Text>(panel, name(kBoosterHintId));
    engine::Node* row = engine::Layout::child(panel, name(kBoosterRowId));
    // Starts false without a row, because the loop is then skipped and could not report the
    // missing slots.
    bool slotsFound = row != nullptr;
    // Node names count from 1 and the array from 0, so the node numbered 4 goes to index 3.
    for (int i = 1; row && i <= kBoosterCount; ++i) {
        slots_[static_cast<std::size_t>(i - 1)] = engine::Layout::child(row, getNumberedName(kBoosterSlotPrefixId, i));
        slotsFound = slotsFound && slots_[static_cast<std::size_t>(i - 1)];
    }
    unlimitedPanel_ = engine::Layout::child(root, name(kUnlimitedPanelId));
    engine::Node* unlimitedContent = unlimitedPanel_ ? engine::Layout::child(unlimitedPanel_, name(kUnlimitedContentId)) : nullptr;
    bool iconsFound = unlimitedContent != nullptr;
    for (int n = 1; unlimitedContent && n <= kBoosterCount; ++n) {
        unlimitedIcons_[static_cast<std::size_t>(n - 1)] =
            engine::Layout::child(unlimitedContent, getNumberedName(kUnlimitedIconPrefixId, n));
        iconsFound = iconsFound && unlimitedIcons_[static_cast<std::size_t>(n - 1)];
    }
    if (unlimitedContent)
        if (engine::Node* timeBox = engine::Layout::child(unlimitedContent, name(kUnlimitedTimeId)))
            unlimitedTime_ = engine::Layout::child<engine::Text>(timeBox, "Text");
    // init writes a text into each of these three titles, so a button without a title renderer
    // counts as missing.
    auto hasTitle = [](engine::Button* b) { return b && b->getTitleRenderer(); };
    return closeButton_ && hasTitle(playButton_) && hasTitle(videoPlayButton_) && hasTitle(videoButton_) &&
           videoBoosterImage_ && videoNote_ && title_ && boosterHint_ && slotsFound && iconsFound && unlimitedTime_;
}

void LayerLevelStart::bindButton(engine::Button* button, int tag) {
    button->setTag(tag);
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) { onTouch(w, type); });
}

// Earlier choices are dropped before the buttons appear. allReady stays true only if each of the
// four boosters is in stock or in unlimited time: counts of 2, 1, 0 and 5 make it false unless the
// third is unlimited.
void LayerLevelStart::attachBoosterButtons(bool& allReady) {
    clearChoices();
    const std::string file = name(ItemBoosterButton::kLayoutId);
    for (int i = 0; i < kBoosterCount; ++i) {
        const auto item = static_cast<GameItem>(kFirstBooster + i);
        allReady = allReady && (ItemInventory::count(item) >= 1 || ItemInventory::isUnlimitedNow(item));
        // Loaded anew for each booster, as each slot takes a node tree of its own.
        engine::Node* root = engine::Layout::loadNode(file);
        ItemBoosterButton* button = root ? ItemBoosterButton::create() : nullptr;
        // One failed button does not stop the popup: its entry in buttons_ stays null, and loops
        // over that array test for it.
        if (!button) {
            TC_ERROR("level-start popup: the button of booster %d could not be made", static_cast<int>(item));
            continue;
        }
        slots_[static_cast<std::size_t>(i)]->addChild(root);
        // Set before attach, so that the button already has its booster when it is wired up.
        button->item = item;
        if (button->attach(root, this)) buttons_[static_cast<std::size_t>(i)] = button;
    }
}

void LayerLevelStart::askForBoosterGuides() {
    // A popup already on its way out points at no booster: its guide waits for the next popup.
    if (closing_ || starting_) return;
    for (int i = 0; i < kBoosterCount; ++i) {
        const auto item = static_cast<GameItem>(kFirstBooster + i);
        // A guide belongs to the level that unlocks its booster; on other levels the item is
        // passed over.
        if (ItemInventory::unlockLevel(item) != level_) continue;
        // The retry popup of a lost level comes without a guide overlay: no guide then.
        if (!guide_) {
            TC_DEBUG("level start: no guide overlay for the guide of booster %d", static_cast<int>(item));
            continue;
        }
        guide_->tryShowBoosterGuide(slots_[static_cast<std::size_t>(i)]->worldPosition(), item);
    }
}

// Swapping guides first takes this popup out of the old one, if it is still the source there.
// Handing in the same guide again changes nothing, and null just drops it.
void LayerLevelStart::setGuide(LayerGuide* guide) {
    if (guide_ && guide_.get() != guide && guide_->boosterSource() == this) guide_->setBoosterSource(nullptr);
    guide_ = guide;
}

// Items 3 to 6 map to indexes 0 to 3. The result is also null for a valid item whose button could
// not be made.
ItemBoosterButton* LayerLevelStart::boosterButton(int item) const {
    return isPreLevelBooster(item) ? buttons_[static_cast<std::size_t>(item - kFirstBooster)].get() : nullptr;
}

engine::Node* LayerLevelStart::boosterSlot(int item) const {
    return isPreLevelBooster(item) ? slots_[static_cast<std::size_t>(item - kFirstBooster)] : nullptr;
}

// Takes the icon's number from 1 to 4, not an item; other numbers give null.
engine::Node* LayerLevelStart::unlimitedIcon(int n) const {
    return n >= 1 && n <= kBoosterCount ? unlimitedIcons_[static_cast<std::size_t>(n - 1)] : nullptr;
}

// A null node or one that is not a sprite is left as it is.
void LayerLevelStart::setImage(engine::Node* image, int spin) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(image)) sprite->setSpriteFrame(boosterImageFor(spin));
}

// Called by init and by each tick. It also writes to isSelect, so an unlimited booster is chosen
// again within a second if something cleared its flag.
void LayerLevelStart::refresh() {
    if (!root_) return;
    setImage(videoBoosterImage_, spinCounter_);
    for (const auto& button : buttons_)
        if (button) button->refresh();
    // A booster in unlimited time is always chosen; the last of them in this order is the one shown.
    int shown = -1;
    for (int i = 0; i < kBoosterCount; ++i) {
        const auto item = static_cast<GameItem>(kFirstBooster + i);
        if (!ItemInventory::isUnlocked(item) || !ItemInventory::isUnlimitedNow(item)) continue;
        isSelect[static_cast<std::size_t>(i)] = true;
        // Later items overwrite earlier ones. With 3 and 5 unlimited, both are chosen, but shown
        // ends at 2, so the clock and icon are those of booster 5.
        shown = i;
    }
    unlimitedPanel_->setVisible(shown >= 0);
    // Without an unlimited booster there is no item to read a time for, and the hidden panel can
    // keep its old contents.
    if (shown < 0) return;
    setLabelText(unlimitedTime_, formatClockShort(ItemInventory::unlimitedSecondsLeft(static_cast<GameItem>(kFirstBooster + shown))));
    for (int i = 0; i < kBoosterCount; ++i) unlimitedIcons_[static_cast<std::size_t>(i)]->setVisible(i == shown);
}

void LayerLevelStart::onTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type)) return;
    // On its way out, or while the roulette runs (it starts the level itself), the popup takes no press.
    if (closing_ || starting_ || rouletteRunning_) return;
    switch (sender->getTag()) {
        case kVideoTag:
            // Checked before the video because the roulette after it goes straight to startLevel,
            // which does not look at lives.
            if (!hasLife()) {
                openLivesRefill();
                return;
            }
            // One request per popup: a second press while the video is on asks for no second one.
            if (videoAsked_) return;
            videoAsked_ = true;
            playSoundEffect("aad_far_if");
            // The fallback is a static function and holds no pointer to this popup, so it stays
            // callable after the popup is destroyed.
            RewardedVideoBridge::request(kVideoLevelStart, &LayerLevelStart::creditVideoWithoutPopup);
            return;
        case kPlayTag:
            playSoundEffect("aad_far_if");
            if (hasLife())
                startLevel();
            else
                openLivesRefill();
            return;
        case kCloseTag: close(); return;
        default: return;
    }
}

// Reached from a play press and from the roulette, and the flag lets the first call through alone.
// Unlike close, it leaves the choices in place, because the level about to start needs them.
void LayerLevelStart::startLevel() {
    if (starting_ || closing_) return;
    starting_ = true;
    // The booster buttons take touches of their own, which the flags tested in onTouch do not
    // stop.
    for (const auto& button : buttons_)
        if (button) button->setTouchable(false);
    // Reads the stored board, so that the play layer resumes it when it belongs to this level.
    LayerMahjongGame::hasSavedBoard();
    TC_INFO("level start: level %d starts", level_);
    PlayScene::start();
}

// The refill goes beside this popup under the same parent, and no flag is set here, so the player
// can press play again afterwards.
void LayerLevelStart::openLivesRefill() {
    engine::Node* parent = getParent();
    if (!parent) return;
    // One refill popup at a time.
    if (parent->getChildByName(kLivesRefillName)) return;
    LayerLivesRefill* refill = LayerLivesRefill::create();
    if (!refill) {
        TC_WARN("level start: the lives refill popup could not be made");
        return;
    }
    // The name is what the check above looks for on the next press.
    parent->addChild(refill, getLocalZOrder(), kLivesRefillName);
    TC_INFO("level start: no life left; the lives refill popup opens");
}

// The order matters: the tick and the booster buttons, which could both set a choice, are stopped
// before the choices are cleared.
void LayerLevelStart::close() {
    closing_ = true;
    // No choice outlives a popup closed without a level; the tick would choose an unlimited one again.
    unschedule(kTickKey);
    for (const auto& button : buttons_)
        if (button) button->setTouchable(false);
    clearChoices();
    if (isPreLevelBooster(wonVideoBooster()))
        TC_INFO("level start: the booster won by a video waits for the next level start");
    // The closing frames run while the delayed callback below waits; it removes the popup as its
    // last act.
    timeline_->gotoFrameAndPlay(80, 100, false);
    runAfterDelay(
        this,
        [this] {
            post("show_3d_dice");
            post("check_show_layer");
            removeFromParent();
        },
        kCloseSeconds);
    playSoundEffect("aad_abs_ghost");
    TC_INFO("level start: the popup of level %d closes", level_);
    // A retry popup was opened over the lost board, so closing it has to lead to the map. This is
    // posted at once, without waiting for the closing frames.
    if (retry_) {
        MainMapScene::fromType = kEnterAfterLoss;
        post("go_to_level");
    }
}

void LayerLevelStart::onVideoWatched() {
    // Other places can ask for videos too; a report of another type is not for this popup.
    if (RewardedVideoBridge::type != kVideoLevelStart) return;
    // A popup on its way out shows no roulette; the request's credit keeps the booster for the next
    // level start.
    if (closing_ || starting_ || rouletteRunning_ || !isRunning()) {
        TC_INFO("level start: a watched video finds the popup on its way out; no roulette");
        return;
    }
    // Taken only after the tests above, so that a popup unable to show the roulette leaves the
    // report unclaimed. If there is nothing to take, no booster is drawn.
    if (!RewardedVideoBridge::takeWatched(kVideoLevelStart)) return;
    // The pick is made and stored now; the roulette only shows it.
    videoPick_ = static_cast<int>(engine::Random::cRand() % kBoosterCount);
    // A pick of 2 means booster 5, and as a spin count it selects the image with the digit 3, so
    // prize and picture agree.
    videoFinalBooster = kFirstBooster + videoPick_;
    storeWonVideoBooster(videoFinalBooster);
    TC_INFO("level start: the video wins booster %d", videoFinalBooster);
    showVideoRoulette();
}

// The running flag is not cleared again, since both the full roulette and the failure path end in
// startLevel.
void LayerLevelStart::showVideoRoulette() {
    rouletteRunning_ = true;
    for (const auto& button : buttons_)
        if (button) button->setTouchable(false);
    videoPanel_->setVisible(false);
    // The play button comes back into view in place of the video panel, though onTouch ignores
    // presses from now on.
    playButton_->setVisible(true);
    playSoundEffect("aad_dif_zero");

    const std::string file = name(kRouletteLayoutId);
    engine::Node* roulette = engine::Layout::loadNode(file);
    // Each lookup depends on the one before and yields null if that failed, so a single test below
    // covers the whole layout.
    engine::Ref<engine::Timeline> timeline = roulette ? engine::Layout::loadTimeline(file) : nullptr;
    engine::Node* background = roulette ? engine::Layout::child(roulette, name(kBackgroundId)) : nullptr;
    engine::Node* content = roulette ? engine::Layout::child(roulette, name(kContentId)) : nullptr;
    engine::Node* image = content ? engine::Layout::childByPath(content, name(kPanelId) + "/" + name(kBoosterImageId)) : nullptr;
    engine::Node* anchor = content ? engine::Layout::child(content, name(kWinAnchorId)) : nullptr;
    if (!timeline || !background || !image || !anchor) {
        // The booster is won already: without its roulette the level starts at once.
        TC_ERROR("level start: the roulette \"%s\" cannot be shown; the level starts", engine::printable(file).c_str());
        startLevel();
        return;
    }
    roulette->setPositionY(isTallScreen() ? kTallScreenRaise : 0);
    // Added only after the test, so an incomplete roulette never reaches the screen.
    addChild(roulette, 1, kRouletteName);
    const engine::Size size = background->getContentSize();
    background->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), size.width, size.height));
    roulette->runAction(timeline.get());
    timeline->gotoFrameAndPlay(0, kRouletteLastFrame, false);
    // Must be set before runRoulette, whose callbacks draw on this node.
    rouletteImage_ = image;
    setImage(rouletteImage_, spinCounter_);
    runRoulette(anchor);
}

// The sequence runs on a node of its own below the popup, apart from actions on the popup itself.
// The spin is scheduled on that node too, so one key is enough to stop it.
void LayerLevelStart::runRoulette(engine::Node* anchor) {
    engine::Node* runner = engine::Node::create();
    addChild(runner);
    runner->runAction(engine::Sequence::create({
        engine::DelayTime::create(kRouletteLeadSeconds),
        engine::CallFunc::create([this, runner] {
            runner->schedule(
                [this](float) {
                    // With 0.1 seconds a step and a spin of 2.1333 seconds, the picture changes
                    // about 21 times.
                    ++spinCounter_;
                    setImage(rouletteImage_, spinCounter_);
                },
                kSpinStepSeconds, kSpinKey);
        }),
        engine::DelayTime::create(kSpinSeconds),
        engine::CallFunc::create([this, runner] {
            // Stopped before the final image is set, or the next step would move the picture off
            // the prize.
            runner->unschedule(kSpinKey);
            // Jumps to the stored pick wherever the spin had got to. The one-second tick still
            // raises this shared counter afterwards, but it redraws the video button's image and
            // not the roulette's, so the prize stays in view.
            spinCounter_ = videoPick_;
            setImage(rouletteImage_, spinCounter_);
        }),
        engine::DelayTime::create(kParticleDelaySeconds),
        engine::CallFunc::create([anchor] {
            // The particles are decoration: if they cannot be made, the sequence still goes on to
            // start the level.
            if (engine::ParticleSystem* particles = engine::ParticleSystem::create(kWinParticles)) {
                particles->setPosition({0, 0});
                particles->setAnchorPoint({0.5f, 0.5f});
                particles->setAutoRemoveOnFinish(true);
                anchor->addChild(particles, kParticleZOrder);
            }
        }),
        engine::DelayTime::create(kStartDelaySeconds),
        engine::CallFunc::create([this] { startLevel(); }),
    }));
}
