// The magic pair board: the moves of a level, the deal, the tap rule and its locks, the check of a
// pair and its timing, the move-out panel, +3 moves, the hint and the win of a cleared board.
#include "game/minigames/layer_magic_pair_board.h"

#include <map>
#include <string>
#include <vector>

#include "engine/layout.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "game/inventory/coin_wallet.h"
#include "game/minigames/item_magic_pair_card.h"
#include "game/minigames/layer_magic_pair_start.h"
#include "game/minigames/magic_pair_screens.h"
#include "game/map/main_map_scene.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"
#include "tests/support/fixture.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_test_support.h"

namespace {

using B = LayerMagicPairBoard;
using Card = ItemMagicPairCard;
using tilecore::testing::EngineTest;
using tilecore::testing::press;
using tilecore::testing::sounds;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// The wallet is moved by the difference, so the balance ends at n whatever it was; the difference
// may be negative.
void setCoins(int n) { CoinWallet::add(n - CoinWallet::balance()); }

// Each face of faces is there exactly twice, and it has a picture.
void expectPairsOnly(const std::vector<int>& faces, const std::string& what) {
    // Empty input passes, as there is no face to check, so callers test the number of cards
    // themselves.
    std::map<int, int> count;
    for (int f : faces) ++count[f];
    for (const auto& [face, n] : count) {
        EXPECT_EQ(n, 2) << what << ": face " << face;
        EXPECT_GE(face, 0) << what;
        EXPECT_LT(face, Card::kFaceCount) << what;
    }
}

std::vector<int> facesOf(const B& board) {
    std::vector<int> faces;
    for (const auto& c : board.cards()) faces.push_back(c->face());
    return faces;
}

class MagicPairBoardTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        store().setInt(LayerMagicPairStart::kLevelKey, 1);
    }

    // The board of the stored level, its cards dealt and turned down.
    B* open(int level = 1) {
        store().setInt(LayerMagicPairStart::kLevelKey, level);
        auto* board = dynamic_cast<B*>(openMagicPairBoard(scene()));
        EXPECT_NE(board, nullptr);
        // Until this time has passed the cards are still entering and the board reports that it is
        // animating. A null board is returned as it is, so each caller asserts on it.
        advance(1.1);
        return board;
    }

    // Two live face-down cards, of one face when same, of two faces otherwise.
    static std::pair<Card*, Card*> twoCards(const B& board, bool same) {
        // Takes the first fitting pair in the order of the cards. The pointers are borrowed from
        // the board's list, so a matched card may be gone after the move unless the test holds a
        // reference. With one pair left, two different faces cannot be found and the test fails.
        const auto& cards = board.cards();
        for (std::size_t i = 0; i < cards.size(); ++i) {
            for (std::size_t j = i + 1; j < cards.size(); ++j) {
                if ((cards[i]->face() == cards[j]->face()) == same) return {cards[i].get(), cards[j].get()};
            }
        }
        ADD_FAILURE() << "no two such cards";
        return {nullptr, nullptr};
    }

    // A move of two taps, shown to its end.
    void playMove(B& board, bool match) {
        auto [a, b] = twoCards(board, match);
        ASSERT_TRUE(a && b);
        press(a->button());
        press(b->button());
        // Both results wait for the check first; a match then takes the time of flying off, a
        // mismatch the time of turning back. The extra 0.05 s lets the last frame run, so the
        // board is unlocked for the next move unless it is won or out of moves.
        advance(match ? B::kCheckSeconds + B::kMatchSeconds + 0.05 : B::kCheckSeconds + B::kMismatchSeconds + 0.05);
    }
};

// --- the moves and the deal

TEST_F(MagicPairBoardTest, TheMovesFollowTheLevelTable) {
    // Levels 0 and 9 lie outside the table of 1 to 8 and get the 5 moves of level 1.
    const int table[][2] = {{0, 5}, {1, 5}, {2, 7}, {3, 8}, {4, 8}, {5, 10}, {6, 10}, {7, 12}, {8, 12}, {9, 5}};
    for (const auto& c : table) EXPECT_EQ(B::movesForLevel(c[0]), c[1]) << "level " << c[0];

    // The board reads the stored level in range: 9 plays level 8, 0 plays level 1.
    const int stored[][3] = {{3, 8, 8}, {9, 12, 16}, {0, 5, 4}};
    // Columns are the stored level, the moves and the cards. Stored 9 gives 12 moves where
    // movesForLevel(9) gives 5, so the board brings the level into range before it asks for the
    // moves.
    for (const auto& c : stored) {
        B* board = open(c[0]);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->moves(), c[1]) << "stored level " << c[0];
        EXPECT_EQ(board->cards().size(), static_cast<std::size_t>(c[2])) << "stored level " << c[0];
        ASSERT_NE(board->movesLabel(), nullptr);
        EXPECT_EQ(board->movesLabel()->getString(), std::to_string(c[1]));
        // Opening again on the same parent would return this board, so it has to go before the
        // next level is opened.
        board->removeFromParent();
    }
}

TEST_F(MagicPairBoardTest, EveryLevelLayoutDealsPairsOnly) {
    // Goes through the layout files themselves, which may be more than the levels in play; those
    // follow in the second loop, through the board.
    for (int level = 1; level <= B::kLevelLayoutCount; ++level) {
        const std::string what = "level " + std::to_string(level);
        engine::Node* layout = engine::Layout::loadNode(B::levelLayoutName(level));
        ASSERT_NE(layout, nullptr) << what;
        const int slots = static_cast<int>(layout->getChildrenCount());
        EXPECT_EQ(slots % 2, 0) << what;
        EXPECT_GE(slots, 2) << what;
        // Each face serves a single pair, so a layout with more than two slots a face could not be
        // dealt.
        EXPECT_LE(slots, 2 * Card::kFaceCount) << what;
        for (engine::Node* slot : layout->getChildren()) {
            // Each slot needs this chain of button, front and face with a sprite at its end,
            // because the card's picture is set on it.
            const std::string path = getNameTableString(B::kCardButtonId) + "/" + getNameTableString(B::kCardFrontId) +
                                     "/" + getNameTableString(B::kCardFaceId);
            EXPECT_NE(engine::Layout::childByPath<engine::Sprite>(slot, path), nullptr) << what;
        }
        const std::vector<int> faces = B::dealFaces(slots);
        EXPECT_EQ(faces.size(), static_cast<std::size_t>(slots)) << what;
        expectPairsOnly(faces, what);
    }
    // The levels in play, dealt by the board.
    for (int level = 1; level <= LayerMagicPairStart::kLevelCount; ++level) {
        B* board = open(level);
        ASSERT_NE(board, nullptr);
        ASSERT_NE(board->levelNode(), nullptr);
        EXPECT_EQ(board->cards().size(), board->levelNode()->getChildrenCount()) << "level " << level;
        expectPairsOnly(facesOf(*board), "board of level " + std::to_string(level));
        for (const auto& c : board->cards()) {
            EXPECT_FALSE(c->isRevealed());
            EXPECT_EQ(c->faceImage()->getSpriteFrameName(), Card::faceFrameName(c->face()));
        }
        board->removeFromParent();
    }
    EXPECT_EQ(engine::Layout::strictFailures(), 0);
}

TEST_F(MagicPairBoardTest, TheDealIsSeeded) {
    // dealFaces draws from the engine's seeded generator, so the same seed right before each call
    // has to give the same order.
    engine::Random::cSeed(7);
    const std::vector<int> one = B::dealFaces(8);
    engine::Random::cSeed(7);
    EXPECT_EQ(B::dealFaces(8), one);
}

TEST_F(MagicPairBoardTest, AnOddSlotCountDealsItsPairsAndLeavesTheLastSlotEmpty) {
    std::string slots;
    for (int i = 0; i < 5; ++i) {
        if (i) slots += ",";
        slots += R"({"type": "Node", "name": "card)" + std::to_string(i + 1) + R"(", "position": [)" +
                 std::to_string(100 + 130 * i) + R"(, 700], "children": [{"type": "Button", "name": "cardButton",
                 "size": [120, 150], "touchEnabled": true, "children": [{"type": "Node", "name": "cardFront",
                 "children": [{"type": "Sprite", "name": "cardFace", "frame": "fast/french/item1.png"}]}]}]})";
    }
    // Written before the board opens, so that level 1 loads this layout of five slots. Two pairs
    // are dealt to four of them and the fifth is hidden, not removed.
    writeAsset("layouts/magic_pair_level_01.json",
               R"({"version": 1, "root": {"type": "Node", "name": "odd", "children": [)" + slots + "]}}");
    B* board = open(1);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->cards().size(), 4u);
    expectPairsOnly(facesOf(*board), "odd layout");
    const auto& children = board->levelNode()->getChildren();
    ASSERT_EQ(children.size(), 5u);
    EXPECT_FALSE(children[4]->isVisible()) << "the slot left over stays empty";
    for (const auto& c : board->cards()) EXPECT_NE(c->slot(), children[4]);
}

// --- the tap rule

TEST_F(MagicPairBoardTest, TwoTapsMakeAMoveAndTheBoardIgnoresTheRest) {
    B* board = open(2);
    ASSERT_NE(board, nullptr);
    auto [a, b] = twoCards(*board, false);
    ASSERT_TRUE(a && b);
    Card* third = nullptr;
    for (const auto& c : board->cards()) {
        if (c.get() != a && c.get() != b) third = c.get();
    }
    ASSERT_NE(third, nullptr);

    press(a->button());
    EXPECT_TRUE(a->isRevealed());
    EXPECT_EQ(board->firstCard(), a);
    EXPECT_FALSE(board->isLocked());

    press(a->button());
    EXPECT_EQ(board->secondCard(), nullptr) << "a tap on the first card is no second card";
    EXPECT_FALSE(board->isLocked());
    // The repeated tap makes its sound although it changes nothing, hence 2; the tap on the locked
    // board below makes none.
    EXPECT_EQ(sounds("aad_car_linker"), 2);

    press(b->button());
    EXPECT_TRUE(b->isRevealed());
    EXPECT_EQ(board->secondCard(), b);
    EXPECT_TRUE(board->isLocked());

    press(third->button());
    EXPECT_FALSE(third->isRevealed()) << "a third tap waits for the check";
    EXPECT_EQ(sounds("aad_car_linker"), 3);
    // A move is spent at the check and not at the second tap, so all 7 are still there.
    EXPECT_EQ(board->moves(), 7);
}

TEST_F(MagicPairBoardTest, AMatchIsCheckedAfterTheWaitAndFliesOff) {
    B* board = open(2);
    ASSERT_NE(board, nullptr);
    const std::size_t dealt = board->cards().size();
    auto [a, b] = twoCards(*board, true);
    ASSERT_TRUE(a && b);
    // The references keep the card and its slots alive after the board lets go of them; without
    // them the getParent calls at the end could read freed nodes.
    const engine::Ref<Card> keepA = a;
    const engine::Ref<engine::Node> slotA = a->slot();
    const engine::Ref<engine::Node> slotB = b->slot();
    press(a->button());
    press(b->button());

    // 0.6 s is just before the check and 0.7 s just after it, so the move, the list and the sound
    // all change between the two.
    advance(0.6);
    EXPECT_EQ(board->moves(), 7);
    EXPECT_EQ(board->cards().size(), dealt);
    EXPECT_EQ(sounds("aad_wsd_summerresort"), 0);

    advance(0.1);
    EXPECT_EQ(board->moves(), 6);
    EXPECT_EQ(board->cards().size(), dealt - 2) << "the pair leaves the board at once";
    EXPECT_EQ(sounds("aad_wsd_summerresort"), 1);
    // The list is shorter already, but the slots are still flying, so taps stay locked until they
    // have left.
    EXPECT_TRUE(board->isLocked());
    EXPECT_EQ(board->firstCard(), nullptr);

    advance(1.35);
    EXPECT_TRUE(board->isLocked());
    EXPECT_NE(slotA->getParent(), nullptr);
    EXPECT_EQ(sounds("aad_gat_skirt"), 2);

    advance(0.1);
    EXPECT_FALSE(board->isLocked());
    EXPECT_EQ(slotA->getParent(), nullptr);
    EXPECT_EQ(slotB->getParent(), nullptr);
    EXPECT_EQ(keepA->getParent(), nullptr);
    EXPECT_FALSE(board->isMoveOutShown());
}

TEST_F(MagicPairBoardTest, AMismatchTurnsBackAndUnlocksAfterItsWait) {
    B* board = open(2);
    ASSERT_NE(board, nullptr);
    const std::size_t dealt = board->cards().size();
    auto [a, b] = twoCards(*board, false);
    ASSERT_TRUE(a && b);
    press(a->button());
    press(b->button());
    // The check spends the move and starts the cards turning down in the same step; isRevealed is
    // false from then on, while the lock holds until the turn is over.
    advance(0.7);
    EXPECT_EQ(board->moves(), 6);
    EXPECT_FALSE(a->isRevealed());
    EXPECT_FALSE(b->isRevealed());
    EXPECT_EQ(a->timeline()->getStartFrame(), Card::kHideFrom);
    EXPECT_TRUE(board->isLocked());

    // 1.35 s after the second tap the board is still locked, at 1.45 s it is free.
    advance(0.65);
    EXPECT_TRUE(board->isLocked());
    advance(0.1);
    EXPECT_FALSE(board->isLocked());
    EXPECT_EQ(board->firstCard(), nullptr);
    EXPECT_EQ(board->secondCard(), nullptr);
    EXPECT_EQ(board->cards().size(), dealt);
}

TEST_F(MagicPairBoardTest, TheBoardTellsWhileItShowsSomething) {
    store().setInt(LayerMagicPairStart::kLevelKey, 2);
    // Opened directly, since the fixture's open waits until the cards have entered and the first
    // state would be missed.
    auto* board = dynamic_cast<B*>(openMagicPairBoard(scene()));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(openMagicPairBoard(scene()), board) << "one board on its parent";
    EXPECT_TRUE(board->isAnimating()) << "the cards are still to enter";
    advance(1.1);
    EXPECT_FALSE(board->isAnimating());
    auto [a, b] = twoCards(*board, false);
    press(a->button());
    EXPECT_TRUE(board->isAnimating()) << "a card turns up";
    advance(0.8);
    EXPECT_FALSE(board->isAnimating());
    press(b->button());
    advance(B::kCheckSeconds + B::kMismatchSeconds - 0.05);
    EXPECT_TRUE(board->isAnimating()) << "the pair is checked and turns back";
    advance(0.1);
    EXPECT_FALSE(board->isAnimating());
}

// --- out of moves

TEST_F(MagicPairBoardTest, AMismatchOnTheLastMoveLocksTheBoardAndShowsTheMoveOutPanel) {
    B* board = open(1);
    ASSERT_NE(board, nullptr);
    // Level 1 has 5 moves. A mismatch leaves all four cards, so it can be repeated to use up moves
    // without clearing the board.
    for (int i = 0; i < 4; ++i) playMove(*board, false);
    EXPECT_EQ(board->moves(), 1);
    EXPECT_FALSE(board->giveUpButton()->isVisible());

    auto [a, b] = twoCards(*board, false);
    press(a->button());
    press(b->button());
    advance(B::kCheckSeconds + 0.05);
    EXPECT_EQ(board->moves(), 0);
    EXPECT_FALSE(board->isMoveOutShown()) << "the panel waits for the cards to turn back";
    // Time is advanced in two parts because the panel comes when the cards have turned back, not
    // when the count reaches 0.
    advance(B::kMismatchSeconds);
    EXPECT_TRUE(board->isLocked());
    ASSERT_TRUE(board->isMoveOutShown());
    EXPECT_TRUE(board->giveUpButton()->isVisible());
    EXPECT_TRUE(board->moreMovesButton()->isVisible());
    // The buttons are visible at once but slide in; 0.35 s covers the slide.
    advance(0.35);
    EXPECT_NEAR(board->giveUpButton()->getPositionY(), B::kGiveUpShownY, 0.01);
    EXPECT_NEAR(board->moreMovesButton()->getPositionY(), B::kMoreMovesShownY, 0.01);

    press(a->button());
    EXPECT_FALSE(a->isRevealed()) << "an out-of-moves board takes no taps";
    EXPECT_EQ(board->movesLabel()->getString(), "0");
    // Compared with the count before the press, as earlier steps may have made the same sound.
    const int cues = sounds("aad_far_if");
    press(board->giveUpButton());
    EXPECT_EQ(sounds("aad_far_if"), cues + 1) << "give up asks as the close does";
}

TEST_F(MagicPairBoardTest, ATallScreenLiftsTheBoardAndLowersThePanelsRest) {
    setTallScreen(1);
    setCoins(5000);
    B* board = open(1);
    ASSERT_NE(board, nullptr);
    EXPECT_FLOAT_EQ(board->root()->getPositionY(), B::kTallLift);
    EXPECT_FLOAT_EQ(board->levelNode()->getPositionY(), B::kTallLift);
    for (int i = 0; i < 5; ++i) playMove(*board, false);
    advance(0.35);
    EXPECT_NEAR(board->giveUpButton()->getPositionY(), B::kGiveUpShownY, 0.01);
    press(board->moreMovesButton());
    advance(0.35);
    EXPECT_NEAR(board->giveUpButton()->getPositionY(), B::kTallPanelAwayY, 0.01);
    EXPECT_NEAR(board->giveUpButton()->getPositionX(), B::kGiveUpAwayX, 0.01);
    EXPECT_NEAR(board->moreMovesButton()->getPositionY(), B::kTallPanelAwayY, 0.01);
    setTallScreen(0);
}

TEST_F(MagicPairBoardTest, ALastMoveMatchThatClearsTheBoardWinsTheLevel) {
    // The level is paid for first, so that paidLevel has something to lose when the win sets it to
    // 0.
    store().setInt(LayerMagicPairStart::kTicketKey, 30);
    ASSERT_TRUE(LayerMagicPairStart::payForPlay());
    B* board = open(1);
    ASSERT_NE(board, nullptr);
    // Three mismatches and one match use 4 of the 5 moves and leave one pair.
    for (int i = 0; i < 3; ++i) playMove(*board, false);
    playMove(*board, true);
    ASSERT_EQ(board->moves(), 1);
    ASSERT_EQ(board->cards().size(), 2u);
    // The board takes itself off the scene after the win; this reference keeps it readable for the
    // last checks.
    const engine::Ref<B> keep = board;

    auto [a, b] = twoCards(*board, true);
    press(a->button());
    press(b->button());
    advance(B::kCheckSeconds + 0.02);
    // Stored in the frame of the match.
    EXPECT_EQ(board->moves(), 0);
    EXPECT_TRUE(board->isWon());
    EXPECT_EQ(store().getInt(LayerMagicPairStart::kLevelFinishKey, 0), 1);
    EXPECT_EQ(LayerMagicPairStart::level(), 2);
    EXPECT_EQ(LayerMagicPairStart::paidLevel(), 0);
    EXPECT_FALSE(board->isMoveOutShown()) << "no panel when no card is left";

    advance(B::kMatchSeconds);
    EXPECT_FALSE(board->isMoveOutShown());
    EXPECT_FLOAT_EQ(board->decoration()->getPositionY(), B::kDecorationWonY);
    // A close pressed while the win is shown does nothing.
    const int cues = sounds("aad_far_if");
    press(board->closeButton());
    EXPECT_EQ(sounds("aad_far_if"), cues);

    // Stops 0.1 s short of the end of the wait, then passes it by about the same: the closing
    // starts after the whole wait.
    advance(B::kWinWaitSeconds - 0.1);
    EXPECT_NE(board->getParent(), nullptr);
    advance(0.2);
    EXPECT_EQ(board->timeline()->getStartFrame(), 80);
    advance(B::kCloseSeconds);
    EXPECT_EQ(board->getParent(), nullptr) << "the board goes also when no start layer could be made";
    EXPECT_EQ(LayerMagicPairStart::level(), 2);
}

// --- +3 moves

TEST_F(MagicPairBoardTest, ThreeMoreMovesCostFiveThousandCoinsOnce) {
    // Exactly 5000 is enough, 4999 is not, and 10000 would pay twice, which makes a second charge
    // visible.
    struct Case {
        int coins;
        bool bought;
    } cases[] = {{10000, true}, {5000, true}, {4999, false}};
    for (const Case& c : cases) {
        B* board = open(1);
        ASSERT_NE(board, nullptr);
        for (int i = 0; i < 5; ++i) playMove(*board, false);
        advance(0.35);
        ASSERT_TRUE(board->isMoveOutShown());
        setCoins(c.coins);
        const int cues = sounds("aad_ran_room");

        press(board->moreMovesButton());
        // Decided in the frame of the press.
        EXPECT_EQ(CoinWallet::balance(), c.bought ? c.coins - 5000 : c.coins) << c.coins;
        EXPECT_EQ(board->moves(), c.bought ? 3 : 0) << c.coins;
        // A purchase unlocks the board at once, while the panel is still sliding out.
        EXPECT_EQ(board->isLocked(), !c.bought) << c.coins;
        EXPECT_EQ(board->isMoveOutShown(), !c.bought) << c.coins;
        EXPECT_EQ(sounds("aad_ran_room"), cues + (c.bought ? 1 : 0)) << c.coins;
        EXPECT_EQ(board->movesLabel()->getString(), c.bought ? "3" : "0");

        // The panel's button is still there in this frame. After a purchase the press is ignored;
        // after a refusal it changes nothing either, as the coins are still too few.
        press(board->moreMovesButton());
        EXPECT_EQ(CoinWallet::balance(), c.bought ? c.coins - 5000 : c.coins) << "acts once, " << c.coins;
        EXPECT_EQ(board->moves(), c.bought ? 3 : 0) << c.coins;

        advance(0.35);
        const float y = board->moreMovesButton()->getPositionY();
        EXPECT_NEAR(y, c.bought ? B::kPanelAwayY : B::kMoreMovesShownY, 0.01) << c.coins;
        if (c.bought) {
            auto [a, b] = twoCards(*board, false);
            press(a->button());
            EXPECT_TRUE(a->isRevealed()) << "the bought moves are played";
            (void)b;
        }
        board->removeFromParent();
    }
}

// --- the hint

TEST_F(MagicPairBoardTest, TheHintShowsAPairForABoosterOrThreeThousandCoins) {
    // A booster is used before coins. With 0 boosters 3000 coins pay for the hint; -5 reads as
    // none, so 4000 coins become 1000 and the count reads 0.
    struct Case {
        int boosters;
        int coins;
        bool shown;
        int boostersAfter;
        int coinsAfter;
    } cases[] = {{2, 0, true, 1, 0}, {0, 3000, true, 0, 0}, {0, 2999, false, 0, 2999}, {-5, 4000, true, 0, 1000}};
    for (const Case& c : cases) {
        store().setInt(B::kBoosterCountKey, c.boosters);
        B* board = open(3);
        ASSERT_NE(board, nullptr);
        setCoins(c.coins);
        const std::size_t dealt = board->cards().size();
        EXPECT_EQ(board->boosterBadge()->isVisible(), c.boosters > 0);
        EXPECT_EQ(board->boosterPrice()->isVisible(), c.boosters < 1);
        // A card turned up before the hint turns down first.
        Card* turned = board->cards()[0].get();
        press(turned->button());

        press(board->boosterButton());
        EXPECT_EQ(B::boosterCount(), c.boostersAfter) << c.boosters << "/" << c.coins;
        EXPECT_EQ(CoinWallet::balance(), c.coinsAfter) << c.boosters << "/" << c.coins;
        EXPECT_EQ(board->isHinting(), c.shown);
        EXPECT_FALSE(board->boosterButton()->isEnabled()) << "the booster rests for 2 s";
        // A refused hint leaves the turned card up, but the button still rests; after 2.1 s it is
        // back.
        if (!c.shown) {
            EXPECT_TRUE(turned->isRevealed());
            advance(2.1);
            EXPECT_TRUE(board->boosterButton()->isEnabled());
            board->removeFromParent();
            continue;
        }
        EXPECT_FALSE(turned->isRevealed());
        EXPECT_TRUE(board->isLocked());

        // The hint runs in three steps: a start in which the turned card goes down, a turn that
        // shows both cards of the pair, and a second turn time after which the pair leaves the
        // board.
        advance(B::kHintStartSeconds + B::kHintTurnSeconds + 0.02);
        ASSERT_NE(board->firstCard(), nullptr);
        ASSERT_NE(board->secondCard(), nullptr);
        EXPECT_EQ(board->firstCard()->face(), board->secondCard()->face());
        EXPECT_TRUE(board->firstCard()->isRevealed());
        EXPECT_EQ(board->cards().size(), dealt);

        advance(B::kHintTurnSeconds);
        // From here the pair goes off like a played match, so the match time has to pass before
        // the lock opens.
        EXPECT_EQ(board->cards().size(), dealt - 2);
        EXPECT_EQ(board->moves(), 8) << "the hint spends no move";
        advance(B::kMatchSeconds + 0.05);
        EXPECT_FALSE(board->isLocked());
        board->removeFromParent();
    }
}

TEST_F(MagicPairBoardTest, TheHintDoesNothingWhileAPairWaitsOrTheBoardIsLocked) {
    store().setInt(B::kBoosterCountKey, 2);
    // Boosters and coins are both plentiful, so the state of the board alone can be the reason
    // that nothing happens.
    setCoins(10000);
    // First a pair waiting for its check, then a board out of moves. Neither may cost a booster or
    // coins or put the button to rest.
    for (bool outOfMoves : {false, true}) {
        B* board = open(1);
        ASSERT_NE(board, nullptr);
        if (outOfMoves) {
            for (int i = 0; i < 5; ++i) playMove(*board, false);
            ASSERT_TRUE(board->isMoveOutShown());
        } else {
            auto [a, b] = twoCards(*board, false);
            press(a->button());
            press(b->button());
            ASSERT_NE(board->secondCard(), nullptr);
        }
        press(board->boosterButton());
        EXPECT_EQ(B::boosterCount(), 2) << outOfMoves;
        EXPECT_EQ(CoinWallet::balance(), 10000) << outOfMoves;
        EXPECT_FALSE(board->isHinting()) << outOfMoves;
        EXPECT_TRUE(board->boosterButton()->isEnabled()) << outOfMoves;
        if (!outOfMoves) {
            advance(B::kCheckSeconds + B::kMismatchSeconds + 0.05);
            // A hint acting now would have replaced the two waiting cards; four cards left show
            // that the check ran on them as usual.
            EXPECT_EQ(board->cards().size(), 4u) << "the mismatch stands";
            EXPECT_FALSE(board->isLocked());
        }
        board->removeFromParent();
    }
}

TEST_F(MagicPairBoardTest, AHintOnTheLastPairWinsTheLevelWithoutAMove) {
    store().setInt(B::kBoosterCountKey, 1);
    B* board = open(1);
    ASSERT_NE(board, nullptr);
    playMove(*board, true);
    ASSERT_EQ(board->cards().size(), 2u);
    press(board->boosterButton());
    // Start, turn and turn again, after which the last pair leaves and the level is won. The one
    // played match took a move, so 4 of 5 are left.
    advance(B::kHintStartSeconds + 2 * B::kHintTurnSeconds + 0.02);
    EXPECT_TRUE(board->isWon());
    EXPECT_EQ(board->moves(), 4);
    EXPECT_EQ(LayerMagicPairStart::level(), 2);
    EXPECT_EQ(B::boosterCount(), 0);
}

// --- on the map

TEST_F(MagicPairBoardTest, ALevelIsPlayedByTapsOnTheMap) {
    tilecore::testing::keepOnlyChainSteps({});
    LevelStore::setCurrentLevel(40);
    std::vector<engine::Ref<MainMapScene>> kept;
    MainMapScene* map = tilecore::testing::runMap(kEnterFromMiniGame, &kept);
    ASSERT_NE(map, nullptr);
    advance(0.6);
    // The board goes on the map itself here, not on the fixture's scene.
    auto* board = dynamic_cast<B*>(openMagicPairBoard(map));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(map->getChildByName(getNameTableString(kMagicPairBoardNameId)), board);
    const engine::Ref<B> keep = board;
    advance(1.1);
    while (!board->cards().empty() && board->moves() > 0) playMove(*board, true);
    // The loop ends with an empty board: four cards are two matches, which leaves 3 of the 5
    // moves.
    EXPECT_TRUE(board->isWon());
    EXPECT_EQ(board->moves(), 3);
    EXPECT_EQ(LayerMagicPairStart::level(), 2);
    advance(B::kWinWaitSeconds + B::kCloseSeconds + 0.1);
    EXPECT_EQ(board->getParent(), nullptr);
    EXPECT_EQ(engine::Layout::strictFailures(), 0);
}

}  // namespace
