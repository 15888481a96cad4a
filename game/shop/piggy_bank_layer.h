#pragma once
// The piggy bank: a coin bank that fills from won levels during periods of six days (each followed by a
// pause of six days) from level 25 on, and can be bought open from 40000 coins. Its state lives in the
// settings store only; the layer is the screen that shows it and sells it.
#include <cstdint>
#include <functional>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class NodeTournamentCountdown;

class PiggyBankLayer : public engine::Layer {
public:
    const char* typeName() const override { return "PiggyBankLayer"; }
    static constexpr const char* kEndTimeKey = "piggy_endtime";
    static constexpr const char* kCoinsKey = "piggy_coins";
    static constexpr const char* kBoughtKey = "piggy_buy";
    static constexpr const char* kShowKey = "piggy_show";
    static constexpr const char* kGuideKey = "piggy_guide";

    static constexpr int fullCoinsCount = 65000;
    static constexpr int openCoinsCount = 40000;
    static constexpr int kPeriodSeconds = 518400;
    static constexpr int kPauseSeconds = 518400;
    static constexpr int kMinLevel = 25;
    static constexpr int kLastDaySeconds = 86399;
    static constexpr int kStoreSlot = 18;
    static constexpr int kShowStages = 4;

    static constexpr int kNameId = 2797;
    static constexpr int kLayoutId = 2394;
    static constexpr const char* kCountdownLayout = "hundred/invention/shir_blouse.csb";

    // Time left of the running period; -1 below level 25 and during the pause. The first call after the
    // pause (or ever, or after the clock was set far back) starts a new period.
    static int secondsLeft();
    // A new period: no coins, not bought, stage 0, ending 518400 s from now.
    static void reset();
    // The stored coins, read within 0..65000.
    static int coins();
    // Stores max(0, coins() + n), then posts "piggy_count_change".
    static void addCoins(int n);
    static bool isBought();
    static void setBought();
    // The auto-popup chain's test and mark: four stages a period, taken in order.
    static bool shouldShow();
    static void markShown();

    // The screen.
    static PiggyBankLayer* create() { return engine::makeObject<PiggyBankLayer>(); }
    bool init() override;
    ~PiggyBankLayer() override;
    void refresh();
    void tick();
    bool isClosing() const { return closing_; }
    bool isBuyLocked() const { return buyLocked_; }
    engine::Button* closeButton() const { return closeButton_; }

private:
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Ref<engine::Timeline> timeline_;
    engine::Button* closeButton_ = nullptr;
    engine::Node* lastDayPanel_ = nullptr;
    engine::Text* lastDayCoins_ = nullptr;
    engine::Text* progressLabel_ = nullptr;
    engine::Button* buyButton_ = nullptr;
    engine::Node* buyLabel_ = nullptr;
    engine::Node* lockSign_ = nullptr;
    engine::Button* helpButton_ = nullptr;
    engine::LoadingBar* coinBar_ = nullptr;
    NodeTournamentCountdown* countdown_ = nullptr;  // our child
    bool closing_ = false;
    bool buyLocked_ = false;
};

// What the piggy bank's popups share: the layout with its timeline, the dimmed backdrop behind it and
// the panel, built into popup.
struct PiggyPopupFrame {
    engine::Node* root = nullptr;
    engine::Widget* backdrop = nullptr;
    engine::Node* panel = nullptr;
    engine::Ref<engine::Timeline> timeline;
};

// Loads the layout of the name id with its timeline; when it has its backdrop and panel, plays the
// opening sound, adds the layout to popup (raised on a tall screen) and dims the backdrop with alpha.
// False, with a log line, when the layout cannot be used; then popup is left as it was.
bool buildPiggyPopup(engine::Layer* popup, int layoutNameId, uint8_t alpha, PiggyPopupFrame& frame);

// The bank's entry in the purchase delivery: bought, its coins paid, its open popup shown.
void registerPiggyBankDelivery();

// The bank's step in the main map's auto-popup chain.
void registerPiggyBankChainStep();
