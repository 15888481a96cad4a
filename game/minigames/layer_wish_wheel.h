#pragma once
// The wish wheel: a one-day event in which ten tickets buy one spin of an eight-sector wheel. Each
// sector names a prize percent; the best percent reached raises the reward bundle, which the player
// takes by buying store slot 31. The rules (clock, tickets, percent, the draw, the bundle) are static
// functions over the store; the layer shows them.
//
// A spin is decided in the frame of its press: the sector is drawn, the ten tickets are spent, the
// spin count and a raised percent are stored. The six seconds of turning only show that result, so
// a process killed while the wheel turns keeps the spin spent once and its raise.
#include <array>
#include <cstdint>
#include <string>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"
#include "game/services/game_item.h"

// The reward bundle's labels on a wheel panel: the coins and the four item boxes.
struct WishWheelBundleLabels {
    engine::Text* coins = nullptr;
    engine::Text* items[4] = {};
    // Finds them on panel; one that is missing stays null.
    void find(engine::Node* panel);
    // The bundle at percent: the coins, and "X" and each item's count.
    void show(int percent) const;
    engine::Text* item(int i) const { return i >= 0 && i < 4 ? items[i] : nullptr; }
};

class LayerWishWheel : public EventPopup {
public:
    static constexpr const char* kEndTimeKey = "wish_wheel_endtime";
    static constexpr int kWindowSeconds = 86400;
    static constexpr const char* kTicketKey = "wwt";
    static constexpr const char* kPercentKey = "wwreward";
    static constexpr const char* kSpinTimesKey = "ww_spin_times";
    // The percent on offer when the bundle's purchase was sent; read by its delivery.
    static constexpr const char* kOfferedPercentKey = "ww_offered_percent";
    static constexpr int kStartTickets = 10;
    static constexpr int kLowestPercent = 30;
    static constexpr int kHighestPercent = 200;
    static constexpr int kSpinCost = 10;
    // Far more spins than a window of a day can hold; the stored count stops here.
    static constexpr int kMaxSpinTimes = 1'000'000'000;
    static constexpr int kStoreSlot = 31;
    static constexpr const char* kTextTable = "exciting_sales.csv";

    // Name ids of the layer and its parts.
    static constexpr int kLayoutId = 1639;
    static constexpr int kNodeNameId = 2807;
    static constexpr int kLightGroupId = 1648;
    static constexpr int kLightTimelineId = 1667;
    static constexpr int kLightTimelineAltId = 1668;
    static constexpr int kBurstLayoutId = 1684;
    static constexpr int kResultMarkerLayoutId = 1685;
    static constexpr int kGlowLayoutId = 1686;
    static constexpr int kWheelId = 1640;
    static constexpr int kPrizePointerId = 1641;
    static constexpr int kPercentArrowId = 1642;
    static constexpr int kSelectionMarkerId = 1643;
    static constexpr int kResultMarkerId = 1644;
    static constexpr int kPercentLabelId = 1645;
    static constexpr int kTicketLabelId = 1646;
    static constexpr int kBuyButtonId = 1647;
    static constexpr int kTitleFirstLanguageId = 1649;
    static constexpr int kTitleOtherLanguagesId = 1650;
    static constexpr int kInfoLabelId = 1651;
    static constexpr int kHintLabelId = 1652;
    static constexpr int kSpinButtonId = 1654;
    static constexpr int kCloseButtonId = 5;
    static constexpr int kCoinLabelId = 1710;
    static constexpr int kItemSlotId = 792;
    static constexpr int kItemLabelId = 37;

    enum ButtonTag { kCloseTag = 0, kSpinTag = 1, kBuyTag = 2 };

    static constexpr float kTurnSeconds = 6.0f;
    static constexpr int kTurnExtraDegrees = 4320;
    static constexpr float kWheelCloseSeconds = 0.5167f;
    static constexpr float kBurstSeconds = 2.0f;

    struct Sector {
        int percent;
        int angle;
        // Spins made before this one that the sector needs.
        int spinsNeeded;
    };
    static const std::array<Sector, 8>& sectors();
    struct BundleEntry {
        GameItem item;
        int base;
    };
    // Coins first, then the four items.
    static const std::array<BundleEntry, 5>& bundle();
    // The count of a bundle entry at percent: (percent / 100 + 1) x base, whole thousands above 1000.
    // A ticket count as its labels show it: n followed by "/10".
    static std::string outOfTen(int n);
    static int bundleCount(int entry, int percent);

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // The stored tickets; a negative value reads 0.
    static int ticketCount();
    // Tickets = ticketCount() + n, never below 0.
    static void addTickets(int n);
    // The prize percent reached, read within 30..200.
    static int prizePercent();
    static void setPrizePercent(int percent);
    // The angle of the sector of the stored percent: 135 at 30 or less, 0 for a percent not on the wheel.
    static int prizeAngle();
    // Spins made in this window, 0..kMaxSpinTimes (a stored value outside is read in range, logged).
    static int spinTimes();
    // A new window: no spins, 30 %, 10 tickets.
    static void resetProgress();
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // opens a window.
    static int32_t endTime;

    // Whether the sector may come up after earlierSpins spins.
    static bool sectorAllowed(int sector, int earlierSpins);
    // A sector drawn at random among those allowed after earlierSpins spins.
    static int drawSector(int earlierSpins);
    struct SpinResult {
        int sector = -1;
        int percent = 0;
        bool raised = false;
    };
    // Decides a spin and stores it: the count grows, ten tickets are spent and a higher percent is
    // kept. Nothing (sector -1) without ten tickets.
    static SpinResult decideSpin();
    // Sends the bundle's purchase, keeping the percent on offer for its delivery.
    static void buyBundle();
    // The percent the delivery grants: the one kept at the purchase, else the one reached.
    static int offeredPercent();

    static LayerWishWheel* create() { return engine::makeObject<LayerWishWheel>(); }
    bool init() override;
    const char* typeName() const override { return "LayerWishWheel"; }

    // What the map's icon calls on a tap: the wheel on parent under its node name, unless one is open
    // there (then that one). Null when it could not be made.
    static LayerWishWheel* openOnMap(engine::Node* parent);

    // Redraws the labels, the bundle, the pointer and which of spin and buy shows.
    void refresh();
    // Loops the light timeline on each child of the light group (the second kind of light has its own).
    static void loopLights(engine::Node* group);
    // The burst at the selection marker when the wheel stops.
    void showSelectionEffect();
    // The bundle was delivered: the buy button takes presses again and the wheel shows the new state.
    void onBundleDelivered();

    bool isSpinning() const { return spinning_; }
    bool isBuyLocked() const { return buyLocked_; }
    int lastSector() const { return lastSpin_.sector; }
    engine::Node* wheel() const { return wheel_; }
    engine::Node* prizePointer() const { return prizePointer_; }
    engine::Node* percentArrow() const { return percentArrow_; }
    engine::Node* selectionMarker() const { return selectionMarker_; }
    engine::Node* resultMarker() const { return resultMarker_; }
    engine::Text* percentLabel() const { return percentLabel_; }
    engine::Text* ticketLabel() const { return ticketLabel_; }
    engine::Text* coinLabel() const { return bundleLabels_.coins; }
    engine::Text* itemLabel(int i) const { return bundleLabels_.item(i); }
    engine::Button* spinButton() const { return spinButton_; }
    engine::Button* buyButton() const { return buyButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Node* lightGroup() const { return lightGroup_; }

private:
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    void spin();
    void close();
    void onWheelStopped();
    void afterStop();
    void pulsePercent();
    void pulseMiddle();
    void finishSpin();
    void setButtonsEnabled(bool on);
    void breatheSpinButton();

    engine::Node* wheel_ = nullptr;
    engine::Node* prizePointer_ = nullptr;
    engine::Node* percentArrow_ = nullptr;
    engine::Node* selectionMarker_ = nullptr;
    engine::Node* resultMarker_ = nullptr;
    engine::Node* lightGroup_ = nullptr;
    engine::Text* percentLabel_ = nullptr;
    engine::Text* ticketLabel_ = nullptr;
    WishWheelBundleLabels bundleLabels_;
    engine::Button* spinButton_ = nullptr;
    engine::Button* buyButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Ref<engine::Timeline> resultTimeline_;
    bool spinning_ = false;
    // What the labels show while a decided spin is still being shown.
    int shownTickets_ = 0;
    int shownPercent_ = kLowestPercent;
    SpinResult lastSpin_;
};
