// The treasure wheel's four popups: the prize popup (what it shows, that it pays nothing itself, its
// claim), the help page, and the two last-chance offers (their texts, their buy buttons that send one
// purchase of slot 12, their closes and the delivery's end of them).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/inventory/item_inventory.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "game/shop/layer_sale_treasure_wheel_complete.h"
#include "game/shop/layer_sale_treasure_wheel_help.h"
#include "game/shop/treasure_wheel_layer.h"
#include "game/shop/treasure_wheel_offer_layer.h"
#include "game/shop/treasure_wheel_sale_layer.h"
#include "platform/device.h"
#include "tests/game/inventory/inventory_test_support.h"
#include "tests/game/map/purchase_test_support.h"
#include "tests/support/screen_test_support.h"

namespace {

using tilecore::testing::press;
using tilecore::testing::messages;

using Complete = LayerSaleTreasureWheelComplete;
using Help = LayerSaleTreasureWheelHelp;
using Sale = TreasureWheelSaleLayer;
using Offer = TreasureWheelOfferLayer;

constexpr const char* kTable = "exciting_treasure_wheel.csv";

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
std::string name(int id) { return getNameTableString(id); }
// The expected texts come from the table when the check runs, so a test has to set its language
// before it calls this.
std::string row(int r) { return TextFormatter::getCsvString(kTable, r); }

// Counts the exact file name in the list of everything played so far. The list keeps growing
// within a test, so tests with several cases compare with a count taken before the step.
int played(const std::string& cue) {
    const std::vector<std::string> files = tilecore::testing::playedFiles();
    return static_cast<int>(std::count(files.begin(), files.end(), "light/" + cue + ".ogg"));
}

// Counts the posts of a notice; a check may run at each post.
class Posts {
public:
    // Registers under its own address, which the lambda also captures; that is why the class
    // cannot be copied. The count goes up before atPost runs, so a check made there already sees
    // the current post counted.
    explicit Posts(const char* notice, std::function<void()> atPost = nullptr) : atPost_(std::move(atPost)) {
        engine::NotificationCenter::instance().addObserver(this, notice, [this](engine::Object*) {
            ++count;
            if (atPost_) atPost_();
        });
    }
    // Without this the centre would keep calling a lambda whose object is gone, for instance after
    // one turn of a loop that makes its counter inside.
    ~Posts() { engine::NotificationCenter::instance().removeAllObservers(this); }
    Posts(const Posts&) = delete;
    Posts& operator=(const Posts&) = delete;
    int count = 0;

private:
    std::function<void()> atPost_;
};

engine::Text* text(engine::Node* panel, int id) { return engine::Layout::child<engine::Text>(panel, name(id)); }

// The dim layer added behind a popup's content.
const engine::LayerColor* dimOf(engine::Node* popup) {
    // Expects the popup's first child to be its content, with the backdrop under name(1) in it.
    // The dim layer has no name to look for, so it is found by its type.
    engine::Node* backdrop = engine::Layout::child(popup->getChildren().front(), name(1));
    for (engine::Node* child : backdrop->getChildren())
        if (auto* dim = dynamic_cast<engine::LayerColor*>(child)) return dim;
    return nullptr;
}

class WheelPopupTest : public tilecore::testing::PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        scene_ = runScene();
    }
    template <class T>
    int onScene() const {
        // Counts direct children of the scene that are a T or derive from it, so
        // onScene<EventPopup>() finds a sale as well as an offer. Each comparison adds 0 or 1.
        int n = 0;
        for (engine::Node* child : scene_->getChildren()) n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }
    static void setLanguage(int index) { store().setInt("exciting_index", index); }

    PurchaseAwareScene* scene_ = nullptr;
};

// --- the prize popup

TEST_F(WheelPopupTest, ThePrizePopupShowsTheSpinsPrizeAndPaysNothingItself) {
    struct Case {
        int coins, boosters;
        const char* coinText;
        const char* boosterText;
    } cases[] = {{22000, 12, "22,000", "x12"}, {19000, 16, "19,000", "x16"}, {11500, 100, "11,500", "x100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coinText);
        // Both balances are taken before the popup opens and compared after a second of its
        // running, so a payment made at the opening or by a later step would show.
        const int coins = CoinWallet::balance();
        const int boosters = ItemInventory::count(kItemRocket);
        Complete* popup = Complete::open(scene_, c.coins, c.boosters);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->coinLabel()->getString(), c.coinText);
        EXPECT_EQ(popup->boosterLabel()->getString(), c.boosterText);
        // The spin paid its prize when it was pressed: the popup must not pay it a second time.
        advance(1.0);
        EXPECT_EQ(CoinWallet::balance(), coins);
        EXPECT_EQ(ItemInventory::count(kItemRocket), boosters);
        // Opening returns the popup already on the scene under that name, so the old one has to go
        // before the next case can show its own prize.
        popup->removeFromParent();
    }
}

TEST_F(WheelPopupTest, ThePrizePopupsTextsAndHeadlineFollowTheLanguage) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        Complete* popup = Complete::open(scene_, 14500, 14);
        ASSERT_NE(popup, nullptr);
        engine::Node* panel = popup->panel();
        EXPECT_EQ(engine::Layout::child<engine::Text>(popup->claimButton(), "Text")->getString(), getStringById(3));
        // In the first language the row must hold text. Otherwise the comparison below could pass
        // with an empty label against an empty row.
        EXPECT_TRUE(language != 0 || !row(6).empty());
        EXPECT_EQ(text(panel, 221)->getString(), row(6));
        EXPECT_EQ(text(panel, 232)->getString(), breakLongString(row(7), 2));
        // The headline exists twice, as a picture and as a text label. Language 0 shows the
        // picture and language 1 the label, and the two are never visible together.
        EXPECT_EQ(engine::Layout::child(panel, name(8))->isVisible(), language == 0);
        EXPECT_EQ(text(panel, 221)->isVisible(), language != 0);
        popup->removeFromParent();
    }
}

TEST_F(WheelPopupTest, ClaimingRemovesThePopupAndThenTellsTheWheelOnce) {
    Complete* popup = Complete::open(scene_, 16000, 16);
    ASSERT_NE(popup, nullptr);
    bool goneAtPost = false;
    // The lambda looks at the scene at the very moment of the post. A count read afterwards could
    // not tell whether the popup went before the notice or after it.
    Posts claimed(Complete::kClaimedNotice,
                  [&] { goneAtPost = scene_->getChildByName(Complete::kNodeName) == nullptr; });
    Posts chain("check_show_layer");
    advance(0.5);
    ASSERT_TRUE(press(popup->claimButton()));
    // A second press during the close must neither restart it nor lead to a second notice; the
    // counts of 1 below depend on it.
    press(popup->claimButton());
    // The close plays frames 80 to 100. Its end falls between 0.3 and 0.4 seconds of simulated
    // time, which is why the checks stand on both sides of that span.
    EXPECT_EQ(popup->timeline()->getStartFrame(), 80);
    EXPECT_EQ(popup->timeline()->getEndFrame(), 100);
    advance(0.3);
    EXPECT_EQ(claimed.count, 0) << "not before the popup goes";
    EXPECT_EQ(onScene<Complete>(), 1);
    advance(0.1);
    EXPECT_EQ(claimed.count, 1);
    EXPECT_TRUE(goneAtPost);
    EXPECT_EQ(onScene<Complete>(), 0);
    advance(1.0);
    EXPECT_EQ(claimed.count, 1);
    EXPECT_EQ(chain.count, 0) << "the wheel behind it goes on with the chain";
    EXPECT_EQ(played("aad_abs_ghost"), 1);
}

// --- the help page

TEST_F(WheelPopupTest, TheHelpPageShowsItsRowsAndClosesOnceWithItsOwnFrames) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        Help* help = Help::open(scene_);
        ASSERT_NE(help, nullptr);
        engine::Node* panel = help->panel();
        struct Line {
            // Pairs the name id of a label with its table row: label 431 shows row 9, broken by
            // breakLongString with 3.
            int label, row;
        } lines[] = {{431, 9}, {432, 10}, {433, 11}};
        for (const Line& l : lines) {
            EXPECT_TRUE(language != 0 || !row(l.row).empty()) << l.row;
            EXPECT_EQ(text(panel, l.label)->getString(), breakLongString(row(l.row), 3)) << l.label;
        }
        EXPECT_EQ(text(panel, 221)->getString(), row(16));
        EXPECT_EQ(engine::Layout::child(panel, name(429))->isVisible(), language == 0);
        EXPECT_EQ(text(panel, 221)->isVisible(), language != 0);
        EXPECT_EQ(help->timeline()->getEndFrame(), 108);
        help->removeFromParent();
    }

    // A new page is needed because the loop removed its own ones. The language stays at 1 from the
    // last turn, which the closing does not depend on.
    Help* help = Help::open(scene_);
    ASSERT_NE(help, nullptr);
    Posts chain("check_show_layer");
    // Lets the opening, which ends at frame 108, play out before the close is pressed.
    advance(2.0);
    ASSERT_TRUE(press(help->closeButton()));
    press(help->closeButton());
    // The help page closes with frames 120 to 140, as its opening runs past the 80 to 100 that the
    // other popups use for their close.
    EXPECT_EQ(help->timeline()->getStartFrame(), 120);
    EXPECT_EQ(help->timeline()->getEndFrame(), 140);
    EXPECT_EQ(played("aad_abs_ghost"), 1);
    advance(0.4);
    EXPECT_EQ(scene_->getChildByName(Help::kNodeName), nullptr);
    EXPECT_EQ(chain.count, 0);
}

// --- all four

TEST_F(WheelPopupTest, EveryPopupOpensWithItsSoundIsRaisedOnATallScreenAndDimsItsBackdrop) {
    // The open functions return different popup types, so each lambda names engine::Node* as its
    // result to fit one table. The help page differs from the others in its darker dim, 250
    // instead of 200.
    struct Case {
        const char* what;
        std::function<engine::Node*(engine::Node*)> open;
        const char* cue;
        int alpha;
    } cases[] = {
        {"prize", [](engine::Node* p) -> engine::Node* { return Complete::open(p, 13000, 12); }, "aad_int_variable", 200},
        {"help", [](engine::Node* p) -> engine::Node* { return Help::open(p); }, "aad_tea_import", 250},
        {"sale", [](engine::Node* p) -> engine::Node* { return Sale::open(p); }, "aad_des_static", 200},
        {"offer", [](engine::Node* p) -> engine::Node* { return Offer::open(p); }, "aad_des_static", 200},
    };
    for (bool tall : {false, true}) {
        setTallScreen(tall ? 1 : 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (tall ? " tall" : ""));
            // The sale and the offer share one cue and the whole table runs twice, so that cue has
            // played four times by the end. Only the difference from this count says whether the
            // current opening was heard.
            const int before = played(c.cue);
            engine::Node* popup = c.open(scene_);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(played(c.cue), before + 1);
            EXPECT_EQ(popup->getLocalZOrder(), 0);
            // The lift is applied to the content, the popup's first child, and not to the popup
            // itself.
            EXPECT_EQ(popup->getChildren().front()->getPositionY(), tall ? 80 : 0);
            const engine::LayerColor* dim = dimOf(popup);
            ASSERT_NE(dim, nullptr);
            EXPECT_EQ(dim->getOpacity(), c.alpha);
            // One of a name at a time: the wheel's second press of a button finds the one open.
            EXPECT_EQ(c.open(scene_), popup);
            EXPECT_EQ(played(c.cue), before + 1);
            popup->removeFromParent();
        }
    }
}

TEST_F(WheelPopupTest, TheOffersGoUnderTheNamesTheDeliveryLooksFor) {
    Sale* sale = Sale::open(scene_);
    Offer* offer = Offer::open(scene_);
    ASSERT_NE(sale, nullptr);
    ASSERT_NE(offer, nullptr);
    // The ids are written as numbers here instead of the classes' constants, so that a changed
    // constant fails this test. The delivery finds the popups by these names alone.
    EXPECT_EQ(scene_->getChildByName(name(2805)), sale);
    EXPECT_EQ(scene_->getChildByName(name(2804)), offer);
    EXPECT_EQ(scene_->getChildByName(Complete::kNodeName), nullptr);
}

// --- the last-chance offers

TEST_F(WheelPopupTest, TheSaleShowsItsWordsAsAPictureInTheFirstLanguageOnly) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        Sale* sale = Sale::open(scene_);
        ASSERT_NE(sale, nullptr);
        EXPECT_TRUE(language != 0 || !row(5).empty());
        EXPECT_EQ(text(sale->panel(), 232)->getString(), breakLongString(row(5), 3));
        EXPECT_EQ(text(sale->panel(), 232)->isVisible(), language != 0);
        // The picture and the label carry the same message, so exactly one of them shows. The
        // label gets its text even in language 0, where it is hidden.
        EXPECT_EQ(engine::Layout::child(sale->panel(), name(2365))->isVisible(), language == 0);
        sale->removeFromParent();
    }
}

TEST_F(WheelPopupTest, TheOfferShowsItsRows) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        Offer* offer = Offer::open(scene_);
        ASSERT_NE(offer, nullptr);
        engine::Node* panel = offer->panel();
        // The three rows are checked for text in the first language first, as the label checks
        // below would also accept empty labels for empty rows.
        for (int r : {12, 13, 14}) EXPECT_TRUE(language != 0 || !row(r).empty()) << r;
        EXPECT_EQ(text(panel, 221)->getString(), row(12));
        EXPECT_EQ(text(panel, 232)->getString(), breakLongString(row(13), 2));
        EXPECT_EQ(text(panel, 862)->getString(), row(14));
        EXPECT_EQ(engine::Layout::child(panel, name(8))->isVisible(), language == 0);
        EXPECT_EQ(text(panel, 221)->isVisible(), language != 0);
        offer->removeFromParent();
    }
}

// Both offers: two presses of buy send one purchase of slot 12, the offer stays open, and only the
// offer of the first wheel plays the button's sound.
TEST_F(WheelPopupTest, TwoBuyPressesSendOnePurchaseAndLeaveTheOfferOpen) {
    // The table drives both offers through their base type. The casts back are valid because each
    // row's buy function gets the popup that the same row's open function made. The last field is
    // how many times the button's sound is expected.
    struct Case {
        const char* what;
        std::function<EventPopup*()> open;
        std::function<engine::Button*(EventPopup*)> buy;
        int sounds;
    } cases[] = {
        {"sale", [this]() -> EventPopup* { return Sale::open(scene_); },
         [](EventPopup* p) { return static_cast<Sale*>(p)->buyButton(); }, 0},
        {"offer", [this]() -> EventPopup* { return Offer::open(scene_); },
         [](EventPopup* p) { return static_cast<Offer*>(p)->buyButton(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventPopup* popup = c.open();
        ASSERT_NE(popup, nullptr);
        const int sent = messages(62);
        const int sounds = played("aad_far_if");
        advance(0.5);
        ASSERT_TRUE(press(c.buy(popup)));
        press(c.buy(popup));
        // The third press comes a full second later, so the guard against a second purchase has to
        // last and not just swallow a quick double tap.
        advance(1.0);
        press(c.buy(popup));
        EXPECT_EQ(messages(62), sent + 1);
        EXPECT_EQ(played("aad_far_if"), sounds + c.sounds);
        // Buying does not close the offer. It stays on the scene until the purchase is delivered
        // or the player closes it.
        EXPECT_FALSE(popup->isClosing());
        EXPECT_EQ(popup->getParent(), scene_);
        popup->removeFromParent();
    }
}

TEST_F(WheelPopupTest, EachCloseButtonClosesItsOfferOnceWithoutPostingToTheChain) {
    struct Case {
        const char* what;
        std::function<EventPopup*()> open;
        std::function<engine::Button*(EventPopup*)> close;
    } cases[] = {
        {"sale", [this]() -> EventPopup* { return Sale::open(scene_); },
         [](EventPopup* p) { return static_cast<Sale*>(p)->closeButton(); }},
        {"offer", [this]() -> EventPopup* { return Offer::open(scene_); },
         [](EventPopup* p) { return static_cast<Offer*>(p)->closeButton(); }},
        {"offer's second", [this]() -> EventPopup* { return Offer::open(scene_); },
         [](EventPopup* p) { return static_cast<Offer*>(p)->secondCloseButton(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventPopup* popup = c.open();
        ASSERT_NE(popup, nullptr);
        // Made anew in each turn, so its count starts at 0 and the counter of the former case is
        // already unregistered.
        Posts chain("check_show_layer");
        const int ghosts = played("aad_abs_ghost");
        advance(0.5);
        ASSERT_TRUE(press(c.close(popup)));
        press(c.close(popup));
        EXPECT_TRUE(popup->isClosing());
        EXPECT_EQ(popup->timeline()->getStartFrame(), 80);
        EXPECT_EQ(popup->timeline()->getEndFrame(), 100);
        EXPECT_EQ(played("aad_abs_ghost"), ghosts + 1);
        advance(0.3);
        // Counting by the base type covers all three rows of the table with one check.
        EXPECT_EQ(onScene<EventPopup>(), 1) << "still playing its close";
        advance(0.1);
        EXPECT_EQ(onScene<EventPopup>(), 0);
        EXPECT_EQ(chain.count, 0) << "the wheel behind it goes on with the chain";
    }
}

TEST_F(WheelPopupTest, ABuyPressedAsTheOfferClosesSendsNothing) {
    Offer* offer = Offer::open(scene_);
    ASSERT_NE(offer, nullptr);
    advance(0.5);
    ASSERT_TRUE(press(offer->closeButton()));
    // The result of this press is not asserted, since the button may refuse it or the offer may
    // ignore it. What matters is that no message goes out.
    press(offer->buyButton());
    EXPECT_EQ(messages(62), 0);
}

TEST_F(WheelPopupTest, TheSalesCloseFromOutsidePlaysItsEndOnce) {
    Sale* sale = Sale::open(scene_);
    ASSERT_NE(sale, nullptr);
    Posts chain("check_show_layer");
    advance(0.5);
    // The buy press comes first to show that a purchase under way does not keep close() from
    // working.
    ASSERT_TRUE(press(sale->buyButton()));
    sale->close();
    // close() can be called again while it runs, and the close button pressed later goes the same
    // way: one sound and one run of frames 80 to 100 in all.
    sale->close();
    EXPECT_EQ(played("aad_abs_ghost"), 1);
    EXPECT_EQ(sale->timeline()->getStartFrame(), 80);
    EXPECT_EQ(sale->timeline()->getEndFrame(), 100);
    press(sale->closeButton());
    EXPECT_EQ(played("aad_abs_ghost"), 1);
    advance(0.3);
    EXPECT_EQ(onScene<Sale>(), 1);
    advance(0.1);
    EXPECT_EQ(onScene<Sale>(), 0);
    EXPECT_EQ(chain.count, 0);
}

TEST_F(WheelPopupTest, TheSpinBoughtFromTheOfferIsDeliveredOnceAndTakesTheOfferAway) {
    Offer* offer = Offer::open(scene_);
    ASSERT_NE(offer, nullptr);
    advance(0.5);
    ASSERT_TRUE(press(offer->buyButton()));
    press(offer->buyButton());
    ASSERT_EQ(messages(62), 1);
    // The payment is recorded for the slot first and delivered by the next pass, after which
    // nothing may be left pending. Two presses and one payment make one waiting spin and one
    // bought time.
    pay(TreasureWheelLayer::kStoreSlot);
    pass();
    EXPECT_EQ(pending(TreasureWheelLayer::kStoreSlot), 0);
    EXPECT_EQ(TreasureWheelLayer::waitingSpins(), 1);
    EXPECT_EQ(TreasureWheelLayer::boughtTimes(), 1);
    EXPECT_EQ(scene_->getChildByName(name(Offer::kNameId)), nullptr) << "at once, without its close";
}

TEST_F(WheelPopupTest, AnOfferWhoseLayoutLacksItsBuyButtonIsNotMadeAndPlaysNothing) {
    engine::Layout::setStrict(false);
    // The layout keeps the backdrop, two nested nodes and a timeline of 100 frames, but has no
    // button anywhere. The offer therefore fails for want of its buy button.
    writeAsset(name(Offer::kLayoutId),
               "{\"version\": 1, \"root\": {\"type\": \"Node\", \"children\": [{\"type\": \"Panel\", \"name\": \"" +
                   name(1) + "\"}, {\"type\": \"Node\", \"name\": \"" + name(3) +
                   "\", \"children\": [{\"type\": \"Node\", \"name\": \"" + name(4) +
                   "\"}]}]}, \"timeline\": {\"frames\": 100, \"tracks\": []}}");
    // A failed open returns null, leaves nothing on the scene under the offer's name and plays no
    // cue, so a caller is not left with a half-built popup.
    EXPECT_EQ(Offer::open(scene_), nullptr);
    EXPECT_EQ(scene_->getChildByName(name(Offer::kNameId)), nullptr);
    EXPECT_EQ(played("aad_des_static"), 0);
    EXPECT_TRUE(engine::Log::contains("treasure wheel offer", engine::LogLevel::Error));
}

}  // namespace
