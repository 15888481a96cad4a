#pragma once
// The jigsaw: a one-day event in which won levels give tickets, tickets become dice and rolls fill a
// picture of 16 pieces. Its state is 21 ints kept as text under "jigsaw_config" and loaded on first
// use; a roll settles everything it changes in the frame of its press (die, face, piece, convert flag,
// rewards claimed in the journal), so the board's animation and the popups only show it.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/minigames/jigsaw_screens.h"
#include "game/services/reward_journal.h"

namespace engine {
enum class KeyCode : int;
}  // namespace engine

class NodeTournamentCountdown;

// The board screen: the picture, the track with its three milestone boxes, the ticket and dice panels
// and a 3D die that rolls to the face the press drew. Member functions of the screen live in
// layer_jigsaw_board_screen.cpp.
class LayerJigsawBoard : public engine::Layer, public JigsawBoardView {
public:
    static constexpr const char* kEndTimeKey = "jigsaw_endtime";
    static constexpr const char* kConfigKey = "jigsaw_config";
    static constexpr int kWindowSeconds = 86400;
    static constexpr int kEntryCount = 21;
    static constexpr int kTicketEntry = 0;
    static constexpr int kDiceEntry = 1;
    static constexpr int kFaceEntry = 2;
    static constexpr int kFirstPieceEntry = 3;
    static constexpr int kConvertShownEntry = 19;
    static constexpr int kGuideEntry = 20;
    static constexpr int kPieceCount = 16;
    static constexpr int kFaceCount = 6;
    static constexpr int kLastGuideStep = 3;
    static constexpr int kStartDice = 2;
    static constexpr int kTicketsPerConversion = 10;
    static constexpr int kDicePerConversion = 2;
    // The GameItem of each die face: a booster, coins, two boosters, two pieces.
    static constexpr int rewardItems[kFaceCount] = {42, 14, 3, 4, 38, 38};

    static constexpr int kPieceItem = 38;
    static constexpr int kCoinFace = 1;
    static constexpr int kCoinAmount = 2000;

    // The rest pose of the 3D die showing each face, in degrees.
    struct Angles {
        float x = 0;
        float y = 0;
        float z = 0;
    };
    static constexpr Angles endRotations[kFaceCount] = {{0, 0, 0}, {0, 90, 0}, {0, 180, 0},
                                                        {0, 270, 0}, {0, 0, 270}, {0, 0, 90}};

    // The items a picture pays when it reaches pieces owned pieces: two items (a two-item popup) or
    // three (a three-item popup).
    struct MilestoneItem {
        GameItem item;
        int count;
    };
    struct Milestone {
        int pieces;
        int itemCount;
        std::array<MilestoneItem, 3> items;
    };
    static constexpr std::array<Milestone, 3> milestones = {{
        {5, 2, {{{kItemHint, 2}, {kItemRocket, 1}, {kItemShuffle, 0}}}},
        {11, 3, {{{kItemShuffle, 1}, {kItemHint, 3}, {kItemPreLevel5, 1}}}},
        {16, 3, {{{kItemShuffle, 2}, {kItemRocket, 2}, {kItemPreLevel5, 1}}}},
    }};
    // The milestone reached at exactly pieces owned pieces, or null.
    static const Milestone* milestoneAt(int pieces);

    // What a press settled: the roll, the journal entry of its coins or booster (0 none) and the entries
    // of a reached milestone's items, in the milestone's order.
    struct RollOutcome {
        JigsawRoll roll;
        int rewardEntry = 0;
        const Milestone* milestone = nullptr;
        std::array<int, 3> milestoneEntries{};
    };
    // The roll of a press: with no die nothing happens (face -1). Otherwise a die is spent, the face
    // drawn and stored, and what it brings settled: a piece face's new piece stored (drawRandomPiece),
    // a complete picture's 2000 coins claimed (the first time with the convert flag set), an item face's
    // coins or booster claimed, a reached milestone's items claimed. Saved before it returns.
    static RollOutcome settleRoll();

    // The first missing piece at or after start mod 16, wrapping after 15; -1 when all are owned.
    static int firstMissingPiece(int start);
    // Stores the first missing piece at or after a random start as owned and answers it; -1 (nothing
    // stored) when the picture is complete.
    static int drawRandomPiece();

    // The 21 entries; empty until first loaded.
    static inline std::vector<int> configs;
    // The face of the roll on the open board; -1 when a board is made.
    static inline int32_t rewardIndex = -1;
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // opens a window.
    static int32_t endTime;

    // Fields joined by "*", read as atoi reads them; fewer than two fields give none; padded with
    // zeros to 21 (a longer list is cut to 21, with a warning).
    static void loadConfig();
    static void saveConfig();

    // Stored counts read as at least 0; n may be negative, a count never goes below 0.
    static int ticketCount();
    static void addTickets(int n);
    static int diceCount();
    static void addDice(int n);
    // Two dice for every full ten tickets, taken from the tickets (when a board is made).
    static void convertTicketsToDice();
    // The last face, read within 0..5; a face outside 0..5 is not stored (the list is saved anyway).
    static int lastFace();
    static void setLastFace(int face);
    // Piece 0..15; any other number is never owned and changes nothing (the list is saved anyway).
    static bool isPieceOwned(int piece);
    static void setPieceOwned(int piece, bool owned);
    static int ownedPieceCount();
    static bool convertShown();
    static void setConvertShown(bool shown);
    // The guide step, read within 0..3.
    static int guideStep();
    static void setGuideStep(int step);

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // A new picture: all entries 0, two dice, the guide step kept; saved.
    static void resetProgress();
    // Post "show_2d_dice" and "show_3d_dice" to the open board.
    static void showDice2d();
    static void showDice3d();

    static void resetStatics();

    // --- the screen
    // Name ids of the layout and of the nodes looked up in it.
    static constexpr int kLayoutId = 1935;
    static constexpr int kBackgroundId = 1;
    static constexpr int kMainPanelId = 3;
    static constexpr int kPiecesId = 1942;
    static constexpr int kPieceId = 1943;  // piece and mark: this name and the index
    static constexpr int kTrackId = 1945;
    static constexpr int kBoxId = 776;  // this name and the box index
    static constexpr int kBoxArtId = 142;
    static constexpr int kBoxTipId = 1953;
    static constexpr int kBoxButtonId = 10;
    static constexpr int kDieAreaId = 848;
    static constexpr int kFlatDieId = 1149;
    static constexpr int kShakerId = 1957;
    static constexpr int kHolderId = 1958;
    static constexpr int kTopBarId = 1136;
    static constexpr int kCloseHolderId = 1960;
    static constexpr int kCloseButtonId = 5;
    static constexpr int kHelpButtonId = 1170;
    static constexpr int kTicketPanelId = 1154;
    static constexpr int kTicketTimelineId = 1964;
    static constexpr int kTicketInnerId = 1156;
    static constexpr int kTicketCaptionId = 248;
    static constexpr int kPlayButtonId = 1158;
    static constexpr int kTicketBarId = 1160;
    static constexpr int kTicketLabelId = 208;
    static constexpr int kDiceHolderId = 1140;
    static constexpr int kDiceTimelineId = 1972;
    static constexpr int kDicePanelId = 1228;
    static constexpr int kDiceBadgeId = 210;
    static constexpr int kDiceLabelId = 1151;
    static constexpr int kDiceTipId = 1152;
    static constexpr int kDiceTipTextId = 232;
    static constexpr int kDiceInfoButtonId = 1170;
    static constexpr int kRollButtonId = 1145;
    static constexpr int kBottomBarId = 1168;
    static constexpr int kShopHolderId = 1982;
    static constexpr int kShopButtonId = 1761;
    static constexpr int kCountdownId = 250;
    static constexpr int kBoxGlowLayoutId = 948;
    static constexpr int kLastBoxGlowLayoutId = 805;
    static constexpr const char* kTextTable = "exciting_flower_sale.csv";
    static constexpr const char* kCountdownLayout = "hundred/invention/shir_blouse.csb";
    static constexpr const char* kDieModel = "exam/aad_equ_exam.c3b";
    static constexpr const char* kDieTexture = "exam/aad_abo_fishing.png";
    static constexpr float kDieScale = 50;
    static constexpr const char* flatFaces[kFaceCount] = {
        "hundred/right/full/head_implicit.png",  "hundred/right/full/head_programme.png",
        "hundred/right/full/head_australia.png", "hundred/right/full/head_string.png",
        "hundred/right/full/head_equality.png",  "hundred/right/full/head_pane.png"};

    enum ButtonTag {
        kCloseTag = 0,
        kHelpTag = 1,
        kShopTag = 2,
        kDiceInfoTag = 3,
        kRollTag = 4,
        kFirstBoxTag = 5,
        kPlayTag = 8,
    };

    static constexpr float kRollSeconds = 1.4f;
    static constexpr float kBigJumpSeconds = 1.0f;
    static constexpr float kBigJumpHeight = 300;
    static constexpr float kSmallJumpSeconds = 0.4f;
    static constexpr float kSmallJumpHeight = 70;
    static constexpr float kWobbleOutSeconds = 0.1333f;
    static constexpr float kWobbleBackSeconds = 0.1833f;
    static constexpr float kCloseSeconds = 0.4667f;
    static constexpr float kGuideDelay = 0.5f;
    static constexpr float kTipSeconds = 0.2f;
    static constexpr float kTipShowSeconds = 2.0f;
    static constexpr float kPieceGrowSeconds = 0.8f;
    static constexpr float kPieceWaitSeconds = 0.4f;
    static constexpr float kPieceTurnSeconds = 0.2f;
    static constexpr float kPieceBackSeconds = 0.1f;
    // Six turns about x and four about y and z before the rest pose.
    static constexpr Angles kRollTurns{2160, 1440, 1440};
    static constexpr Angles kHolderStart{230, 60, 96};

    // The die holder's rotation set by the letter keys; kept across boards.
    static inline Angles keyRotation = kHolderStart;

    static LayerJigsawBoard* create() { return engine::makeObject<LayerJigsawBoard>(); }
    bool init() override;
    void onExit() override;
    ~LayerJigsawBoard() override;
    const char* typeName() const override { return "LayerJigsawBoard"; }

    // JigsawBoardView
    const JigsawRoll& lastRoll() const override { return outcome_.roll; }
    PendingRewardNode* takeRewardClaim() override;
    void showNewPiece() override;
    void refresh() override;

    // The observers of "show_2d_dice" and "show_3d_dice".
    void onShowDice2d();
    void onShowDice3d();
    void onTick(float elapsed);
    // A key released on the device: the letter keys turn the die holder by a degree.
    void onKeyReleased(engine::KeyCode code);

    // What the scripted player and the tests look at.
    bool isRolling() const { return rolling_; }
    bool isClosing() const { return closing_; }
    // The new piece coming in, before its milestone popup.
    bool isShowingPiece() const { return showingPiece_; }
    engine::Node* root() const { return root_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Button* rollButton() const { return rollButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* helpButton() const { return helpButton_; }
    engine::Button* shopButton() const { return shopButton_; }
    engine::Button* playButton() const { return playButton_; }
    engine::Button* diceInfoButton() const { return diceInfoButton_; }
    engine::Button* boxButton(int box) const;
    engine::Node* boxTip(int box) const;
    engine::Node* diceTip() const { return diceTip_; }
    engine::Node* die() const { return die_; }
    engine::Node* dieHolder() const { return holder_; }
    engine::Node* dieShaker() const { return shaker_; }
    engine::ImageView* flatDie() const { return flatDie_; }
    engine::Node* piece(int i) const;
    engine::Node* mark(int i) const;
    engine::Timeline* boxTimeline(int box) const;
    engine::Timeline* dicePanelTimeline() const { return diceTimeline_.get(); }
    engine::Timeline* ticketPanelTimeline() const { return ticketTimeline_.get(); }
    engine::Text* diceLabel() const { return diceLabel_; }
    engine::Text* ticketLabel() const { return ticketLabel_; }
    engine::LoadingBar* ticketBar() const { return ticketBar_; }
    NodeTournamentCountdown* countdown() const { return countdown_; }

private:
    bool setup();
    void bindButton(engine::Button* button, int tag);
    void onButton(engine::Widget* sender, engine::TouchEventType type);
    void roll();
    void showResult();
    void showMilestone();
    void showTip(engine::Node* tip);
    void close();
    void setHolderRotation(const Angles& a);

    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    std::array<engine::Node*, kPieceCount> pieces_{};
    std::array<engine::Node*, kPieceCount> marks_{};
    std::array<engine::Button*, 3> boxButtons_{};
    std::array<engine::Node*, 3> boxTips_{};
    std::array<engine::Ref<engine::Timeline>, 3> boxTimelines_{};
    engine::ImageView* flatDie_ = nullptr;
    engine::Node* shaker_ = nullptr;
    engine::Node* holder_ = nullptr;
    engine::Node* die_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Button* helpButton_ = nullptr;
    engine::Button* shopButton_ = nullptr;
    engine::Button* playButton_ = nullptr;
    engine::Button* diceInfoButton_ = nullptr;
    engine::Button* rollButton_ = nullptr;
    engine::Node* diceTip_ = nullptr;
    engine::Ref<engine::Timeline> ticketTimeline_;
    engine::Ref<engine::Timeline> diceTimeline_;
    engine::Text* diceLabel_ = nullptr;
    engine::Text* ticketLabel_ = nullptr;
    engine::LoadingBar* ticketBar_ = nullptr;
    NodeTournamentCountdown* countdown_ = nullptr;
    RollOutcome outcome_;
    // The journal's claims of the last press, held until a popup takes them; what is still held when
    // the board goes is credited then.
    engine::Ref<PendingRewardNode> rewardClaim_;
    std::array<engine::Ref<PendingRewardNode>, 3> milestoneClaims_{};
    bool rolling_ = false;
    bool closing_ = false;
    bool showingPiece_ = false;
    };

// The map's layer switch opens the board for ELayers 15, under its name (never a second one).
void registerJigsawBoardLayer();
