#pragma once
// The shell event: a three-day climb of a tower of 30 floors. Every won level earns a ticket; ten
// tickets (or coins for the missing ones) start a climb; on each floor the player opens one of four
// shells, banks its reward and goes up, unless the ghost is under it. The rules below need no screen:
// they work on the store and on the layer's bank, so the screen, the icon and the win meter share them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/services/game_item.h"
#include "game/services/reward_journal.h"

class LayerShellEvent : public engine::Layer {
public:
    static constexpr const char* kEndTimeKey = "shell_endTime";
    static constexpr int kWindowSeconds = 259200;
    static constexpr const char* kTicketKey = "shell_ticket";
    static constexpr const char* kFloorKey = "shell_floor";
    static constexpr const char* kGhostFloorKey = "ghost_floor";
    static constexpr const char* kTreatKey = "treat_idx";
    static constexpr const char* kRewardsKey = "shell_rewards";
    // 1 while the ghost of the climb's floor is found and neither bought off nor given up: the pick
    // stores it, so leaving the layer cannot dodge the ghost.
    static constexpr const char* kGhostFoundKey = "shell_ghost_found";
    static constexpr const char* kShownKey = "last_shell_showtime";
    static constexpr int kShowIntervalSeconds = 900;
    static constexpr int kTicketsForClimb = 10;
    static constexpr int kTicketCoins = 2000;
    static constexpr int kTopFloor = 29;
    static constexpr int kTopCoins = 100000;
    static constexpr int kShellCount = 4;

    // Reward kinds 0..12; the ghost is kind 13 and is never banked.
    static constexpr int kRewardKinds = 13;
    static constexpr int kGhostKind = 13;
    // A bank count read from the store above this is damage: no run of climbs banks that many, and it
    // keeps every grant within one journal entry (600 coin shells and the top's coins: 1,000,000).
    static constexpr int kMaxBankCount = 600;
    using Bank = std::array<int32_t, kRewardKinds>;

    // What one shell of a kind is worth, the label's prefix and suffix.
    static constexpr std::array<int, kRewardKinds> rewardsCountsArray{1500, 30, 1, 1, 1, 1, 1, 1, 10, 10, 10, 10, 1};
    static constexpr std::array<const char*, kRewardKinds> startStrings{"", "", "x", "x", "x", "x", "x",
                                                                         "x", "", "", "", "", "x"};
    static constexpr std::array<const char*, kRewardKinds> endStrings{"", "min", "", "", "", "", "",
                                                                       "", "min", "min", "min", "min", ""};
    // Treat prices in hundreds of coins, by treats already bought in the climb (the last entry is
    // never reached: the index stops at 10).
    static constexpr std::array<int, 12> treatCosts{0, 150, 150, 350, 350, 350, 350, 350, 350, 350, 350, 350};

    // --- the clock, tickets and floors ---
    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // The stored tickets (default 10) read within 0..10.
    static int ticketCount();
    // Tickets = ticketCount() + n, never below 0.
    static void addTickets(int n);
    // The climber's floor, -1 (no climb) .. 29.
    static int floor();
    // The floor of the climb's last ghost, -1 (none) .. 29.
    static int ghostFloor();
    // The ghost of the current floor is found and waits for a treat or a give-up.
    static bool ghostFound();
    // The climber stands on the top floor.
    static bool topReached() { return floor() >= kTopFloor; }
    // The auto-popup gate: just opened, or open with ten tickets, and last shown over 900 s ago.
    static bool shouldAutoShow();
    static void markShown();
    // A new window ends any climb; the bank of rewards stays.
    static void resetProgress();
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // opens a window.
    static int32_t endTime;

    // --- reward kinds ---
    // count x unit of kind (saturating); 0 outside 0..12.
    static int rewardValue(int kind, int count);
    // Prefix, value, suffix: two coin shells "3000", two life shells "60min", two of kind 2 "x2".
    static std::string rewardText(int kind, int count);
    // The item a kind is credited as: coins, minutes of unlimited lives, boosters, minutes of the timed
    // boosters. Counts of the timed items are minutes, as the reward journal credits them.
    static GameItem rewardItem(int kind);
    // What the coin entry shows and grants: 1500 per coin shell, and the top's 100000 once reached.
    static int coinEntryValue(const Bank& bank, bool top);
    // The bank as the reward list shows it: at the top the coin entry is always there (count at least 1).
    static Bank shownBank(const Bank& bank, bool top);
    // The text of a kind's entry in the bar and the dialogs: rewardText, but the coin entry reads
    // coinEntryValue (at the top "100000" without a coin shell).
    static std::string entryText(const Bank& bank, int kind, bool top);

    // --- the bank ---
    // 13 counts joined by "*". A text of 22 characters or less, or of fewer than 13 pieces, is an empty
    // bank; a piece that is not a number reads 0; counts are read within 0..kMaxBankCount.
    static Bank parseRewards(const std::string& text);
    static std::string rewardsText(const Bank& bank);
    static Bank storedRewards();
    void loadRewards();
    void saveRewards();
    const Bank& rewards() const { return rewards_; }

    // --- a climb ---
    // Coins for the tickets missing to ten.
    static int startCost();
    enum class StartResult { Started, NeedCoins, AlreadyClimbing };
    // The play button with no climb under way: takes the tickets (and coins for the missing ones) and
    // puts the climber on floor 0. Too few coins post "show_coins_store" and change nothing.
    static StartResult startClimb();

    // A floor's draw: what the four shells hold and where the ghost lies.
    struct Draw {
        std::array<int, kShellCount> shells{};
        int ghostShell = 0;
        int pick = 0;
        int floor = 0;
        int kind = 0;  // the content of the picked shell
        bool ghost() const { return kind == kGhostKind; }
    };
    // Draws the shells of the stored floor for the pressed shell (0..3) and stores the ghost floor when
    // the ghost lies under the pick. Random numbers and clock reads come in a fixed order. False when
    // no shells are offered (no climb, the top, a found ghost, a shell outside 0..3).
    static bool drawFloor(int pick, Draw& out);
    // A pick, decided and stored in this frame: the draw, the bank (saved), the floor advance or the
    // found ghost. The reveal only shows it. False as drawFloor.
    bool pickShell(int pick, Draw& out);
    const std::array<int, kShellCount>& shellContents() const { return shells_; }
    int ghostShell() const { return ghostShell_; }

    // The price of the next treat: 0, 15000, 15000, then 35000.
    static int treatPrice();
    enum class TreatResult { Bought, NeedCoins, NoGhost };
    // Buys off the found ghost: the climb goes on at the same floor with a new draw. Too few coins post
    // "show_coins_store" and change nothing.
    static TreatResult buyTreat();

    struct Grant {
        GameItem item = kItemCoins;
        int count = 0;
        bool operator==(const Grant&) const = default;
    };
    // What a collect of bank grants, kind by kind (kinds worth nothing left out).
    static std::vector<Grant> collectGrants(const Bank& bank, bool top);
    // Collecting is open from floor 1 up, or at the top, while no ghost waits.
    static bool canCollect();
    // The collect button: claims the grants in the reward journal, ends the climb and empties the
    // bank, all in this frame; the claims are credited by settleCollect (the end of the animation) or
    // when the layer goes. Returns what was claimed (nothing when collecting is not open).
    std::vector<Grant> collectRewards();
    void settleCollect();
    // The give-up button: the bank is lost and the climb ends.
    void giveUp();

    const char* typeName() const override { return "LayerShellEvent"; }

    // ===== the screen (layer_shell_event_screen.cpp) =====
    static constexpr int kLayoutId = 834;
    static constexpr int kNodeNameId = 835;
    static constexpr int kChainStep = 16;
    static constexpr const char* kQuitDialogName = "ui_shell_quit";
    static constexpr const char* kRewardDialogName = "ui_shell_reward";
    // From the pick: the icon starts for the bar (A), reaches it (B), the other shells close (C), the
    // screen takes presses again (D).
    static constexpr float kRevealStepA = 1.1167f;
    static constexpr float kRevealMove = 0.5f;
    static constexpr float kRevealStepC = 3.6167f;
    static constexpr float kRevealSeconds = 3.7f;
    enum DialogTag { kQuitTag = 0, kBackTag = 1, kCollectTag = 2, kGiveUpTag = 3 };

    static LayerShellEvent* create() { return engine::makeObject<LayerShellEvent>(); }
    bool init() override;
    // The layer on parent under its node name, unless one is open there (then that one); null when it
    // could not be made.
    static LayerShellEvent* openOnMap(engine::Node* parent, int z = 0);

    void refresh();
    void refreshRewardBar(bool topReached);
    static engine::Node* makeRewardIcon(int kind);
    // The count text of a reward icon; null when missing.
    static engine::Text* rewardIconText(engine::Node* icon);
    // Where the index-th shown reward goes, spacing apart, the second row rowOffset lower.
    static engine::Vec2 rewardSlotPosition(int index, int spacing, int rowOffset, int shownKinds);
    engine::Vec2 rewardSlotPosition(int index, int spacing, int rowOffset) const;
    // The tower's inner position for floor b.
    static float towerScrollY(int floor);
    void showQuitDialog();
    void showGiveUpDialog();
    // The quit or give-up dialog: its message, the acting first button (tag) and the back button.
    engine::Node* openConfirmDialog(int layoutId, int messageTextId, int firstTag);
    void showRewardDialog();
    void show();

    void onShellButton(engine::Widget* sender, engine::TouchEventType type);
    void onTreatButton(engine::Widget* sender, engine::TouchEventType type);
    void onGiveUpButton(engine::Widget* sender, engine::TouchEventType type);
    void onCloseButton(engine::Widget* sender, engine::TouchEventType type);
    void onPlayButton(engine::Widget* sender, engine::TouchEventType type);
    void onDialogButton(engine::Widget* sender, engine::TouchEventType type);

    // For tests and the scripted player.
    bool isRevealing() const { return revealing_; }
    bool isClosing() const { return closing_; }
    // A dialog is opening or closing, or the collect's flight runs.
    bool isAnimating() const;
    bool ghostPanelShown() const;
    engine::Button* playButton() const { return playButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* shellButton(int i) const { return i >= 0 && i < kShellCount ? shellButtons_[static_cast<std::size_t>(i)] : nullptr; }
    engine::Button* treatButton() const { return treatButton_; }
    engine::Button* giveUpButton() const { return giveUpButton_; }
    // The buttons of the open dialog by tag; null when none is open.
    engine::Button* dialogButton(int tag) const;
    engine::Node* startPanel() const { return startPanel_; }
    engine::Node* climbPanel() const { return climbPanel_; }
    engine::Node* shellsNode() const { return shellsNode_; }
    engine::Node* ghostPanel() const { return ghostPanel_; }
    engine::Node* topPanel() const { return topPanel_; }
    engine::Node* rewardBar() const { return rewardBar_; }
    engine::Node* barIcon(int kind) const { return kind >= 0 && kind < kRewardKinds ? barIcons_[static_cast<std::size_t>(kind)] : nullptr; }
    engine::Node* marker() const { return marker_; }
    engine::Node* floorItem(int i) const { return i >= 0 && i < kTopFloor + 1 ? floorItems_[static_cast<std::size_t>(i)] : nullptr; }
    engine::Node* floorHighlight(int i) const { return i >= 0 && i < kTopFloor + 1 ? floorLights_[static_cast<std::size_t>(i)] : nullptr; }
    engine::ScrollView* tower() const { return tower_; }
    engine::Text* priceText() const { return treatPrice_; }
    engine::Node* treatCoinIcon() const { return treatCoin_; }
    engine::Node* ticketCounter() const { return ticketCounter_; }
    engine::Node* priceNode() const { return priceNode_; }
    engine::Text* ticketText() const { return ticketText_; }
    engine::Text* priceNodeText() const { return priceNodeText_; }
    engine::Node* startLabel() const { return startLabel_; }
    engine::Node* activeLabel() const { return activeLabel_; }
    engine::Node* idleLabel() const { return idleLabel_; }
    engine::Timeline* mainTimeline() const { return timeline_.get(); }

private:
    void revealStepA();
    void revealStepB();
    void revealStepC();
    void revealStepD();
    void showGhostPanel();
    void closeLayer(bool postCheck);
    void scrollTowerTo(int floor);
    void showOnlyHighlight(int floor);
    void placeMarkerAt(int floor);
    engine::Node* openDialog(int layoutId, const char* nodeName, engine::Ref<engine::Timeline>& timeline);
    void listRewards(engine::Node* panel, int spacing, float scale, engine::Vec2 offset);
    void collectPressed();
    // Removes the dialog of that node name and forgets its timeline.
    void removeDialog(const char* nodeName);

    engine::Ref<engine::Timeline> timeline_;
    engine::Ref<engine::Timeline> dialogTimeline_;
    engine::Ref<engine::Timeline> rewardTimeline_;
    std::array<engine::Ref<engine::Timeline>, kShellCount> shellTimelines_{};
    engine::Node* root_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Node* startPanel_ = nullptr;
    std::array<engine::Node*, 3> startTexts_{};
    engine::Node* climbPanel_ = nullptr;
    engine::Node* shellsNode_ = nullptr;
    std::array<engine::Node*, kShellCount> shellNodes_{};
    std::array<engine::Button*, kShellCount> shellButtons_{};
    std::array<engine::Node*, kShellCount> pickedMarks_{};
    std::array<engine::Node*, kShellCount> shellHighlights_{};
    std::array<engine::Node*, kShellCount> shellHolders_{};
    std::array<engine::Node*, kShellCount> shellTints_{};
    engine::Node* ghostPanel_ = nullptr;
    engine::Button* treatButton_ = nullptr;
    engine::Node* treatCoin_ = nullptr;
    engine::Text* treatPrice_ = nullptr;
    engine::Button* giveUpButton_ = nullptr;
    engine::Node* topPanel_ = nullptr;
    engine::Node* rewardBar_ = nullptr;
    std::array<engine::Node*, kRewardKinds> barIcons_{};
    engine::Button* closeButton_ = nullptr;
    engine::Button* playButton_ = nullptr;
    engine::Node* startLabel_ = nullptr;
    engine::Node* activeLabel_ = nullptr;
    engine::Node* idleLabel_ = nullptr;
    engine::Node* priceNode_ = nullptr;
    engine::Text* priceNodeText_ = nullptr;
    engine::Node* ticketCounter_ = nullptr;
    engine::Text* ticketText_ = nullptr;
    engine::ScrollView* tower_ = nullptr;
    engine::Node* marker_ = nullptr;
    std::array<engine::Node*, kTopFloor + 1> floorItems_{};
    std::array<engine::Node*, kTopFloor + 1> floorLights_{};
    engine::Node* rewardPanel_ = nullptr;
    Draw lastDraw_;
    // The floor the pick was made on: the marker climbs from there.
    int shownFloor_ = 0;
    bool revealing_ = false;
    bool closing_ = false;
    bool collecting_ = false;
    // ===== end of the screen =====

    static void endClimb();

    Bank rewards_{};
    std::array<int, kShellCount> shells_{};
    int ghostShell_ = 0;
    std::vector<engine::Ref<PendingRewardNode>> collectClaims_;
};

// The map's auto-popup chain opens the layer when the event is due (marked shown first).
void registerShellEventChainStep();
