/*
 * Keeps the number of lives and the start of the running period in the settings store, and draws
 * them in a popup. The static methods work without a popup, so any display can call regenerate,
 * which turns elapsed time into lives. A stored start of 0 means that the clock stands still. The
 * popup redraws once a second, and unless unlimited lives run, each redraw advances the clock
 * before it reads the count.
 */
#include "game/inventory/layer_lives.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/inventory/item_inventory.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

constexpr const char* kLivesKey = "livesNum";
constexpr const char* kClockKey = "lose_lives_time";
constexpr const char* kUnlimitedKey = "unlimitied_live_end_time";

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

std::string name(int id) { return getNameTableString(id); }

// The unlimited lives' end, and what was bought, so that a clock set back reads no more than that.
const ItemInventory::UnlimitedPeriod& unlimitedLives() {
    static const ItemInventory::UnlimitedPeriod period{kUnlimitedKey, "unlimited_live_bought_seconds",
                                                       "unlimited_live_bought_at"};
    return period;
}

}  // namespace

// A store without the key reads as full; a stored value outside 0..5 is pulled into range on every
// read.
int LayerLives::count() { return std::clamp(store().getInt(kLivesKey, kMaxLives), 0, kMaxLives); }

void LayerLives::setCount(int n) {
    int old = count();
    int lives = std::clamp(n, 0, kMaxLives);
    store().setInt(kLivesKey, lives);
    // Only the step from 5 to 4 starts the clock. A further loss, say 4 to 3, leaves the running
    // period alone, so the player does not lose the time already waited.
    if (lives < old && lives == kMaxLives - 1) store().setInt(kClockKey, secondsNow());
}

void LayerLives::addUnlimitedTime(int seconds) {
    ItemInventory::addPeriodTime(unlimitedLives(), seconds);
    setCount(kMaxLives);
}

bool LayerLives::isUnlimitedNow() { return unlimitedSecondsLeft() > 0; }

int LayerLives::unlimitedSecondsLeft() { return ItemInventory::periodSecondsLeft(unlimitedLives()); }

int LayerLives::period() {
    int boost = ItemInventory::count(kItemLivesSpeedUpPercent);
    if (boost < 1) return kPeriodSeconds;
    // A speed-up of 50 gives 1800 / 1.5 = 1200 s, one of 100 gives 900 s; fractions of a second
    // are cut off.
    float shortened = static_cast<float>(kPeriodSeconds) / (static_cast<float>(boost) / 100.0f + 1.0f);
    // A speed-up so large that the period would vanish still leaves one second.
    return std::max(1, static_cast<int>(shortened));
}

int LayerLives::regenerate() {
    int64_t started = store().getInt(kClockKey, 0);
    int64_t now = secondsNow();
    int64_t elapsed = now - started;
    // At least 1, so the division below cannot be by zero. The speed-up owned now applies to the
    // whole time since the start.
    int64_t p = period();
    if (started > 0 && elapsed < 0) {
        // A start still to come (the clock was set back): the period starts again now, so no life is
        // held back for the time the clock went back.
        TC_INFO("lives: the clock's start lies %lld s ahead; it starts again now",
                static_cast<long long>(-elapsed));
        // With lives already full there is nothing to count, so the clock is stopped rather than
        // restarted.
        store().setInt(kClockKey, count() < kMaxLives ? static_cast<int>(now) : 0);
        return count() < kMaxLives ? static_cast<int>(p) : -1;
    }
    // Worked out before lives are added: the call that grants a life returns -1, and the countdown
    // of the new period begins with the next call.
    int result = started > 0 && elapsed < p ? static_cast<int>(p - elapsed) : -1;
    // A whole period that has just passed counts, so a display asking every second gets its life.
    if (started > 0 && elapsed >= p) {
        // With a period of 1800 s, 4000 s since the start and 1 life: 4000 / 1800 gives 2, so 3
        // lives are stored and the clock starts again at now. The sum is capped in 64 bits, so a
        // very long absence cannot overflow the int.
        int64_t lives = static_cast<int64_t>(count()) + elapsed / p;
        setCount(static_cast<int>(std::min<int64_t>(lives, kMaxLives)));
        // Full lives stop the clock until setCount sees the next fall to 4.
        store().setInt(kClockKey, count() < kMaxLives ? static_cast<int>(now) : 0);
    }
    return result;
}

bool LayerLives::init() {
    if (!Layer::init()) return false;
    const std::string file = name(20);
    PopupLayout popup;
    if (!loadPopupLayout(file, "lives popup", popup)) return false;
    timeline_ = popup.timeline;
    engine::Node* panel = engine::Layout::childByPath(popup.root, name(3) + "/" + name(4));
    engine::Node* group = engine::Layout::child(panel, name(25));
    timeLabel_ = engine::Layout::child<engine::Text>(group, name(27));
    nextLifeLabel_ = engine::Layout::child<engine::Text>(group, name(28));
    stateLabel_ = engine::Layout::child<engine::Text>(group, name(29));
    amountLabel_ = engine::Layout::child<engine::Text>(group, name(30));
    speedUpMark_ = engine::Layout::child(group, name(31));
    engine::Node* title = engine::Layout::child(panel, name(8));
    auto* titleText = engine::Layout::child<engine::Text>(title, "Text");
    auto* closeButton = engine::Layout::child<engine::Button>(panel, name(5));
    auto* okButton = engine::Layout::child<engine::Button>(panel, name(7));
    engine::Text* okText = okButton ? okButton->getTitleRenderer() : nullptr;
    // okText also stands for its button, being null when the button is missing. The later methods
    // rely on this check and use the labels unguarded.
    if (!timeLabel_ || !nextLifeLabel_ || !stateLabel_ || !amountLabel_ || !speedUpMark_ ||
        !titleText || !closeButton || !okText) {
        TC_ERROR("lives popup: \"%s\" lacks a child it needs", engine::printable(file).c_str());
        return false;
    }

    openPopupLayout(this, popup, 200, 0, 20);

    setLabelTextById(titleText, 0);
    // These numbers are text ids, not the node name ids used above: 3 here is a text, while
    // name(3) is a node of the layout.
    setLabelTextById(okText, 3);
    setLabelTextById(nextLifeLabel_, 1);
    bindButton(closeButton);
    bindButton(okButton);

    // Drawn once at once, since the schedule's first call comes only after a second.
    redraw();
    schedule([this](float) { redraw(); }, 1.0f, "lives_redraw");
    return true;
}

void LayerLives::bindButton(engine::Button* button) {
    button->setTouchEnabled(true);
    button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType type) {
        // closing_ keeps a second press from starting the closing frames and the removal again.
        if (!closing_ && buttonReleased(w, type)) close();
    });
}

void LayerLives::close() {
    closing_ = true;
    timeline_->gotoFrameAndPlay(80, 100, false);
    playSoundEffect("aad_abs_ghost");
    // A third of a second is the length of the 20 closing frames at 60 a second; an earlier
    // removal would cut them off.
    runAfterDelay(this, [this] { removeFromParent(); }, 1.0f / 3.0f);
}

void LayerLives::redraw() {
    if (isUnlimitedNow()) {
        setLabelTextById(nextLifeLabel_, 1);
        nextLifeLabel_->setVisible(false);
        setLabelTextByIdStyled(stateLabel_, 4, 2);
        stateLabel_->setVisible(true);
        timeLabel_->setVisible(false);
        // An 8 on its side reads as the infinity mark.
        setLabelText(amountLabel_, "8");
        // Has to be turned back to 0 in the normal branch, or the number would lie on its side
        // once the unlimited time is over.
        amountLabel_->setRotation(90);
        speedUpMark_->setVisible(false);
        return;
    }
    setLabelTextByIdStyled(stateLabel_, 2, 2);
    // Comes before count(), because it may add lives that this same redraw should show. At -1 the
    // label keeps its last text.
    int left = regenerate();
    if (left >= 0) setLabelText(timeLabel_, formatCountdown(left));
    int lives = count();
    setLabelText(amountLabel_, std::to_string(lives));
    amountLabel_->setRotation(0);
    bool full = lives >= kMaxLives;
    nextLifeLabel_->setVisible(!full);
    timeLabel_->setVisible(!full);
    stateLabel_->setVisible(full);
    speedUpMark_->setVisible(ItemInventory::count(kItemLivesSpeedUpPercent) >= 1);
}
