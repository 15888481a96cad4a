// The jigsaw's popups as a player meets them over the board: a roll's reward and the convert fly what
// the press claimed, the help page and the shop swap the die back, and a paid dice pack arrives through
// the purchase pass. The board here is a small stand-in that holds a roll and its claim.
#include <string>
#include <vector>

#include "engine/layout.h"
#include "engine/notification_center.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/minigames/jigsaw_popups.h"
#include "game/minigames/jigsaw_screens.h"
#include "game/minigames/jigsaw_shop.h"
#include "game/minigames/layer_jigsaw_board.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "tests/game/map/purchase_test_support.h"
#include "tests/support/screen_test_support.h"

namespace {

using tilecore::testing::messages;
using tilecore::testing::press;
using tilecore::testing::PurchaseTest;
using tilecore::testing::sounds;

constexpr GameItem kPiece = JigsawPopup::kPieceItem;

// The open board as the popups see it: the last roll and the claim its press made.
class FakeBoard : public engine::Layer, public JigsawBoardView {
public:
    static FakeBoard* create() { return engine::makeObject<FakeBoard>(); }
    const char* typeName() const override { return "FakeJigsawBoard"; }

    // A press: the roll, and what it pays claimed in the journal (nothing for a new piece).
    void roll(const JigsawRoll& r) {
        roll_ = r;
        if (claim_) claim_->removeFromParent();
        claim_ = nullptr;
        if (r.item == kPiece) return;
        claim_ = PendingRewardNode::create(r.item, r.amount);
        addChild(claim_);
    }
    const JigsawRoll& lastRoll() const override { return roll_; }
    PendingRewardNode* takeRewardClaim() override {
        PendingRewardNode* taken = claim_;
        claim_ = nullptr;
        return taken;
    }
    void showNewPiece() override { ++piecesShown; }
    void refresh() override { ++refreshes; }

    int piecesShown = 0;
    int refreshes = 0;

private:
    JigsawRoll roll_;
    PendingRewardNode* claim_ = nullptr;
};

// "2d" and "3d" for each swap of the board's die, in the order posted.
class DieSwaps {
public:
    DieSwaps() {
        auto& center = engine::NotificationCenter::instance();
        center.addObserver(this, "show_2d_dice", [this](engine::Object*) { seen.emplace_back("2d"); });
        center.addObserver(this, "show_3d_dice", [this](engine::Object*) { seen.emplace_back("3d"); });
    }
    ~DieSwaps() { engine::NotificationCenter::instance().removeAllObservers(this); }
    DieSwaps(const DieSwaps&) = delete;
    DieSwaps& operator=(const DieSwaps&) = delete;
    std::vector<std::string> seen;
};

int countOf(GameItem item) { return item == kItemCoins ? CoinWallet::balance() : ItemInventory::count(item); }

class JigsawPopupsTest : public PurchaseTest {
protected:
    engine::Node* openMap() {
        map_ = runScene();
        return map_;
    }
    FakeBoard* openBoard() {
        board_ = FakeBoard::create();
        map_->addChild(board_, 0, getNameTableString(kJigsawBoardNameId));
        return board_;
    }
    template <class T>
    T* open(engine::Node* (*opener)(engine::Node*)) {
        T* popup = dynamic_cast<T*>(opener(map_));
        advance(2.0);
        return popup;
    }
    LayerJigsawShop* shop() const {
        return dynamic_cast<LayerJigsawShop*>(map_->getChildByName(getNameTableString(kJigsawShopNameId)));
    }
    static void ownPieces(int n) {
        for (int i = 0; i < LayerJigsawBoard::kPieceCount; ++i) LayerJigsawBoard::setPieceOwned(i, i < n);
    }
    // The pack popups on the map, bottom to top.
    std::vector<LayerJigsawComplete*> packPopups() const {
        std::vector<LayerJigsawComplete*> popups;
        for (engine::Node* child : map_->getChildren())
            if (auto* popup = dynamic_cast<LayerJigsawComplete*>(child)) popups.push_back(popup);
        return popups;
    }

    engine::Node* map_ = nullptr;
    FakeBoard* board_ = nullptr;
};

// Each face's reward shows what the press stored; its close flies the claim, which lands (and counts)
// a second later and once, or has the board bring in the new piece.
TEST_F(JigsawPopupsTest, RewardShowsEachFaceAndItsCloseFliesTheClaimOrBringsInThePiece) {
    struct Case {
        const char* name;
        int face;
        GameItem item;
        int amount;
        int ownedBefore;
        int rewardIndexAfter;
    } cases[] = {
        {"booster 42", 0, static_cast<GameItem>(42), 1, 0, 0},
        {"coins", 1, kItemCoins, 2000, 0, 1},
        {"lightning", 2, kItemLightning, 1, 0, 2},
        {"booster 4", 3, kItemPreLevel4, 1, 0, 3},
        {"new piece", 4, kPiece, 1, 4, 4},
        // After the convert was shown, a piece face on a complete picture pays the coin face.
        {"complete picture", 5, kItemCoins, 2000, 16, 1},
    };
    openMap();
    FakeBoard* board = openBoard();
    LayerJigsawBoard::addDice(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ownPieces(c.ownedBefore);
        LayerJigsawBoard::rewardIndex = c.face;
        board->roll({.face = c.face, .item = c.item, .amount = c.amount, .piece = c.item == kPiece ? 3 : -1});
        const int before = countOf(c.item);
        DieSwaps swaps;

        auto* reward = open<LayerJigsawReward>(openJigsawReward);
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(openJigsawReward(map_), reward) << "one reward at a time";
        EXPECT_EQ(reward->item(), c.item);
        EXPECT_EQ(reward->amount(), c.amount);
        EXPECT_NE(reward->itemNode(), nullptr);
        EXPECT_EQ(LayerJigsawBoard::rewardIndex, c.rewardIndexAfter);
        EXPECT_FALSE(reward->isAnimating());

        const int ghosts = sounds("aad_abs_ghost");
        const int flights = sounds("aad_par_edge");
        ASSERT_TRUE(press(reward->button()));
        press(reward->button());
        EXPECT_EQ(sounds("aad_abs_ghost"), ghosts + 1) << "one press";
        EXPECT_EQ(sounds("aad_par_edge"), flights + (c.item == kPiece ? 0 : 1));
        EXPECT_TRUE(reward->isAnimating());
        EXPECT_EQ(reward->timeline()->getStartFrame(), 80);
        EXPECT_EQ(board->piecesShown, c.item == kPiece ? 1 : 0);
        advance(0.3);
        EXPECT_TRUE(swaps.seen.empty());
        advance(0.05);
        EXPECT_EQ(map_->getChildByName(kJigsawRewardName), nullptr);
        EXPECT_EQ(swaps.seen, std::vector<std::string>{"3d"});
        EXPECT_EQ(countOf(c.item), before) << "not before the flight lands";
        advance(0.75);
        EXPECT_EQ(countOf(c.item), c.item == kPiece ? before : before + c.amount) << "on landing";
        advance(2.0);
        EXPECT_EQ(countOf(c.item), c.item == kPiece ? before : before + c.amount) << "once";
        EXPECT_EQ(RewardJournal::pendingEntries(), 0);
        EXPECT_EQ(board->piecesShown, c.item == kPiece ? 1 : 0);
        board->piecesShown = 0;
    }
    EXPECT_EQ(shop(), nullptr) << "dice are left";
}

// A board that goes while its roll's coins are unclaimed credits them as it goes; a reward opened
// after that finds no board and pays nothing more.
TEST_F(JigsawPopupsTest, RewardWithoutABoardCreditsNothingTwice) {
    openMap();
    FakeBoard* board = openBoard();
    LayerJigsawBoard::addDice(1);
    LayerJigsawBoard::rewardIndex = 1;
    board->roll({.face = 1, .item = kItemCoins, .amount = 2000});
    const int before = CoinWallet::balance();
    board->removeFromParent();
    frame();
    EXPECT_EQ(CoinWallet::balance(), before + 2000) << "credited as the board went";

    auto* reward = open<LayerJigsawReward>(openJigsawReward);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->amount(), 2000);
    ASSERT_TRUE(press(reward->button()));
    advance(3.0);
    EXPECT_EQ(CoinWallet::balance(), before + 2000);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);
}

// A piece face on a complete picture brings the convert once: its close flies the 2000 coins claimed
// by the press from the middle of the screen, and the 3D die returns only once it is gone; the next
// piece face shows the coin reward.
TEST_F(JigsawPopupsTest, ConvertPaysItsClaimOnceThenThePieceFacePaysCoins) {
    openMap();
    FakeBoard* board = openBoard();
    LayerJigsawBoard::addDice(3);
    ownPieces(16);
    LayerJigsawBoard::rewardIndex = 5;
    board->roll({.face = 5, .item = kItemCoins, .amount = 2000, .convert = true});
    const int before = CoinWallet::balance();
    DieSwaps swaps;

    auto* convert = open<LayerJigsawConvert>(openJigsawConvert);
    ASSERT_NE(convert, nullptr);
    const int ghosts = sounds("aad_abs_ghost");
    ASSERT_TRUE(press(convert->button()));
    press(convert->button());
    EXPECT_EQ(sounds("aad_abs_ghost"), ghosts + 1);
    advance(0.3);
    EXPECT_NE(map_->getChildByName(kJigsawConvertName), nullptr);
    EXPECT_TRUE(swaps.seen.empty());
    advance(0.05);
    EXPECT_EQ(map_->getChildByName(kJigsawConvertName), nullptr);
    EXPECT_EQ(swaps.seen, std::vector<std::string>{"3d"});
    advance(3.0);
    EXPECT_EQ(CoinWallet::balance(), before + 2000);
    EXPECT_EQ(RewardJournal::pendingEntries(), 0);

    board->roll({.face = 4, .item = kItemCoins, .amount = 2000});
    auto* reward = open<LayerJigsawReward>(openJigsawReward);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->item(), kItemCoins);
    EXPECT_EQ(reward->amount(), 2000);
    EXPECT_EQ(LayerJigsawBoard::rewardIndex, 1);
    ASSERT_TRUE(press(reward->button()));
    advance(3.0);
    EXPECT_EQ(CoinWallet::balance(), before + 4000);
}

// After the last die's reward the board shows its flat die and the shop opens by itself, once; the
// shop's close brings the 3D die back.
TEST_F(JigsawPopupsTest, LastDiceRewardOpensTheShopOnce) {
    openMap();
    FakeBoard* board = openBoard();
    LayerJigsawBoard::addDice(-LayerJigsawBoard::diceCount());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        LayerJigsawBoard::rewardIndex = 2;
        board->roll({.face = 2, .item = kItemLightning, .amount = 1});
        DieSwaps swaps;
        auto* reward = open<LayerJigsawReward>(openJigsawReward);
        ASSERT_NE(reward, nullptr);
        ASSERT_TRUE(press(reward->button()));
        advance(0.35);
        EXPECT_EQ((swaps.seen), (std::vector<std::string>{"3d", "2d"}));
        ASSERT_NE(shop(), nullptr);
    }
    int shops = 0;
    for (engine::Node* child : map_->getChildren()) shops += dynamic_cast<LayerJigsawShop*>(child) != nullptr;
    EXPECT_EQ(shops, 1);

    LayerJigsawShop* shown = shop();
    advance(1.0);
    DieSwaps swaps;
    ASSERT_TRUE(press(shown->closeButton()));
    advance(0.3);
    EXPECT_TRUE(swaps.seen.empty());
    advance(0.05);
    EXPECT_EQ(shop(), nullptr);
    EXPECT_EQ(swaps.seen, std::vector<std::string>{"3d"});
}

// A buy button sends its pack's purchase once; the buttons stay locked until a pack is delivered.
TEST_F(JigsawPopupsTest, ShopSendsEachPurchaseOnceUntilItIsDelivered) {
    openMap();
    auto* shown = open<LayerJigsawShop>(openJigsawShop);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(openJigsawShop(map_), shown);
    ASSERT_TRUE(press(shown->buyButton(2)));
    press(shown->buyButton(2));
    press(shown->buyButton(1));
    EXPECT_EQ(messages(88), 1);
    EXPECT_EQ(messages(87), 0) << "locked until delivered";
    EXPECT_TRUE(shown->isBuyLocked());
    EXPECT_EQ(sounds("aad_far_if"), 1);

    pay(38);
    pass();
    EXPECT_FALSE(shown->isBuyLocked());
    EXPECT_EQ(shop(), shown) << "the shop stays open";
    // The pack's popup lies over the shop and takes the touches until it is closed.
    ASSERT_EQ(packPopups().size(), 1u);
    press(shown->buyButton(1));
    EXPECT_EQ(messages(87), 0) << "the pack's popup takes the touch";
    ASSERT_TRUE(press(packPopups().back()->button()));
    advance(1.0);
    ASSERT_TRUE(press(shown->buyButton(1)));
    ASSERT_TRUE(press(shown->buyButton(3)));
    EXPECT_EQ(messages(87), 1);
    EXPECT_EQ(messages(89), 0);
}

// A paid pack is granted by the delivery, before its popup shows it; an open board redraws. The popup's
// close changes nothing.
TEST_F(JigsawPopupsTest, DeliveryGrantsEachPackOnceAndTheOpenBoardRedraws) {
    struct Case {
        int slot;
        int coins;
        int shuffles;
        int rockets;
        int hints;
        int dice;
        const char* label;
    } cases[] = {
        {37, 20000, 0, 2, 0, 3, "x3"},
        {38, 40000, 5, 0, 0, 6, "x6"},
        {39, 80000, 5, 0, 10, 10, "x10"},
    };
    openMap();
    FakeBoard* board = openBoard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const int coins = CoinWallet::balance();
        const int shuffles = ItemInventory::count(kItemShuffle);
        const int rockets = ItemInventory::count(kItemRocket);
        const int hints = ItemInventory::count(kItemHint);
        const int dice = LayerJigsawBoard::diceCount();
        const int refreshes = board->refreshes;
        pay(c.slot);
        pass();
        EXPECT_EQ(CoinWallet::balance(), coins + c.coins);
        EXPECT_EQ(ItemInventory::count(kItemShuffle), shuffles + c.shuffles);
        EXPECT_EQ(ItemInventory::count(kItemRocket), rockets + c.rockets);
        EXPECT_EQ(ItemInventory::count(kItemHint), hints + c.hints);
        EXPECT_EQ(LayerJigsawBoard::diceCount(), dice + c.dice);
        EXPECT_EQ(board->refreshes, refreshes + 1);
        EXPECT_EQ(pending(c.slot), 0);
        const std::vector<LayerJigsawComplete*> popups = packPopups();
        ASSERT_EQ(popups.size(), 1u);
        LayerJigsawComplete* popup = popups.back();
        EXPECT_EQ(popup->shownIndex(), 50 + c.slot);
        ASSERT_NE(popup->diceLabel(), nullptr);
        EXPECT_EQ(popup->diceLabel()->getString(), c.label);
        advance(1.0);
        ASSERT_TRUE(press(popup->button()));
        advance(1.0);
        EXPECT_TRUE(packPopups().empty());
        EXPECT_EQ(CoinWallet::balance(), coins + c.coins) << "the close grants nothing";
        EXPECT_EQ(LayerJigsawBoard::diceCount(), dice + c.dice);
    }
}

// Two packs paid before one pass: both are granted in it, in slot order, each with its own popup and
// the later on top.
TEST_F(JigsawPopupsTest, TwoPacksInOnePassShowTwoPopupsTheLaterOnTop) {
    openMap();
    const int coins = CoinWallet::balance();
    const int dice = LayerJigsawBoard::diceCount();
    pay(39);
    pay(37);
    pass();
    EXPECT_EQ((deliveredSlots()), (std::vector<int>{37, 39}));
    EXPECT_EQ(CoinWallet::balance(), coins + 100000);
    EXPECT_EQ(LayerJigsawBoard::diceCount(), dice + 13);
    const std::vector<LayerJigsawComplete*> popups = packPopups();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0]->shownIndex(), 87);
    EXPECT_EQ(popups[1]->shownIndex(), 89);
    EXPECT_EQ(popups[1]->diceLabel()->getString(), "x10");
    EXPECT_EQ(LayerJigsawComplete::buyIndex, 89);
}

// The title picture is drawn for the first language; the other languages get the title text instead.
TEST_F(JigsawPopupsTest, TitlePictureForTheFirstLanguageTitleTextForTheOthers) {
    struct Case {
        const char* name;
        engine::Node* (*opener)(engine::Node*);
        const char* holder;
    } cases[] = {
        {"convert", openJigsawConvert, ""},
        {"help", openJigsawHelp, ""},
        {"shop", openJigsawShop, "offerContent/"},
    };
    openMap();
    for (int language : {0, 1}) {
        selectLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in language " + std::to_string(language));
            auto* popup = dynamic_cast<JigsawPopup*>(c.opener(map_));
            ASSERT_NE(popup, nullptr);
            engine::Node* picture = engine::Layout::findByPath(popup->panel(), std::string(c.holder) + "title");
            auto* title = dynamic_cast<engine::Text*>(engine::Layout::findByPath(popup->panel(), std::string(c.holder) + "titleText"));
            ASSERT_NE(picture, nullptr);
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(picture->isVisible(), language == 0);
            EXPECT_EQ(title->isVisible(), language != 0);
            EXPECT_FALSE(title->getString().empty());
            popup->removeFromParent();
        }
    }
    selectLanguage(0);
}

// The rules page plays its own opening and closing; its close brings the 3D die back.
TEST_F(JigsawPopupsTest, HelpCloseBringsTheDieBack) {
    openMap();
    auto* help = dynamic_cast<LayerJigsawHelp*>(openJigsawHelp(map_));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(sounds("aad_tea_import"), 1);
    advance(1.7);
    EXPECT_TRUE(help->isAnimating()) << "108 frames to open";
    advance(0.2);
    EXPECT_FALSE(help->isAnimating());
    DieSwaps swaps;
    ASSERT_TRUE(press(help->button()));
    press(help->button());
    EXPECT_EQ(help->timeline()->getStartFrame(), 120);
    advance(0.3);
    EXPECT_TRUE(swaps.seen.empty());
    advance(0.05);
    EXPECT_EQ(map_->getChildByName(kJigsawHelpName), nullptr);
    EXPECT_EQ(swaps.seen, std::vector<std::string>{"3d"});
}

}  // namespace
