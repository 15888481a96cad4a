#pragma once
// The treasure wheel: a one-day event in which every bought spin (store slot 12) turns two wheels of
// eight sectors at once. The left wheel pays coins, the right wheel boosters (item 1); an elite sector
// of the right wheel pays 100 boosters and shows "x100", and sector 0 always is one. While three
// spins or fewer have been bought in the run the right wheel lands on a sector that is not elite yet,
// which then becomes elite; the fourth lands on an elite sector; after that anywhere.
//
// A spin is decided and stored in the frame of its press: both sectors, the prizes (claimed in the
// reward journal), the spin used and the right sector's new elite mark. The 5.4 s of turning, the
// prize popup and the flying "x100" only show it, so a process killed meanwhile pays the spin once and
// keeps the mark.
#include <array>
#include <cstdint>
#include <string>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class CoinWallet;
class MainMapScene;
class NodeTournamentCountdown;
class PendingRewardNode;

class TreasureWheelLayer : public engine::Layer {
public:
    static constexpr const char* kBoughtKey = "treasure_wheel_bought";
    static constexpr const char* kBoughtTimesKey = "treasure_wheel_bought_times";
    static constexpr int kStoreSlot = 12;
    // Node names (name ids) on the running scene: the wheel and its two last-chance offers.
    static constexpr int kNameId = 2803;
    static constexpr int kOfferNameId = 2804;
    static constexpr int kSaleNameId = 2805;
    static constexpr const char* kPrizeNodeName = "LayerSaleTreasureWheelComplete";
    static constexpr const char* kHelpNodeName = "LayerSaleTreasureWheelHelp";
    static constexpr const char* kClaimedNotice = "treasure_wheel_claimed";
    static constexpr const char* kTextTable = "exciting_treasure_wheel.csv";
    static constexpr int kChainStep = 9;

    // true: one more paid spin waits and the run counts one more purchase; false: a waiting spin is
    // used (never below none). Paid spins are a count, so two purchases before a spin give two spins.
    static void setBought(bool bought);
    static bool isBought() { return waitingSpins() > 0; }
    // Paid spins not used yet; never negative.
    static int waitingSpins();
    // Spins bought in the current run; never negative.
    static int boughtTimes();

    static constexpr const char* kEndTimeKey = "treasure_wheel_endtime";
    static constexpr const char* kCanShowKey = "treasure_wheel_canshow";
    static constexpr const char* kEliteKey = "treasure_wheel_elite";
    static constexpr int kWindowSeconds = 86400;
    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // The auto-popup chain opens the wheel by itself once per installation, while it runs.
    static bool shouldShow();
    static void markShown();
    // A new run: ends a window from now, no elite sectors but sector 0, no spins bought in it. Paid
    // spins that still wait are kept: the player paid for them.
    static void reset();
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // starts the wheel.
    static int32_t endTime;

    // --- the sectors
    static constexpr int kSectors = 8;
    static constexpr int kElitePrize = 100;
    static const std::array<int, kSectors> rewardCoinsCount;
    static const std::array<int, kSectors> rewardBoosterCount;
    // The sectors of the spin being shown (or last shown).
    static int rewardIndexLeft;
    static int rewardIndexRight;
    // Whether the right sector was elite before the spin: it pays 100 and no mark flies at its claim.
    static bool rewardRightElite;

    // The stored flags: sector 0 always; sector i when piece i of the stored text starts with digits
    // that are not all 0. Pieces past the eighth, and pieces that are not numbers, are logged once per
    // stored text (a piece that is not a number reads 0).
    static bool isEliteSector(int sector);
    // 1..8.
    static int eliteCount();
    // Stores eight fields, "1" for the sector and for every sector elite as stored, else "0".
    static void markEliteSector(int sector);
    // The spin's prizes: the left sector's coins; 100 boosters for a sector that was elite, else the
    // right sector's count. A sector outside 0..7 pays 22000 coins and 12 boosters.
    static int coinPrize();
    static int boosterPrize();
    // The right wheel's sector for a spin with bought spins bought in the run: up to three, one of the
    // sectors not elite (any, should all eight be elite); four, one of the elite ones; more, any. One
    // draw of the C generator.
    static int drawRightSector(int bought);
    // Decides a spin and stores it: both sectors (right first), the spin used and the right sector
    // marked elite. False, and nothing changed, without a waiting spin. The caller claims the prizes
    // in the same frame.
    static bool decideSpin();

    // Back to a fresh process.
    static void resetStatics();

    // --- the screen
    static constexpr int kLayoutId = 2280;
    static constexpr int kIdleTimelineId = 2302;
    static constexpr int kSpinGlowTimelineId = 2322;
    static constexpr const char* kCountdownLayout = "hundred/invention/shir_blouse.csb";
    static constexpr float kTurnSeconds = 3.9f;
    static constexpr float kLeftDelaySeconds = 0.5f;
    static constexpr float kPrizeDelaySeconds = 1.0f;
    static constexpr int kTurnDegrees = 4320;
    static constexpr int kSectorDegrees = 45;

    enum ButtonTag { kCloseTag = 0, kBuyTag = 1, kHelpTag = 2, kSpinTag = 3 };

    static TreasureWheelLayer* create() { return engine::makeObject<TreasureWheelLayer>(); }
    bool init() override;
    ~TreasureWheelLayer() override;
    const char* typeName() const override { return "TreasureWheelLayer"; }

    // Redraws the captions, the status, the spin button's face, the sectors and the elite count.
    void refresh();
    // The countdown shows the time left (0 once the run has ended).
    void tick();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);
    // The prize popup was claimed: the mark flies to a sector that became elite, then the buttons
    // come back. Only the claim of a spin this layer shows counts.
    void onClaimed();
    // A spin was delivered: the buy buttons take presses again and the wheel shows the spin.
    void onSpinDelivered();

    bool isSpinning() const { return spinning_; }
    // Set by the first press of the close button, which offers a last chance instead of closing.
    bool closing() const { return closing_; }
    bool isLeaving() const { return leaving_; }
    bool isBuyLocked() const { return buyLocked_; }
    engine::Node* root() const { return root_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Button* buyButton() const { return buyButton_; }
    engine::Button* helpButton() const { return helpButton_; }
    engine::Button* spinButton() const { return spinButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Text* notBoughtCaption() const { return notBoughtCaption_; }
    engine::Text* boughtCaption() const { return boughtCaption_; }
    engine::Text* statusLabel() const { return statusLabel_; }
    engine::Text* hintLabel() const { return hintLabel_; }
    engine::Node* elitePanel() const { return elitePanel_; }
    engine::Text* eliteCountLabel() const { return eliteCountLabel_; }
    NodeTournamentCountdown* countdown() const { return countdown_; }
    engine::Node* idleNode() const { return idleNode_; }
    engine::Node* disc(bool right) const { return wheels_[right ? 1 : 0].disc; }
    engine::Node* highlight(bool right, int i) const { return wheels_[right ? 1 : 0].highlights[i & 1]; }
    engine::Node* lights(bool right) const { return wheels_[right ? 1 : 0].lights; }
    engine::Node* eliteMark(int sector) const;
    engine::Text* sectorLabel(int sector) const;
    engine::Node* flyingMark() const { return flyingMark_; }
    engine::Node* spinGlow() const { return spinGlow_; }
    engine::Node* buyFace() const { return buyFace_; }
    engine::Node* spinFace() const { return spinFace_; }
    CoinWallet* coinCounter() const { return coinCounter_; }

private:
    struct Wheel {
        engine::Node* node = nullptr;
        engine::Node* disc = nullptr;
        engine::Node* lights = nullptr;
        std::array<engine::Node*, 2> highlights{};
    };
    bool findWheel(engine::Node* area, int nameId, Wheel& wheel);
    void loopLights(engine::Node* lights, const char* altPrefix, int timelineId, int altTimelineId);
    void spin();
    void buy();
    void close();
    void openOffer();
    void turnWheels();
    void showHighlights(bool right);
    void showPrize();
    void flyMark();
    void revealMark();
    void popEliteCount();
    void finishSpin();
    void setButtonsEnabled(bool on);
    // What the screen shows while a decided spin is being shown: the sector that will become elite
    // shows its new mark only when the mark lands, the count only when it pops.
    bool shownElite(int sector) const;
    int shownEliteCount() const;

    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* buyButton_ = nullptr;
    engine::Button* helpButton_ = nullptr;
    engine::Button* spinButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Text* notBoughtCaption_ = nullptr;
    engine::Text* boughtCaption_ = nullptr;
    engine::Text* statusLabel_ = nullptr;
    engine::Text* hintLabel_ = nullptr;
    engine::Node* elitePanel_ = nullptr;
    engine::Text* eliteCountLabel_ = nullptr;
    NodeTournamentCountdown* countdown_ = nullptr;  // our child
    CoinWallet* coinCounter_ = nullptr;              // our child
    engine::Node* idleNode_ = nullptr;
    std::array<Wheel, 2> wheels_{};
    std::array<engine::Node*, kSectors> eliteMarks_{};
    std::array<engine::Text*, kSectors> sectorLabels_{};
    engine::Node* flyingMark_ = nullptr;
    engine::Node* spinGlow_ = nullptr;
    engine::Node* buyFace_ = nullptr;
    engine::Node* spinFace_ = nullptr;
    // The spin's prizes, claimed in the journal at the press and credited when the prize popup shows.
    PendingRewardNode* coinClaim_ = nullptr;     // our child
    PendingRewardNode* boosterClaim_ = nullptr;  // our child
    bool closing_ = false;
    bool leaving_ = false;
    bool buyLocked_ = false;
    bool spinning_ = false;
    bool prizeShown_ = false;
    // The sector whose new mark is not shown yet (-1: none), and whether the count still shows one less.
    int hiddenMark_ = -1;
    bool countHidden_ = false;
};

// The wheel's entries: its purchase delivery (slot 12), its layer in the map's switch (ELayers 12) and
// its step of the map's auto-popup chain (step 9).
void registerTreasureWheelDelivery();
void registerTreasureWheelMapEntries();
