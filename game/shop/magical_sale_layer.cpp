/*
 * Runs the magical sale: won stars raise a level, and at the top level a bundle can be bought. A
 * stored list of level, bar stars, pending stars and times shown is the shared state, reached
 * through entry. bankWinStars adds pending stars while the sale runs; opening the layer draws the
 * old state, then pourPendingStars stores the new one and playProgress animates the difference. A
 * purchase goes from the buy button to CoinStore and comes back through deliverBundle, which
 * grants the bundle, resets the list and unlocks an open layer.
 */
#include "game/shop/magical_sale_layer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/map/main_map_scene.h"
#include "game/map/map_popups.h"
#include "game/map/purchase_delivery.h"
#include "game/minigames/node_tournament_countdown.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/event_clock.h"
#include "game/services/label_setters.h"
#include "game/services/stored_int_list.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

int32_t MagicalSaleLayer::endTime = -1;

namespace {

std::string name(int id) { return getNameTableString(id); }

// Loads the stored list on first use, so no caller has to load it beforehand. It returns a
// reference to the raw value: writers must call saveConfig themselves, and readers that need a
// valid range clamp it, as level() does.
int& entry(int i) {
    if (MagicalSaleLayer::configs.empty()) MagicalSaleLayer::loadConfig();
    return MagicalSaleLayer::configs[static_cast<std::size_t>(i)];
}

// Name ids of the sale's layout.
constexpr int kPanelId = 3;
constexpr int kDescriptionId = 232;
constexpr int kTitlePictureId = 8;
constexpr int kTitleTextId = 221;
constexpr int kCloseButtonId = 5;
constexpr int kBuyButtonId = 276;
constexpr int kStateNodesId = 866;
constexpr int kClosingTextId = 2753;
constexpr int kProgressGroupId = 133;
constexpr int kBarId = 134;
constexpr int kBarLabelId = 208;
constexpr int kBarCaptionId = 870;
constexpr int kStarSlotsId = 2760;
constexpr int kStarSlotId = 2761;
constexpr int kParticleId = 135;
constexpr int kBonusGroupId = 2767;
constexpr int kBonusInnerId = 2768;
constexpr int kPercentLabelId = 1257;
constexpr int kBonusCaptionId = 222;
constexpr int kEndParticleHolderId = 937;
// Rows of the sale's text table.
constexpr int kTitleRow = 20;
constexpr int kDescriptionRow = 21;
constexpr int kBonusCaptionRow = 22;
constexpr int kBarCaptionRow = 23;
constexpr int kClosingRow = 24;
constexpr int kCompleteButtonRow = 3;
constexpr int kCompleteTextRow = 4;

// The layer's timeline.
constexpr int kOpenTo = 20;
constexpr int kBonusFrom = 50;
constexpr int kBonusTo = 130;
constexpr int kLayerCloseFrom = 160;
constexpr int kLayerCloseTo = 180;
// A star slot's timeline: unlit at 0, lighting up 110..336, lit at 361.
constexpr int kStarLitFrame = 361;
constexpr int kStarPlayFrom = 110;
constexpr int kStarPlayTo = 336;
constexpr int kEffectFrames = 93;
constexpr float kEffectScale = 1.3f;
constexpr float kEffectX = 200;
constexpr float kEffectY = 640;
constexpr float kEffectTallY = 720;
constexpr int kProgressActionTag = 0x5a1e;

// Every field read as stored, with a warning for each that lies outside its range.
void warnOutOfRange(const std::vector<int>& c) {
    struct Field {
        const char* what;
        int low, high;
    } const fields[] = {{"level", 0, MagicalSaleLayer::kTopLevel},
                        {"bar stars", 0, MagicalSaleLayer::kBarSize},
                        {"pending stars", 0, INT_MAX},
                        {"times shown", 0, INT_MAX}};
    // Only reports: the stored values stay as they are, and level(), barStars() and pendingStars()
    // clamp when they read. The order of fields must match the entries, so index 1 is the bar.
    for (std::size_t i = 0; i < c.size() && i < std::size(fields); ++i)
        if (c[i] < fields[i].low || c[i] > fields[i].high)
            TC_WARN("magical sale: stored %s %d lies outside %d..%d; it reads as %d", fields[i].what, c[i],
                    fields[i].low, fields[i].high, std::clamp(c[i], fields[i].low, fields[i].high));
}

std::string outOfThree(int stars) { return std::to_string(stars) + "/" + std::to_string(MagicalSaleLayer::kBarSize); }

// Clamped so the bar stays within 0 to 100; with a bar size of 3, two stars give about 66.7 and
// five give 100.
float barPercent(int stars) {
    return static_cast<float>(std::clamp(stars, 0, MagicalSaleLayer::kBarSize)) * 100.0f /
           static_cast<float>(MagicalSaleLayer::kBarSize);
}

}  // namespace

// --- state

void MagicalSaleLayer::reset() {
    // Also clears the pending stars and the count of showings, so level and count are equal again,
    // as shouldShow needs.
    configs.assign(kEntryCount, 0);
    saveConfig();
}

void MagicalSaleLayer::loadConfig() {
    configs = loadStoredIntList(kConfigKey, kEntryCount);
    warnOutOfRange(configs);
}

void MagicalSaleLayer::saveConfig() { saveStoredIntList(kConfigKey, configs); }

int MagicalSaleLayer::level() { return std::clamp(entry(0), 0, kTopLevel); }

int MagicalSaleLayer::barStars() { return std::clamp(entry(1), 0, kBarSize); }

int MagicalSaleLayer::pendingStars() { return std::max(0, entry(2)); }

void MagicalSaleLayer::setPendingStars(int n) {
    entry(2) = n;
    saveConfig();
}

void MagicalSaleLayer::setLevel(int n) {
    entry(0) = n;
    saveConfig();
}

int MagicalSaleLayer::bonusPercent(int level) {
    return kBonusPercent[static_cast<std::size_t>(std::clamp(level, 0, kTopLevel))];
}

int MagicalSaleLayer::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

// Due when the bar and the waiting stars together fill a bar and the count of showings equals the
// level. When the chain shows the layer below the top level, both advance by one: from level 0 and
// count 0 the layer pours to level 1 and markShown makes the count 1, so the next showing waits
// for more stars.
bool MagicalSaleLayer::shouldShow() {
    // Widened to 64 bits because pending stars can be as high as INT_MAX, and adding the bar to
    // that would overflow an int.
    if (static_cast<int64_t>(barStars()) + pendingStars() < kBarSize) return false;
    return entry(3) == level();
}

void MagicalSaleLayer::markShown() {
    entry(3) = entry(3) == INT_MAX ? INT_MAX : entry(3) + 1;
    saveConfig();
}

// Turns the waiting stars into one level and tells the caller what to animate; returns false and
// leaves out alone when no star waits or the level is at the top. One waiting star is enough to
// gain the level, and several still gain only one. For level 0, bar 1 and 5 pending with a bar
// size of 3, out gets level 0, bar 1 and shown 3, and the store then holds level 1, bar 0 and
// pending 0.
bool MagicalSaleLayer::pourPendingStars(Pour& out) {
    const int pending = entry(2);
    if (pending < 1 || entry(0) > kTopLevel - 1) return false;
    out.fromLevel = level();
    out.barBefore = barStars();
    // Stored at once, in the frame the layer opens: a close, a crash or a second layer part-way
    // through never pours the same stars twice or skips the level. A full bar (only from damaged or
    // older state) takes none of the waiting stars; they wait for the next run.
    const bool fills = out.barBefore < kBarSize;
    out.barShown = fills ? static_cast<int>(std::min<int64_t>(int64_t{out.barBefore} + pending, kBarSize)) : kBarSize;
    if (fills) entry(2) = 0;
    entry(1) = 0;
    // Built on the clamped level, so a stored -2 becomes 1 and not -1.
    entry(0) = out.fromLevel + 1;
    saveConfig();
    TC_INFO("magical sale: %d star(s) poured in, level %d now", fills ? pending : 0, out.fromLevel + 1);
    return true;
}

// --- the screen

bool MagicalSaleLayer::init() {
    if (!Layer::init()) return false;
    what_ = "magical sale";
    PopupLayout layout;
    if (!loadPopupLayout(name(kLayoutId), what_.c_str(), layout)) return false;
    root_ = layout.root;
    timeline_ = layout.timeline;
    panel_ = engine::Layout::child(root_, name(kPanelId));
    if (!findChildren()) {
        TC_ERROR("magical sale: \"%s\" lacks a child it needs", engine::printable(name(kLayoutId)).c_str());
        // The layout was not opened, so the layer must not keep these pointers into it.
        root_ = nullptr;
        panel_ = nullptr;
        return false;
    }
    openPopupLayout(this, layout, 200, 0, kOpenTo);

    setLabelText(description_, TextFormatter::getCsvString(kTextTable, kDescriptionRow));
    const bool first = currentLanguageIndex() == 0;
    titlePicture_->setVisible(first);
    titleText_->setVisible(!first);
    setLabelText(titleText_, TextFormatter::getCsvString(kTextTable, kTitleRow));
    setLabelText(closingText_, TextFormatter::getCsvString(kTextTable, kClosingRow));
    setLabelText(barCaption_, TextFormatter::getCsvString(kTextTable, kBarCaptionRow));
    setLabelText(bonusCaption_, TextFormatter::getCsvString(kTextTable, kBonusCaptionRow));

    const auto handler = static_cast<Handler>(&MagicalSaleLayer::onButtonTouch);
    bindButton(closeButton_, kCloseTag, handler);
    bindButton(buyButton_, kBuyTag, handler);
    closeButton_->setTouchEnabled(true);

    // The sparkles wait for their star.
    for (StarSlot& s : stars_) s.particle->stopSystem();
    endParticle_->stopSystem();

    countdown_ = NodeTournamentCountdown::create();
    if (countdown_) countdown_->bind(countdownHolder_, this, kCountdownLayout);
    tick();
    schedule([this](float) { tick(); }, 1.0f, "magical_sale_tick");

    // The order matters: refresh draws the state before the pour, and playProgress then changes
    // the store and animates from that picture.
    refresh();
    playProgress();
    return true;
}

MagicalSaleLayer::~MagicalSaleLayer() { unschedule("magical_sale_tick"); }

// Collects the nodes the layer works with and fails if one is missing, so the other methods can
// use them unchecked. Nodes inside a missing group are not looked up at all, and the checks on a
// group's children cover the group too.
bool MagicalSaleLayer::findChildren() {
    engine::Node* p = panel_;
    if (!p) return false;
    auto text = [p](int id) { return engine::Layout::child<engine::Text>(p, name(id)); };
    description_ = text(kDescriptionId);
    titlePicture_ = engine::Layout::child(p, name(kTitlePictureId));
    titleText_ = text(kTitleTextId);
    closeButton_ = engine::Layout::child<engine::Button>(p, name(kCloseButtonId));
    buyButton_ = engine::Layout::child<engine::Button>(p, name(kBuyButtonId));
    closingText_ = text(kClosingTextId);
    bool found = description_ && titlePicture_ && titleText_ && closeButton_ && buyButton_ && closingText_;

    engine::Node* states = engine::Layout::child(p, name(kStateNodesId));
    for (int i = 0; i <= kTopLevel; ++i) {
        auto& node = stateNodes_[static_cast<std::size_t>(i)];
        node = states ? engine::Layout::child(states, "Node" + std::to_string(i)) : nullptr;
        found = found && node;
    }

    progressGroup_ = engine::Layout::child(p, name(kProgressGroupId));
    if (progressGroup_) {
        bar_ = engine::Layout::child<engine::LoadingBar>(progressGroup_, name(kBarId));
        barLabel_ = engine::Layout::child<engine::Text>(progressGroup_, name(kBarLabelId));
        barCaption_ = engine::Layout::child<engine::Text>(progressGroup_, name(kBarCaptionId));
    }
    found = found && bar_ && barLabel_ && barCaption_;

    engine::Node* slots = engine::Layout::child(p, name(kStarSlotsId));
    for (int k = 1; k <= kStarSlots && slots; ++k) {
        // Slot nodes are numbered from 1 while stars_ starts at 0, and the timeline ids follow one
        // another: slot 1 uses kFirstStarTimelineId, slot 2 the id after it.
        StarSlot& s = stars_[static_cast<std::size_t>(k - 1)];
        s.slot = engine::Layout::child(slots, name(kStarSlotId) + std::to_string(k));
        if (!s.slot) continue;
        s.particle = engine::Layout::child<engine::ParticleSystem>(s.slot, name(kParticleId));
        const std::string file = name(kFirstStarTimelineId + k - 1);
        s.timeline = engine::Layout::loadTimeline(file);
        if (!s.timeline) TC_ERROR("magical sale: no timeline in \"%s\"", engine::printable(file).c_str());
    }
    // Checked over the array and not in the loop above, since that loop skips a missing slot and
    // does not run at all without the parent node.
    for (StarSlot& s : stars_) found = found && s.slot && s.particle && s.timeline;

    bonusGroup_ = engine::Layout::child(p, name(kBonusGroupId));
    engine::Node* inner = bonusGroup_ ? engine::Layout::child(bonusGroup_, name(kBonusInnerId)) : nullptr;
    percentLabel_ = inner ? engine::Layout::child<engine::Text>(inner, name(kPercentLabelId)) : nullptr;
    bonusCaption_ = inner ? engine::Layout::child<engine::Text>(inner, name(kBonusCaptionId)) : nullptr;
    countdownHolder_ = engine::Layout::child(p, name(NodeTournamentCountdown::kNodeNameId));
    engine::Node* glow = engine::Layout::child(p, name(kEndParticleHolderId));
    endParticle_ = glow ? engine::Layout::child<engine::ParticleSystem>(glow, name(kParticleId)) : nullptr;
    found = found && percentLabel_ && bonusCaption_ && countdownHolder_ && endParticle_;
    if (!found) return false;

    for (StarSlot& s : stars_) {
        // Started only once everything was found. Each timeline is run on its slot first and then
        // held at frame 0, the unlit star.
        s.slot->runAction(s.timeline.get());
        s.timeline->gotoFrameAndPause(0);
    }
    return true;
}

void MagicalSaleLayer::showBar(int stars) {
    // playProgress may have left a ProgressTo running on the bar, which would overwrite the
    // percentage set here.
    bar_->stopAllActions();
    bar_->setPercent(barPercent(stars));
    setLabelText(barLabel_, outOfThree(std::clamp(stars, 0, kBarSize)));
}

// Redraws what depends on the stored entries and changes none of them. Until playProgress reaches
// its last step the screen lags behind the store, and a refresh in between jumps to the stored
// state.
void MagicalSaleLayer::refresh() {
    if (!buyButton_) return;
    const int l = level();
    const int raw = entry(0);
    closingText_->setVisible(l >= kTopLevel);
    progressGroup_->setVisible(l <= kTopLevel - 1);
    showBar(barStars());
    // Slot k is lit from level k on: at level 2, slots 1 and 2 stand at the lit frame and later
    // ones at 0.
    for (int k = 1; k <= kStarSlots; ++k)
        stars_[static_cast<std::size_t>(k - 1)].timeline->gotoFrameAndPause(l >= k ? kStarLitFrame : 0);
    for (int i = 0; i < kTopLevel; ++i) stateNodes_[static_cast<std::size_t>(i)]->setVisible(l == i);
    stateNodes_[kTopLevel]->setVisible(l >= kTopLevel);
    // A purchase sent from here keeps the button locked until it is delivered.
    const bool buyable = l >= kTopLevel && !buyLocked_;
    buyButton_->setEnabled(buyable);
    buyButton_->setTouchEnabled(buyable);
    bonusGroup_->setVisible(raw > 0);
    setLabelText(percentLabel_, std::to_string(bonusPercent(l)) + "%");
}

bool MagicalSaleLayer::isProgressRunning() const { return getActionByTag(kProgressActionTag) != nullptr; }

// Pours the waiting stars and plays the result as one tagged sequence; without a pour nothing is
// played. From its start the star lights at 1.0 s, the effect comes at about 4.33 s, the bonus
// frames at 4.77 s, the new percentage at 4.93 s and the final refresh at 5.43 s. A bar that was
// full before skips the filling, so everything then comes half a second earlier.
void MagicalSaleLayer::playProgress() {
    if (!buyButton_) return;
    Pour pour;
    if (!pourPendingStars(pour)) return;
    const int from = pour.fromLevel;
    const int shownStars = pour.barShown;
    const bool fills = pour.barBefore < kBarSize;

    std::vector<engine::FiniteTimeAction*> steps;
    steps.push_back(engine::DelayTime::create(0.5f));
    if (fills) {
        // The captured value comes from the pour: the store already holds an empty bar, so reading
        // barStars() here would give 0.
        steps.push_back(engine::CallFunc::create([this, shownStars] {
            bar_->stopAllActions();
            bar_->runAction(engine::ProgressTo::create(0.5f, barPercent(shownStars)));
        }));
        steps.push_back(engine::DelayTime::create(0.5f));
    }
    steps.push_back(engine::CallFunc::create([this, shownStars, from] {
        // The level before the pour is also the index of the star to light: going from level 0 to
        // 1 lights stars_[0], which is slot 1.
        StarSlot& star = stars_[static_cast<std::size_t>(from)];
        showBar(shownStars);
        playSoundEffect("aad_tow_those");
        star.timeline->gotoFrameAndPlay(kStarPlayFrom, kStarPlayTo, false);
        star.particle->resetSystem();
    }));
    steps.push_back(engine::DelayTime::create(3.3333333f));
    steps.push_back(engine::CallFunc::create([this] {
        engine::Node* effect = playLayoutEffectOnce(this, name(kEffectLayoutId), kEffectFrames,
                                                    {kEffectX, isTallScreen() ? kEffectTallY : kEffectY});
        if (effect) effect->setScale(kEffectScale);
    }));
    steps.push_back(engine::DelayTime::create(0.43333334f));
    steps.push_back(engine::CallFunc::create([this] {
        bonusGroup_->setVisible(true);
        timeline_->gotoFrameAndPlay(kBonusFrom, kBonusTo, false);
    }));
    steps.push_back(engine::DelayTime::create(0.16666667f));
    steps.push_back(engine::CallFunc::create([this, from] {
        setLabelText(percentLabel_, std::to_string(bonusPercent(from + 1)) + "%");
        playSoundEffect("aad_pol_computer");
    }));
    steps.push_back(engine::DelayTime::create(0.5f));
    steps.push_back(engine::CallFunc::create([this] {
        endParticle_->resetSystem();
        // Only here does the screen catch up with the store: the bar empties, the next state node
        // shows and, at the top level, the buy button can open.
        refresh();
    }));
    engine::Sequence* sequence = engine::Sequence::create(std::move(steps));
    sequence->setTag(kProgressActionTag);
    runAction(sequence);
}

void MagicalSaleLayer::tick() {
    // After the sale's end the countdown stands at zero.
    if (countdown_) countdown_->setSeconds(std::max(0, secondsLeft()));
}

void MagicalSaleLayer::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    switch (sender->getTag()) {
        case kBuyTag:
            if (buyLocked_ || level() < kTopLevel) return;
            playSoundEffect("aad_far_if");
            // Locked before the request goes out, so a delivery that arrives within that call
            // clears the lock instead of having it set again afterwards.
            buyLocked_ = true;
            buyButton_->setEnabled(false);
            buyButton_->setTouchEnabled(false);
            CoinStore::requestPurchase(kStoreSlot);
            return;
        case kCloseTag:
            // The progress is stored already; its show stops where it is.
            stopActionByTag(kProgressActionTag);
            // The show had to stop first: its bonus step plays other frames on timeline_ and would
            // break into the closing ones.
            closePopup(kLayerCloseFrom, kLayerCloseTo);
            playSoundEffect("aad_abs_ghost");
            return;
        default:
            return;
    }
}

// deliverBundle calls this after the reset, so refresh draws level 0 and the button stays disabled
// until the levels are gained again, even with the lock gone.
void MagicalSaleLayer::onPurchaseDelivered() {
    buyLocked_ = false;
    refresh();
}

// --- the purchase-complete popup

bool LayerMagicalSaleComplete::init() {
    if (!Layer::init()) return false;
    // Shown by the delivery over whatever screen is open; the auto-popups do not wait for it.
    postsCheckOnClose_ = false;
    if (!openEventLayout(kLayoutId, "magical sale purchase-complete popup")) return false;
    okButton_ = engine::Layout::child<engine::Button>(panel_, name(7));
    auto* okText = okButton_ ? engine::Layout::child<engine::Text>(okButton_, "Text") : nullptr;
    auto* label = engine::Layout::child<engine::Text>(panel_, name(221));
    if (!okText || !label) {
        TC_ERROR("magical sale purchase-complete popup: \"%s\" lacks a child it needs",
                 engine::printable(name(kLayoutId)).c_str());
        removeAllChildren();
        return false;
    }
    okButton_->setTouchEnabled(true);
    bindButton(okButton_, 0, static_cast<Handler>(&LayerMagicalSaleComplete::onButtonTouch));
    setLabelText(okText, TextFormatter::getCsvString(MagicalSaleLayer::kTextTable, kCompleteButtonRow));
    setLabelText(label, TextFormatter::getCsvString(MagicalSaleLayer::kTextTable, kCompleteTextRow));
    return true;
}

void LayerMagicalSaleComplete::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    closePopup();
    playSoundEffect("aad_abs_ghost");
}

// --- the entries

namespace {

// Grants the bundle, shows the thanks and resets the offer, and returns the joined text of both
// grants. The granting comes first and depends neither on the popup nor on an open sale layer.
std::string deliverBundle(engine::Scene& scene, int slot) {
    std::string granted = delivery::grantItems({{kItemRocket, 3},
                                                {kItemShuffle, 3},
                                                {kItemPreLevel5, 3},
                                                {kItemPreLevel4, 3},
                                                {kItemPreLevel6, 3}});
    granted = delivery::joined(granted, delivery::grantCoins(170000));
    // The thanks shows once, however many bundles arrive while it is open.
    if (scene.getChildByName(LayerMagicalSaleComplete::kNodeName))
        TC_INFO("purchase: slot %d: the magical sale's thanks are open already", slot);
    else
        delivery::showPopup(scene, LayerMagicalSaleComplete::create(), 0, LayerMagicalSaleComplete::kNodeName, slot,
                            "magical sale purchase-complete popup");
    // The bought offer starts over from its first level.
    MagicalSaleLayer::reset();
    // This must follow the reset, because onPurchaseDelivered redraws from the stored entries.
    if (auto* layer = dynamic_cast<MagicalSaleLayer*>(delivery::openScreen(scene, MagicalSaleLayer::kNameId)))
        layer->onPurchaseDelivered();
    return granted;
}

// After every other panel, and without one of its own: the stars of the won level wait for the layer.
constexpr int kWinStarsNameId = 1622;

void bankWinStars(LayerLevelWin&, int stars) {
    if (stars < 1 || MagicalSaleLayer::secondsLeft() < 1) return;
    // pendingStars() is never negative, so a damaged entry of -4 plus 2 stars gives 2; the 64-bit
    // sum is then capped at INT_MAX.
    const int64_t total = int64_t{MagicalSaleLayer::pendingStars()} + stars;
    MagicalSaleLayer::setPendingStars(static_cast<int>(std::min<int64_t>(total, INT_MAX)));
    TC_INFO("magical sale: %d star(s) won, %d waiting", stars, MagicalSaleLayer::pendingStars());
}

constexpr int kChainStep = 2;

}  // namespace

void registerMagicalSaleDelivery() {
    PurchaseDelivery entry;
    entry.place = DeliveryPlace::MagicalSale;
    entry.slots = {MagicalSaleLayer::kStoreSlot};
    entry.deliver = deliverBundle;
    addPurchaseDelivery(entry);
}

void registerMagicalSaleWinStars() { addLevelWinPanel({kWinStarsNameId, &bankWinStars}); }

// The same kNameId serves the map, the popup chain and deliverBundle's lookup of an open layer, so
// all three must keep using it.
void registerMagicalSaleLayer() {
    addMapLayer({.layer = kLayerMagicalSale,
                 .nodeNameId = MagicalSaleLayer::kNameId,
                 .create = []() -> engine::Node* { return MagicalSaleLayer::create(); }});
}

void registerMagicalSaleChainStep() {
    addPopupChainStep({.order = kChainStep,
                       .due = [] { return MagicalSaleLayer::shouldShow(); },
                       .show = [](MainMapScene& map) {
                           if (!showChainLayer(map, [] { return MagicalSaleLayer::create(); },
                                               name(MagicalSaleLayer::kNameId), "magical sale"))
                               return false;
                           // Reached only after the layer was shown, so a failed attempt does not
                           // raise the count. Creating the layer has already raised the level if
                           // stars could be poured, and this moves the count along with it.
                           MagicalSaleLayer::markShown();
                           return true;
                       }});
}
