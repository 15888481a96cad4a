/*
 * Builds the screen after a cleared level, works out its coin amounts and moves the player on.
 * init loads the layouts, wires the panel and records the win; startDisplay then fixes won_ and
 * levelCoins_, claims the coins and queues coinStep on a delayed sequence. coinStep reads those
 * two amounts, so it must not run before startDisplay has set them. Work that may happen once per
 * won level passes through firstForWin, while acted_ lets a single button press reach leave. Panel
 * nodes are looked up by name, and each one is tested for null before use, so a layout lacking one
 * still gives a working screen.
 */
#include "game/puzzle/layer_level_win.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/actions.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/sprites.h"
#include "game/building/scene_villa.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/reward_popup.h"
#include "game/inventory/item_inventory.h"
#include "game/inventory/item_star_progress.h"
#include "game/inventory/level_chest_icon.h"
#include "game/map/main_map_scene.h"
#include "game/map/play_scene.h"
#include "game/minigames/layer_tournament.h"
#include "game/puzzle/layer_level_bar.h"
#include "game/puzzle/layer_mahjong_game.h"
#include "game/puzzle/level_coin_group.h"
#include "game/puzzle/level_store.h"
#include "game/puzzle/level_win_panels.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/platform_bridge.h"
#include "game/services/reward_journal.h"
#include "game/services/stored_settings.h"
#include "game/services/text_service.h"
#include "game/shop/monthly_collection_layer.h"

namespace {

// Name ids of the screen's nodes.
constexpr int kEffectHolderId = 365;
constexpr int kContentId = 3;
constexpr int kPanelId = 4;
constexpr int kCloseButtonId = 5;
constexpr int kTitleId = 8;
constexpr int kCoinsNodeId = 1592;
constexpr int kNextButtonId = 1594;
constexpr int kBonusTagId = 1603;
// The digit 1, 2 or 3 is appended to this name to find a star's holder; the image that is hidden
// or shown is a child of that holder.
constexpr int kStarPrefixId = 1604;
constexpr int kStarImageId = 141;
constexpr int kHintPanelId = 1606;
constexpr int kHintTextId = 1607;
constexpr int kHintButtonId = 1608;
// Text ids.
constexpr int kLevelText = 38;
constexpr int kCompleteText = 256;
constexpr int kNextText = 82;
constexpr int kHintText = 155;
// Levels whose screen offers the jump to level 15.
constexpr int kFirstHintLevel = 6;
// Both ends count, so the hint panel shows on levels 6, 7, 8, 9 and 10.
constexpr int kLastHintLevel = 10;
// Levels up to this one are played back to back without the map.
constexpr int kLastLevelWithoutMap = 5;
// Above this level every win may show an interstitial, below it every second one.
constexpr int kEveryWinAdsAbove = 49;
constexpr int kLastScoredLevel = 499;

std::string name(int id) { return getNameTableString(id); }

// Callers add in 64 bits and narrow here, so two large int amounts end at INT_MAX instead of
// overflowing, and a negative sum becomes 0.
int clampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, INT_MAX)); }

// The 80 units added on a tall screen match the shift init gives the root there, which keeps the
// effect in line with the panel.
engine::Vec2 flightStart() { return {360, isTallScreen() ? 720.0f : 640.0f}; }

}  // namespace

// The division is an integer one, so the base rises in steps: levels 0 to 94 give 100 and level 95
// gives 110. Level 200 gives 100 + 10 * 2 = 120, and a 50% bonus makes that 1.5 * 120 = 180. A
// negative level counts as 0, and a bonus below 1 leaves the base as it is.
int LayerLevelWin::wonCoins(int level, int bonusPercent) {
    const int base = 100 + 10 * (std::max(0, level) / 95);
    if (bonusPercent < 1) return base;
    const float coins = (static_cast<float>(bonusPercent) / 100.0f + 1.0f) * static_cast<float>(base);
    // Only a damaged bonus count comes near this; the journal holds no more in one entry.
    if (coins >= static_cast<float>(RewardJournal::kMaxCoinsPerEntry)) {
        TC_WARN("level-complete screen: a bonus of %d%% gives more coins than a win can; %d paid", bonusPercent,
                RewardJournal::kMaxCoinsPerEntry);
        return RewardJournal::kMaxCoinsPerEntry;
    }
    // The cast drops the fraction: level 95 with 15% comes to about 126.5 and pays 126. The limit
    // is tested on the float first because converting a float too large for int is undefined.
    return static_cast<int>(coins);
}

// While the screen has no parent the cast yields null and the static instance is used, so the
// win's marks can be reached before the screen is added. The result can still be null, which
// firstForWin handles.
LayerMahjongGame* LayerLevelWin::playOfWin() const {
    if (auto* play = dynamic_cast<LayerMahjongGame*>(getParent())) return play;
    return LayerMahjongGame::instance;
}

// Asking also marks the step as done, so call this only when the work will follow at once. Without
// a play layer the marks are bits in ownSteps_: the first call for a bit finds it clear, sets it
// and returns true, the next returns false. Pass one bit at a time, since a combined mask would
// count as done as soon as one of its bits is set.
bool LayerLevelWin::firstForWin(unsigned step) {
    if (LayerMahjongGame* play = playOfWin()) return play->takeWinStep(static_cast<LayerMahjongGame::WinStep>(step));
    const bool first = (ownSteps_ & step) == 0;
    ownSteps_ |= step;
    return first;
}

// --- set-up

bool LayerLevelWin::init() {
    if (!Layer::init()) return false;
    // The won level is kept here because leave changes the stored one; the title, the coin amount
    // and the log entries all use this copy.
    level_ = LevelStore::currentLevel();

    // Both layouts are read before anything is shown or recorded, so a screen that cannot be made
    // costs nothing.
    PopupLayout rootLayout;
    if (!loadPopupLayout(name(kRootLayoutId), "level-complete screen", rootLayout)) return false;
    const std::string panelFile = name(kPanelLayoutId);
    engine::Node* panelRoot = engine::Layout::loadNode(panelFile);
    // The timeline is only asked for when the node loaded, so the one null test below covers both
    // failures.
    engine::Timeline* panelTimeline = panelRoot ? engine::Layout::loadTimeline(panelFile) : nullptr;
    if (!panelTimeline) {
        TC_ERROR("level-complete screen: layout \"%s\" cannot be used", engine::printable(panelFile).c_str());
        return false;
    }

    root_ = rootLayout.root;
    rootTimeline_ = rootLayout.timeline;
    addChild(root_);
    if (isTallScreen()) root_->setPositionY(80);

    if (level_ >= kFirstSkeletonLevel) {
        playSoundEffect("aad_sin_street");
        if (engine::SkeletonAnimation* skeleton = engine::SkeletonAnimation::create(kSkeletonFile, kSkeletonAtlas)) {
            skeleton->setPosition({360, isTallScreen() ? 830.0f : 750.0f});
            skeleton->setScale(0.7f);
            addChild(skeleton);
            skeleton->setAnimation(0, "idle", false);
            // After 2.6667 s the skeleton shrinks and fades together for 0.2 s and then removes
            // itself. The coin step waits the same 2.6667 s, so the coins start as the skeleton
            // goes.
            skeleton->runAction(engine::Sequence::create({
                engine::DelayTime::create(kSkeletonSeconds),
                engine::Spawn::create({engine::ScaleTo::create(0.2f, 0.0f), engine::FadeOut::create(0.2f)}),
                engine::RemoveSelf::create(),
            }));
        }
    }

    const engine::Size dimSize = rootLayout.background->getContentSize();
    rootLayout.background->addChild(
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), dimSize.width, dimSize.height));

    root_->runAction(rootTimeline_.get());
    rootTimeline_->gotoFrameAndPlay(0, 150, false);
    if ((effectHolder_ = engine::Layout::child(root_, name(kEffectHolderId)))) {
        effectHolder_->setLocalZOrder(1);
        if (isTallScreen()) effectHolder_->setPositionY(effectHolder_->getPositionY() + 80);
    }

    root_->addChild(panelRoot);
    panelTimeline_ = panelTimeline;
    panelRoot->runAction(panelTimeline);
    // The panel is held on its first frame until coinStep plays frames 0 to 35; coinStep uses this
    // timeline without a null test, relying on init having failed without it.
    panelTimeline->gotoFrameAndPause(0);
    engine::Node* content = engine::Layout::child(panelRoot, name(kContentId));
    buildPanel(content);

    // This comes after both layouts have loaded, and the mark keeps a second screen of the same
    // win from adding the level, stars and time again.
    if (firstForWin(LayerMahjongGame::kWinRecord)) recordWin();

    if (content && (hintPanel_ = engine::Layout::child(content, name(kHintPanelId)))) {
        hintPanel_->setVisible(level_ >= kFirstHintLevel && level_ <= kLastHintLevel);
        if (auto* text = engine::Layout::child<engine::Text>(hintPanel_, name(kHintTextId)))
            setLabelTextById(text, kHintText);
        if ((hintButton_ = engine::Layout::child<engine::Button>(hintPanel_, name(kHintButtonId)))) {
            hintButton_->setTag(kHintTag);
            hintButton_->setTouchEnabled(true);
            hintButton_->addTouchEventListener(
                [this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
            std::string label = getStringById(kLevelText);
            label += ' ';
            label += std::to_string(kHintJumpLevel);
            if (engine::Text* text = hintButton_->getTitleRenderer()) setLabelText(text, label);
        }
    }
    return true;
}

// Fills the member pointers that the later steps test before use. Without a panel it returns early
// and leaves them null, and init still goes on to record the win.
void LayerLevelWin::buildPanel(engine::Node* content) {
    panel_ = content ? engine::Layout::child(content, name(kPanelId)) : nullptr;
    if (!panel_) {
        TC_ERROR("level-complete screen: no panel; the screen shows no buttons");
        return;
    }
    // The tag is the only thing that tells the buttons apart later: one handler serves them all
    // and leave picks the action from it. A button missing from the layout is skipped.
    auto bind = [this](engine::Button* button, int tag) {
        if (!button) return;
        button->setTag(tag);
        button->setTouchEnabled(true);
        button->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
    };
    closeButton_ = engine::Layout::child<engine::Button>(panel_, name(kCloseButtonId));
    bind(closeButton_, kCloseTag);

    if ((title_ = engine::Layout::child<engine::Text>(panel_, name(kTitleId)))) {
        std::string text = getStringById(kLevelText);
        text += ' ';
        text += std::to_string(level_);
        text += ' ';
        text += getStringById(kCompleteText);
        setLabelText(title_, text);
    }

    if (engine::Node* coins = engine::Layout::child(panel_, name(kCoinsNodeId))) {
        // The coin animation has a layout file of its own but runs on the panel's coins node, so
        // it is loaded separately and paused until the coin step.
        if ((coinsTimeline_ = engine::Layout::loadTimeline(name(kCoinsTimelineId)))) {
            coins->runAction(coinsTimeline_.get());
            coinsTimeline_->gotoFrameAndPause(0);
        }
    }

    nextButton_ = engine::Layout::child<engine::Button>(panel_, name(kNextButtonId));
    bind(nextButton_, kNextTag);
    if (engine::Text* text = nextButton_ ? nextButton_->getTitleRenderer() : nullptr) setLabelTextById(text, kNextText);

    const LevelCoinGroup coins = LevelCoinGroup::find(panel_);
    totalLabel_ = coins.total;
    levelCoinsLabel_ = coins.levelCoins;
    wonCoinsLabel_ = coins.wonCoins;
    if (coins.wonBox) bonusTag_ = engine::Layout::child(coins.wonBox, name(kBonusTagId));

    for (int n = 1; n <= 3; ++n) {
        std::string starName = name(kStarPrefixId);
        // Adding n to '0' gives a single digit character, which holds only for n up to 9; the
        // array index is one lower, so star 1 is stars_[0].
        starName += static_cast<char>('0' + n);
        engine::Node* holder = engine::Layout::child(panel_, starName);
        if ((stars_[n - 1] = holder ? engine::Layout::child(holder, name(kStarImageId)) : nullptr))
            stars_[n - 1]->setVisible(false);
    }
}

// Order matters here: the awarded stars are set before the tournament reads them back through
// stars().
void LayerLevelWin::recordWin() {
    ItemStarProgress::settleStars();
    // A won level counts for the stars the screen awards, whatever the score gave.
    ItemStarProgress::setStars(kAwardedStars);
    LevelChestIcon::addLevels(1);
    MonthlyCollectionLayer::countFinishedLevel();
    LayerTournament::addUserStars(ItemStarProgress::stars());
    // The old time has to be read before the next line overwrites it, otherwise lastWinTime would
    // hold this win and not the one before.
    lastWinTime = readStoredInt(kLastWinTimeKey, 0);
    writeStoredInt(kLastWinTimeKey, secondsNow());
    TC_INFO("level %d: won, %d stars", level_, ItemStarProgress::stars());
}

// --- display

void LayerLevelWin::startDisplay() {
    if (!firstForWin(LayerMahjongGame::kWinDisplay)) return;
    ItemStarProgress::setStars(kAwardedStars);
    const int bonus = ItemInventory::count(kItemWinCoinsPercent);
    if (bonusTag_) bonusTag_->setVisible(bonus > 0);
    won_ = wonCoins(level_, bonus);
    // The count is copied, so later changes to the level bar's counter do not alter the amounts
    // shown and paid; a negative count is taken as 0.
    levelCoins_ = std::max(0, LayerLevelBar::coinsCount);

    // The win is decided now: the coins are claimed at once and credited by the coin step (or the
    // flight), or by the claims themselves when the screen goes first.
    if ((wonClaim_ = PendingRewardNode::create(kItemCoins, won_))) addChild(wonClaim_);
    // The double-coins state is decided once here. The second claim covers the whole total again:
    // with 100 won and 30 level coins it holds 130, next to the 100 of the first claim.
    doubleCoins_ = ItemInventory::unlimitedSecondsLeft(kItemLevelCoinBonusTime) >= 1;
    if (doubleCoins_ && (flightClaim_ = PendingRewardNode::create(
                             kItemCoins, clampToInt(static_cast<int64_t>(won_) + levelCoins_))))
        addChild(flightClaim_);

    logWin();
    writeStoredInt("level_play_times", 0);
    SceneVilla::setStarCount(clampToInt(static_cast<int64_t>(SceneVilla::getStarCount()) + kAwardedStars));
    playSoundEffect("aad_blo_jacket");
    showEventPanels(kAwardedStars);

    // The sequence runs on this layer, so it ends with the screen. The second delay of 3.7333 s
    // equals 224 frames at 60 per second, so the loop from frame 224 takes over where coinStep's
    // run from 0 to 224 stops.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(level_ >= kFirstSkeletonLevel ? kSkeletonSeconds : kEarlyCoinStepSeconds),
        engine::CallFunc::create([this] { coinStep(); }),
        engine::DelayTime::create(kCoinsLoopDelay),
        engine::CallFunc::create([this] {
            if (coinsTimeline_) coinsTimeline_->gotoFrameAndPlay(224, 590, true);
        }),
    }));
}

void LayerLevelWin::logWin() {
    if (level_ <= kLastScoredLevel) {
        std::string event = "a_win_score";
        // Levels are grouped by fifty: level 120 logs under "a_win_score2", and level 499 under
        // "a_win_score9", the last group. The parameter pads the level to three digits and gives
        // the score in whole thousands, so level 7 with 45678 points reads "007@45".
        event += std::to_string(level_ / 50);
        logAnalyticsEvent(event, engine::formatText("%03d@%d", level_, ItemStarProgress::score / 1000));
    }
    if (level_ >= 10 && level_ <= 19) {
        const int group = readStoredInt("a_test_bubble", 0);
        if (group == 1 || group == 2) {
            std::string params = std::to_string(level_);
            params += group == 2 ? "@2r" : "@1r";
            logAnalyticsEvent("a_test_bubble", params);
        }
    }
}

void LayerLevelWin::showEventPanels(int stars) {
    if (!firstForWin(LayerMahjongGame::kWinEventPanels)) return;
    // Table entries without a show function are passed over. The mark is taken before the loop, so
    // a direct call after startDisplay shows nothing again.
    for (const LevelWinPanel& panel : levelWinPanels())
        if (panel.show) panel.show(*this, stars);
}

void LayerLevelWin::coinStep() {
    panelTimeline_->gotoFrameAndPlay(0, 35, false);
    if (coinsTimeline_) coinsTimeline_->gotoFrameAndPlay(0, 224, false);
    const int total = clampToInt(static_cast<int64_t>(won_) + levelCoins_);
    if (levelCoinsLabel_) setLabelText(levelCoinsLabel_, std::to_string(levelCoins_));
    if (wonCoinsLabel_) setLabelText(wonCoinsLabel_, std::to_string(won_));
    if (totalLabel_) setLabelText(totalLabel_, std::to_string(total));
    // The claim is settled before its node is removed, so the credit happens at this step, and the
    // pointer is cleared because the node may be gone afterwards.
    if (wonClaim_) {
        wonClaim_->settle();
        wonClaim_->removeFromParent();
        wonClaim_ = nullptr;
    }
    if (doubleCoins_) showDoubleCoins();
}

void LayerLevelWin::showDoubleCoins() {
    const engine::Vec2 at = flightStart();
    const std::string file = name(kDoubleCoinsLayoutId);
    if (engine::Node* effect = engine::Layout::loadNode(file)) {
        effect->setPosition(at);
        effect->setScale(1.0f);
        addChild(effect, 11);
        if (engine::Timeline* timeline = engine::Layout::loadTimeline(file)) {
            effect->runAction(timeline);
            timeline->gotoFrameAndPlay(0, 110, false);
        }
    } else {
        TC_ERROR("level-complete screen: the double-coins effect \"%s\" cannot be made", engine::printable(file).c_str());
    }
    // The position is captured by value because the lambda can run from an action after this
    // function has returned. Handing over the claim clears flightClaim_, so a second run would do
    // nothing.
    auto fly = [this, at] {
        if (!flightClaim_) return;
        CoinWallet::flyClaimedCoins(this, at, coinCounterTarget(this, "level-complete screen"), flightClaim_);
        flightClaim_ = nullptr;
    };
    // With no label to animate there is no sequence to wait for, so the flight starts at once and
    // the claimed coins still go out.
    if (!totalLabel_) {
        fly();
        return;
    }
    // Doubling is done in 64 bits before clamping: 100 won plus 30 level coins shows 260. The text
    // changes at the top of the label's swell, after 0.3 s, and the flight starts after 0.6 s.
    const int doubled = clampToInt(2 * (static_cast<int64_t>(won_) + levelCoins_));
    engine::Text* label = totalLabel_;
    totalLabel_->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.3f, 1.1f),
        engine::CallFunc::create([label, doubled] { setLabelText(label, std::to_string(doubled)); }),
        engine::ScaleTo::create(0.3f, 1.0f),
        engine::CallFunc::create(fly),
    }));
}

// --- buttons

void LayerLevelWin::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    // One press leaves the screen; a second one must not move the level again.
    if (acted_ || !buttonReleased(sender, type)) return;
    // Set before leave runs, and shared by all three buttons, so pressing another button
    // afterwards has no effect either.
    acted_ = true;
    leave(sender->getTag());
}

// The close button matches neither tag test and so keeps the stored level. The level is read again
// after the move, and the choices below use that new value: next on level 4 starts level 5
// directly, next on level 5 goes to the map.
void LayerLevelWin::leave(int tag) {
    playSoundEffect("aad_far_if");
    if (tag == kHintTag)
        LevelStore::setCurrentLevel(kHintJumpLevel);
    else if (tag == kNextTag)
        LevelStore::setCurrentLevel(LevelStore::currentLevel() + 1);
    const int level = LevelStore::currentLevel();
    // Next on level 49 tests 50 and so sends the message whatever the counter says. At 49 or lower
    // it goes out on even counts, beginning with the first win since the counter starts at 0.
    if (level > kEveryWinAdsAbove || winCounter % 2 == 0) sendMessageToJava(kMessageInterstitial);
    // INT_MAX is odd, so the wrap keeps the alternation.
    winCounter = winCounter == INT_MAX ? 0 : winCounter + 1;
    // Set before the scene change is triggered, so the value is already in place for whatever that
    // change runs.
    MainMapScene::fromType = kEnterAfterWin;
    TC_INFO("level-complete screen: button %d, on to level %d", tag, level);
    if (level > kLastLevelWithoutMap)
        engine::NotificationCenter::instance().post("go_to_level");
    else
        PlayScene::start();
}
