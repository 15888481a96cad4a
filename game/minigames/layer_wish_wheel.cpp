/*
 * Runs an event wheel whose rules live in the settings store, while the layer plays back what
 * those rules have decided. A press goes from onButton to spin, which copies the numbers on show,
 * lets decideSpin draw and store the result, and then turns the wheel. The end of the turn starts
 * a chain of timed steps: onWheelStopped, afterStop, for a raised percent also pulsePercent and
 * pulseMiddle, and at last finishSpin. While spinning_ is set, refresh works from shownTickets_
 * and shownPercent_ instead of the store, so the labels do not give the result away early.
 */
#include "game/minigames/layer_wish_wheel.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/actions.h"
#include "engine/easing.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/services/coin_store.h"
#include "game/services/display_helpers.h"
#include "game/services/event_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

int32_t LayerWishWheel::endTime = -1;

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string name(int id) { return getNameTableString(id); }

constexpr const char* kWhat = "wish wheel";
constexpr const char* kJumpParticle = "ok/juic_option.plist";
constexpr int kWheelCloseFrom = 500;
constexpr int kWheelCloseTo = 531;
constexpr int kLightLoopTo = 60;
constexpr int kResultMarkerTo = 19;
constexpr float kArrowSeconds = 0.5f;
constexpr float kAfterStopSeconds = 0.5f;
constexpr float kJumpSeconds = 1.0f;
constexpr float kGlowSeconds = 2.0f;
// More draws than any allowed set needs; the odd sectors are open from the first spin on.
constexpr int kDrawBound = 64;
constexpr const char* kAltLightPrefix = "NodeWheelLight2";

}  // namespace

// --- the rules

const std::array<LayerWishWheel::Sector, 8>& LayerWishWheel::sectors() {
    // A row's angle is its index times 45; spin() computes it that way while prizeAngle() reads
    // the column, so the two must agree. Row 3 has to stay the lowest percent, because
    // prizeAngle() picks it by index. The odd rows have to need no earlier spins, or the fallback
    // in drawSector() could return a forbidden sector.
    static const std::array<Sector, 8> table = {{
        {100, 0, 3},
        {50, 45, 0},
        {200, 90, 10},
        {30, 135, 0},
        {120, 180, 5},
        {90, 225, 0},
        {160, 270, 7},
        {70, 315, 0},
    }};
    return table;
}

const std::array<LayerWishWheel::BundleEntry, 5>& LayerWishWheel::bundle() {
    // Entry 0 must stay the coins: the labels and the delivery treat it apart and take entries 1
    // to 4 as items, with label box i showing entry i + 1.
    static const std::array<BundleEntry, 5> table = {{
        {kItemCoins, 18000},
        {kItemShuffle, 2},
        {kItemHint, 2},
        {kItemRocket, 2},
        {kItemPreLevel5, 2},
    }};
    return table;
}

int LayerWishWheel::bundleCount(int entry, int percent) {
    if (entry < 0 || entry >= static_cast<int>(bundle().size())) return 0;
    const int p = std::clamp(percent, kLowestPercent, kHighestPercent);
    // Whole numbers: (p / 100 + 1) x base, truncated.
    int64_t n = static_cast<int64_t>(p + 100) * bundle()[static_cast<std::size_t>(entry)].base / 100;
    // Rounding starts above 1000, so the small item counts pass unchanged. At 30 % the coins come
    // to 130 x 18000 / 100 = 23400 and are cut to 23000, and an item of base 2 gives 260 / 100 =
    // 2. At 50 % the results are 27000 and 3.
    if (n > 1000) n -= n % 1000;
    return static_cast<int>(n);
}

std::string LayerWishWheel::outOfTen(int n) {
    std::string text = std::to_string(n);
    text += "/10";
    return text;
}

int LayerWishWheel::secondsLeft() { return windowSecondsLeft(endTime, kEndTimeKey, kWindowSeconds); }

int LayerWishWheel::ticketCount() { return store().getIntInRange(kTicketKey, kStartTickets, 0, INT_MAX); }

void LayerWishWheel::addTickets(int n) {
    // The sum is made in 64 bits, so adding to a count near INT_MAX stops at INT_MAX instead of
    // overflowing. With 5 tickets, adding -10 gives 0.
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(ticketCount()) + n, 0, INT_MAX);
    store().setInt(kTicketKey, static_cast<int>(next));
}

int LayerWishWheel::prizePercent() {
    // The lowest percent is both the default and the lower bound, so a store without the key reads
    // 30. Landing on the 30 % sector therefore never counts as a raise.
    return store().getIntInRange(kPercentKey, kLowestPercent, kLowestPercent, kHighestPercent);
}

void LayerWishWheel::setPrizePercent(int percent) { store().setInt(kPercentKey, percent); }

int LayerWishWheel::prizeAngle() {
    // Read without a range, so that a value matching no sector reaches the final return. A stored
    // 120 matches row 4 and gives 180; a missing key gives 135.
    const int stored = store().getInt(kPercentKey, kLowestPercent);
    if (stored <= kLowestPercent) return sectors()[3].angle;
    for (const Sector& s : sectors())
        if (s.percent == stored) return s.angle;
    return 0;
}

int LayerWishWheel::spinTimes() { return store().getIntInRange(kSpinTimesKey, 0, 0, kMaxSpinTimes); }

void LayerWishWheel::resetProgress() {
    // The starting tickets equal the cost of a spin, so a reset wheel can be spun once straight
    // away. The offered percent and the end time are left alone here.
    store().setInt(kSpinTimesKey, 0);
    store().setInt(kPercentKey, kLowestPercent);
    store().setInt(kTicketKey, kStartTickets);
}

bool LayerWishWheel::sectorAllowed(int sector, int earlierSpins) {
    if (sector < 0 || sector >= static_cast<int>(sectors().size())) return false;
    // After 5 earlier spins sector 4 may come up, as it needs 5, but sector 6 may not, as it needs
    // 7. The first three spins can land on odd sectors only.
    return earlierSpins >= sectors()[static_cast<std::size_t>(sector)].spinsNeeded;
}

int LayerWishWheel::drawSector(int earlierSpins) {
    const auto count = static_cast<uint32_t>(sectors().size());
    int s = static_cast<int>(engine::Random::below(count));
    // Drawing again, rather than stepping on to the next allowed sector, favours no allowed sector
    // over another as long as the generator is even. The bound keeps the loop finite.
    for (int i = 0; i < kDrawBound && !sectorAllowed(s, earlierSpins); ++i)
        s = static_cast<int>(engine::Random::below(count));
    // Past the bound: the neighbour, which is odd and always allowed.
    if (!sectorAllowed(s, earlierSpins)) s = (s + 1) % static_cast<int>(count);
    return s;
}

LayerWishWheel::SpinResult LayerWishWheel::decideSpin() {
    SpinResult result;
    // The default result has sector -1, and nothing has been written yet; spin() takes that value
    // as a refusal.
    if (ticketCount() < kSpinCost) return result;
    // Read in range first, so the count and the log's spin number never pass the int range.
    const int d = spinTimes();
    store().setInt(kSpinTimesKey, std::min(d + 1, kMaxSpinTimes));
    // Uses the count from before this spin: d = 3 means the fourth spin, the first that can reach
    // sector 0.
    result.sector = drawSector(d);
    result.percent = sectors()[static_cast<std::size_t>(result.sector)].percent;
    // Compared before the new percent is stored, since afterwards the two would be equal and no
    // spin would count as a raise. Reaching 120 again with 120 stored is not a raise.
    result.raised = result.percent > prizePercent();
    store().setInt(kTicketKey, ticketCount() - kSpinCost);
    if (result.raised) setPrizePercent(result.percent);
    TC_INFO("wish wheel: spin %d lands on sector %d (%d %%)%s", d + 1, result.sector, result.percent,
            result.raised ? ", a new best" : "");
    return result;
}

void LayerWishWheel::buyBundle() {
    // Stored before the request goes out, so the delivery finds it however soon it comes. If the
    // bundle is bought at 120 and a later spin reaches 160, the delivery still grants 120.
    store().setInt(kOfferedPercentKey, prizePercent());
    CoinStore::requestPurchase(kStoreSlot);
}

int LayerWishWheel::offeredPercent() {
    // 0 (or none) means no bundle is on offer.
    if (store().getInt(kOfferedPercentKey, 0) <= 0) return prizePercent();
    // The plain read above has to come first: this ranged one would turn a missing key into 30 and
    // hide the percent actually reached.
    return store().getIntInRange(kOfferedPercentKey, kLowestPercent, kLowestPercent, kHighestPercent);
}

// --- the layer

void WishWheelBundleLabels::find(engine::Node* panel) {
    coins = engine::Layout::child<engine::Text>(panel, name(LayerWishWheel::kCoinLabelId));
    for (int i = 0; i < 4; ++i) {
        std::string slot = name(LayerWishWheel::kItemSlotId);
        slot += std::to_string(i);
        engine::Node* box = engine::Layout::child(panel, slot);
        // All four boxes use the same label name, so the search starts at the box and not at the
        // panel.
        items[i] = box ? engine::Layout::child<engine::Text>(box, name(LayerWishWheel::kItemLabelId)) : nullptr;
    }
}

void WishWheelBundleLabels::show(int percent) const {
    if (coins) setLabelText(coins, TextFormatter::formatNumber(LayerWishWheel::bundleCount(0, percent)));
    for (int i = 0; i < 4; ++i) {
        if (!items[i]) continue;
        std::string text = "X";
        text += TextFormatter::formatNumber(LayerWishWheel::bundleCount(i + 1, percent));
        setLabelText(items[i], text);
    }
}

LayerWishWheel* LayerWishWheel::openOnMap(engine::Node* parent) {
    if (!parent) return nullptr;
    const std::string nodeName = name(kNodeNameId);
    if (auto* open = dynamic_cast<LayerWishWheel*>(parent->getChildByName(nodeName))) {
        // A wheel that is playing its closing animation does not count as open; the tap then makes
        // a new one.
        if (!open->isClosing()) return open;
    }
    LayerWishWheel* wheel = create();
    if (!wheel) {
        TC_WARN("wish wheel: the layer could not be made");
        return nullptr;
    }
    parent->addChild(wheel, 0, nodeName);
    return wheel;
}

bool LayerWishWheel::init() {
    if (!Layer::init()) return false;
    if (!openEventLayout(kLayoutId, kWhat)) return false;
    engine::Node* p = panel_;
    // A part the layout lacks leaves its pointer null, and the methods below test for that, so new
    // code using these fields needs the same check.
    wheel_ = engine::Layout::child(p, name(kWheelId));
    prizePointer_ = engine::Layout::child(p, name(kPrizePointerId));
    percentArrow_ = engine::Layout::child(p, name(kPercentArrowId));
    selectionMarker_ = engine::Layout::child(p, name(kSelectionMarkerId));
    resultMarker_ = engine::Layout::child(p, name(kResultMarkerId));
    lightGroup_ = engine::Layout::child(p, name(kLightGroupId));
    percentLabel_ = engine::Layout::child<engine::Text>(p, name(kPercentLabelId));
    ticketLabel_ = engine::Layout::child<engine::Text>(p, name(kTicketLabelId));
    bundleLabels_.find(p);

    if (prizePointer_) prizePointer_->setRotation(static_cast<float>(prizeAngle()));
    if (resultMarker_) {
        resultMarker_->setVisible(false);
        // Held at frame 0 and kept in a member, because pulseMiddle() plays this same timeline
        // when the percent has been raised.
        if ((resultTimeline_ = engine::Layout::loadTimeline(name(kResultMarkerLayoutId)))) {
            resultMarker_->runAction(resultTimeline_.get());
            resultTimeline_->gotoFrameAndPause(0);
        }
    }
    loopLights(lightGroup_);
    // One of the two titles by the language: the first language has its own drawing.
    const bool first = currentLanguageIndex() == 0;
    if (engine::Node* t = engine::Layout::child(p, name(kTitleFirstLanguageId))) t->setVisible(first);
    if (engine::Node* t = engine::Layout::child(p, name(kTitleOtherLanguagesId))) t->setVisible(!first);
    if (auto* info = engine::Layout::child<engine::Text>(p, name(kInfoLabelId)))
        setLabelText(info, TextFormatter::getCsvString(kTextTable, 18));
    if (auto* hint = engine::Layout::child<engine::Text>(p, name(kHintLabelId)))
        setLabelText(hint, TextFormatter::getCsvString(kTextTable, 1));

    spinButton_ = engine::Layout::child<engine::Button>(p, name(kSpinButtonId));
    buyButton_ = engine::Layout::child<engine::Button>(p, name(kBuyButtonId));
    closeButton_ = engine::Layout::child<engine::Button>(p, name(kCloseButtonId));
    auto handler = static_cast<Handler>(&LayerWishWheel::onButton);
    bindButton(spinButton_, kSpinTag, handler);
    bindButton(buyButton_, kBuyTag, handler);
    bindButton(closeButton_, kCloseTag, handler);
    breatheSpinButton();
    refresh();
    return true;
}

void LayerWishWheel::loopLights(engine::Node* group) {
    if (!group) return;
    for (engine::Node* light : group->getChildren()) {
        // True when the light's name starts with the prefix; rfind from position 0 looks nowhere
        // else.
        const bool alt = light->getName().rfind(kAltLightPrefix, 0) == 0;
        engine::Timeline* t = engine::Layout::loadTimeline(name(alt ? kLightTimelineAltId : kLightTimelineId));
        if (!t) continue;
        light->runAction(t);
        t->gotoFrameAndPlay(0, kLightLoopTo, true);
    }
}

void LayerWishWheel::breatheSpinButton() {
    if (!spinButton_) return;
    spinButton_->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(0.5f, 0.97f, 1.0f),
        engine::ScaleTo::create(0.5f, 1.03f, 1.0f),
    })));
}

void LayerWishWheel::refresh() {
    // During a spin the store already holds the result, so the copies taken at the press stay in
    // use until a later step updates them.
    if (!spinning_) {
        shownTickets_ = ticketCount();
        shownPercent_ = prizePercent();
    }
    if (percentLabel_) {
        std::string text = std::to_string(shownPercent_);
        text += "%";
        setLabelText(percentLabel_, text);
    }
    if (ticketLabel_) setLabelText(ticketLabel_, outOfTen(shownTickets_));
    bundleLabels_.show(shownPercent_);
    // The pointer would reveal a raise too, so it waits until finishSpin() has cleared spinning_.
    if (prizePointer_ && !spinning_) prizePointer_->setRotation(static_cast<float>(prizeAngle()));
    const bool canSpin = shownTickets_ >= kSpinCost;
    if (spinButton_) spinButton_->setVisible(canSpin);
    if (buyButton_) {
        buyButton_->setVisible(!canSpin);
        if (!spinning_) buyButton_->setEnabled(!buyLocked_);
    }
}

void LayerWishWheel::onBundleDelivered() {
    // Cleared before the redraw, which enables the buy button from this flag.
    buyLocked_ = false;
    refresh();
}

void LayerWishWheel::setButtonsEnabled(bool on) {
    if (spinButton_) spinButton_->setEnabled(on);
    if (closeButton_) closeButton_->setEnabled(on);
    if (buyButton_) buyButton_->setEnabled(on && !buyLocked_);
}

void LayerWishWheel::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    // A close, a spin or a buy pressed while a spin is being shown does nothing.
    if (spinning_) return;
    switch (sender->getTag()) {
        case kSpinTag:
            if (ticketCount() < kSpinCost) return;
            spin();
            return;
        case kBuyTag:
            if (buyLocked_) return;
            playSoundEffect("aad_far_if");
            // Locked before the request, so that a delivery arriving within the call can still
            // release it through onBundleDelivered().
            buyLocked_ = true;
            if (buyButton_) buyButton_->setEnabled(false);
            buyBundle();
            return;
        case kCloseTag:
            close();
            return;
        default:
            return;
    }
}

void LayerWishWheel::close() {
    if (resultMarker_) resultMarker_->setVisible(false);
    closePopup(kWheelCloseFrom, kWheelCloseTo, kWheelCloseSeconds);
    playSoundEffect("aad_abs_ghost");
}

void LayerWishWheel::spin() {
    if (spinButton_) {
        // The breathing repeats forever and finishSpin() starts it again; without this stop each
        // spin would add another one. The scale is reset because the action may be cut off
        // anywhere between 0.97 and 1.03.
        spinButton_->stopAllActions();
        spinButton_->setScale(1.0f);
    }
    setButtonsEnabled(false);
    // What the labels show until the wheel has stopped.
    shownTickets_ = ticketCount();
    shownPercent_ = prizePercent();
    // Has to follow the two copies above, since it overwrites the stored tickets and percent.
    lastSpin_ = decideSpin();
    if (lastSpin_.sector < 0) {
        setButtonsEnabled(true);
        // The breathing was stopped above, so a refused spin must restart it.
        breatheSpinButton();
        return;
    }
    spinning_ = true;
    if (resultMarker_) resultMarker_->setVisible(false);
    playSoundEffect("aad_see_carelessly");
    if (!wheel_) {
        TC_WARN("wish wheel: no wheel to turn; the spin is shown at once");
        // Enters the same chain the turn would have ended in, so the spin still finishes and the
        // buttons come back.
        onWheelStopped();
        return;
    }
    // RotateBy is relative, so the wheel must start from 0 to stop at the right sector. The extra
    // 4320 degrees are 12 full turns: sector 3 turns by 135 + 4320 = 4455 and rests at 135.
    wheel_->setRotation(0);
    const float degrees = static_cast<float>(lastSpin_.sector * 45 + kTurnExtraDegrees);
    wheel_->runAction(engine::Sequence::create({
        engine::EaseSineOut::create(engine::EaseSineOut::create(engine::RotateBy::create(kTurnSeconds, degrees))),
        engine::CallFunc::create([this] { onWheelStopped(); }),
    }));
}

void LayerWishWheel::onWheelStopped() {
    showSelectionEffect();
    if (resultMarker_) resultMarker_->setVisible(true);
    if (lastSpin_.raised && percentArrow_) percentArrow_->runAction(engine::RotateTo::create(kArrowSeconds, 90));
    // The spent tickets were stored at the press; the label shows them now.
    shownTickets_ = ticketCount();
    if (ticketLabel_) setLabelText(ticketLabel_, outOfTen(shownTickets_));
    runAfterDelay(this, [this] { afterStop(); }, kAfterStopSeconds);
}

void LayerWishWheel::afterStop() {
    // Without a raise the spin ends here, about 6.5 seconds after the press.
    if (!lastSpin_.raised) {
        finishSpin();
        return;
    }
    if (wheel_ && percentLabel_) {
        // The wheel and the label may have different parents, so both positions go through world
        // space into this layer's space, where the particle is added.
        const engine::Vec2 from = convertToNodeSpace(wheel_->getParent()->convertToWorldSpace(wheel_->getPosition()));
        const engine::Vec2 to =
            convertToNodeSpace(percentLabel_->getParent()->convertToWorldSpace(percentLabel_->getPosition()));
        if (engine::Node* particle = addParticleEffect(this, kJumpParticle, from, {0.5f, 0.5f}, 1.0f))
            particle->runAction(engine::JumpTo::create(kJumpSeconds, to, 100, 1));
    }
    playSoundEffect("aad_par_edge");
    // Runs even when no particle could be made, because finishSpin() is reached only through this
    // step.
    runAfterDelay(this, [this] { pulsePercent(); }, kJumpSeconds);
}

void LayerWishWheel::pulsePercent() {
    if (percentArrow_) percentArrow_->runAction(engine::RotateTo::create(kArrowSeconds, 0));
    if (!percentLabel_) {
        pulseMiddle();
        finishSpin();
        return;
    }
    // The label shrinks to nothing after 0.4333 seconds, and pulseMiddle() swaps the number at
    // that moment, so the change is not seen. The whole pulse takes 0.8333 seconds.
    percentLabel_->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.2f, 1.1f),
        engine::ScaleTo::create(0.2333f, 0.0f),
        engine::CallFunc::create([this] { pulseMiddle(); }),
        engine::ScaleTo::create(0.3f, 1.1f),
        engine::ScaleTo::create(0.1f, 1.0f),
        engine::CallFunc::create([this] { finishSpin(); }),
    }));
}

void LayerWishWheel::pulseMiddle() {
    if (resultTimeline_) resultTimeline_->gotoFrameAndPlay(0, kResultMarkerTo, false);
    if (engine::Node* glow = engine::Layout::loadNode(name(kGlowLayoutId))) {
        panel_->addChild(glow);
        if (wheel_) glow->setPosition(wheel_->getPosition());
        glow->runAction(engine::Sequence::create({engine::DelayTime::create(kGlowSeconds), engine::RemoveSelf::create()}));
    }
    // spinning_ is still set, so refresh() shows the percent copied here and leaves the pointer
    // where it is.
    shownPercent_ = prizePercent();
    refresh();
}

void LayerWishWheel::finishSpin() {
    // Must come before refresh(), which otherwise would neither read the store again nor turn the
    // pointer.
    spinning_ = false;
    setButtonsEnabled(true);
    // After a spin without a raise the marker stays visible until the next spin or the close.
    if (lastSpin_.raised && resultMarker_) resultMarker_->setVisible(false);
    breatheSpinButton();
    refresh();
}

void LayerWishWheel::showSelectionEffect() {
    if (!selectionMarker_ || !selectionMarker_->getParent()) return;
    engine::Node* burst = engine::Layout::loadNode(name(kBurstLayoutId));
    if (!burst) return;
    // Added beside the marker, under the same parent, so the marker's position can be used
    // unconverted.
    selectionMarker_->getParent()->addChild(burst);
    burst->setPosition(selectionMarker_->getPosition());
    if (engine::Node* holder = engine::Layout::child(burst, name(36))) {
        for (engine::Node* piece : holder->getChildren()) {
            const auto r = [] { return engine::Random::cRand(); };
            const float dx = static_cast<float>(r() % 160 - 80);
            const float dy = static_cast<float>(r() % 160 - 80);
            piece->setScale(2.0f + static_cast<float>(r() % 10) / 10.0f);
            piece->setRotation(static_cast<float>(r() % 360));
            const float turn = static_cast<float>(r() % 1800 - 900);
            // Each piece removes itself only when its action ends, so the list of children does
            // not change during this loop.
            piece->runAction(engine::Sequence::create({
                engine::Spawn::create({
                    engine::RotateBy::create(kBurstSeconds, turn),
                    engine::MoveBy::create(kBurstSeconds, {dx, dy}),
                    engine::ScaleTo::create(kBurstSeconds, 0.3f),
                    engine::FadeTo::create(kBurstSeconds, 50),
                }),
                engine::RemoveSelf::create(),
            }));
        }
    }
    burst->runAction(engine::Sequence::create({engine::DelayTime::create(kBurstSeconds), engine::RemoveSelf::create()}));
}
