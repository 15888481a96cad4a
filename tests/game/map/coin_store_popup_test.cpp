// The coin store: its packs, its buttons, how it opens on the scene base, and a pack bought while it
// is open.
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/layout.h"
#include "engine/notification_center.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/inventory/coin_wallet.h"
#include "game/map/coin_store_popup.h"
#include "game/services/coin_store.h"
#include "game/services/native_callbacks.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"
#include "platform/device.h"
#include "tests/game/map/purchase_test_support.h"

using tilecore::testing::PurchaseTest;

namespace {

std::string name(int id) { return getNameTableString(id); }

class CoinStorePopupTest : public PurchaseTest {
protected:
    // Asks for the store by notification instead of creating it, so the scene's own handling is
    // tested too. The tests call runScene() first so that a scene is there to answer; the result
    // is null when no store hangs on it afterwards.
    CoinStorePopup* open() {
        scene();
        engine::NotificationCenter::instance().post(PurchaseAwareScene::kShowCoinStore);
        return storeOn(engine::Director::instance().getRunningScene());
    }
    static CoinStorePopup* storeOn(engine::Node* scene) {
        return scene ? scene->getChildByName<CoinStorePopup>(name(CoinStorePopup::kNodeNameId)) : nullptr;
    }
    // The panel that holds the popup's children.
    static engine::Node* panelOf(CoinStorePopup* popup) {
        engine::Node* root = popup->getChildren().at(0);
        return engine::Layout::childByPath(root, name(3) + "/" + name(4) + "/" + name(2385));
    }
    // Packs count from 1, and the number is appended to one shared base name, so pack 3 is that
    // name followed by 3.
    static engine::Node* pack(CoinStorePopup* popup, int n) {
        std::string packName = name(792);
        packName += std::to_string(n);
        return engine::Layout::child(panelOf(popup), packName);
    }
    static engine::Text* label(engine::Node* parent, int nameId) {
        return engine::Layout::child<engine::Text>(parent, name(nameId));
    }
    // The button has the same name in each pack, so the search has to start at the pack and not at
    // the panel.
    static engine::Node* buyButton(CoinStorePopup* popup, int n) { return engine::Layout::child(pack(popup, n), name(276)); }
    static engine::Node* closeButton(CoinStorePopup* popup) {
        return engine::Layout::childByPath(panelOf(popup), name(2392) + "/" + name(5));
    }
    static engine::Timeline* timelineOf(CoinStorePopup* popup) {
        engine::Node* root = popup->getChildren().at(0);
        return dynamic_cast<engine::Timeline*>(root->getActionByTag(engine::Action::kInvalidTag));
    }
    // Taps a place on the screen rather than calling the button, so a node lying above it can take
    // the tap and a locked or closing store can refuse it.
    static bool tapOn(engine::Node* node) { return engine::Director::instance().tap(node->worldPosition()); }
    static std::vector<int> purchases() {
        std::vector<int> sent;
        // Keeps the ids 51 to 96 and drops the device's other messages. Pack n sends 50 + n, so a
        // press on pack 3 shows up as 53.
        for (int id : platform::Device::instance().messages())
            if (id > 50 && id <= 96) sent.push_back(id);
        return sent;
    }
    static int countPlayed(const std::string& cue) {
        int n = 0;
        for (const auto& s : engine::AudioEngine::played()) n += s.file == "light/" + cue + ".ogg";
        return n;
    }
};

TEST_F(CoinStorePopupTest, ShowsTheSixPacksTheirPricesAndTheBalance) {
    runScene();
    // Adding the difference brings the balance to exactly 1,234,567 whatever it was: from 500
    // coins it adds 1,234,067. This comes before open() so that the label is checked against a
    // known number.
    CoinWallet::add(1234567 - CoinWallet::balance());
    CoinStorePopup* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 1);
    EXPECT_EQ(countPlayed("aad_int_variable"), 1);
    engine::Node* panel = panelOf(popup);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(label(panel, 8)->getString(), getStringById(14));
    EXPECT_EQ(label(panel, 95)->getString(), "1,234,567");
    const std::vector<std::string> prices = {"$1.99", "$5.99", "$9.99", "$19.99", "$49.99", "$99.99"};
    const std::vector<std::string> coins = {"15,000", "50,000", "100,000", "220,000", "600,000", "1,500,000"};
    for (int n = 1; n <= 6; ++n) {
        engine::Node* node = pack(popup, n);
        ASSERT_NE(node, nullptr) << n;
        EXPECT_EQ(label(node, 11)->getString(), prices[static_cast<std::size_t>(n - 1)]);
        EXPECT_EQ(label(node, 30)->getString(), coins[static_cast<std::size_t>(n - 1)]);
        // The tag equals the pack's number, 1 to 6, and the close button has 0, so these seven
        // buttons can be told apart by tag alone.
        EXPECT_EQ(buyButton(popup, n)->getTag(), n);
    }
    EXPECT_EQ(closeButton(popup)->getTag(), 0);
    engine::Timeline* timeline = timelineOf(popup);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getStartFrame(), 0);
    EXPECT_EQ(timeline->getEndFrame(), 35);
    // 0 and 7 are the nearest numbers outside the six packs: they give no coins and an empty price
    // instead of failing.
    EXPECT_EQ(CoinStorePopup::packCoins(0), 0);
    EXPECT_EQ(CoinStorePopup::priceText(7), "");
}

TEST_F(CoinStorePopupTest, OneStoreOpensHoweverOftenItIsAskedFor) {
    PurchaseAwareScene* scene = runScene();
    for (int i = 0; i < 3; ++i) engine::NotificationCenter::instance().post(PurchaseAwareScene::kShowCoinStore);
    int stores = 0;
    // Counts by type and not by name, so a second store added under another name would be found
    // too.
    for (engine::Node* child : scene->getChildren()) stores += dynamic_cast<CoinStorePopup*>(child) != nullptr;
    EXPECT_EQ(stores, 1);
}

// Each pack's press sends its purchase and leaves the store open; a second press sends a second one.
TEST_F(CoinStorePopupTest, APackPressSendsItsPurchaseAndTheStoreStaysOpen) {
    runScene();
    CoinStorePopup* popup = open();
    ASSERT_NE(popup, nullptr);
    // The opening's 35 frames take about 0.58 s at 60 frames a second, so 0.6 s lets it finish
    // before the first tap.
    advance(0.6);
    for (int n : {1, 2, 3, 4, 5, 6, 3}) {
        engine::Node* button = buyButton(popup, n);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(tapOn(button));
        EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    }
    // The second press of pack 3 waits for the first one's delivery: a double press pays once.
    EXPECT_EQ(purchases(), (std::vector<int>{51, 52, 53, 54, 55, 56}));
    // Seven taps give six cues: the refused press of pack 3 is silent as well as unsent.
    EXPECT_EQ(countPlayed("aad_far_if"), 6);
    EXPECT_TRUE(popup->isPackLocked(3));
    EXPECT_FALSE(popup->isClosing());
    // Pack 3 is paid and delivered: it can be bought again; the others still wait for theirs.
    CoinStore::setItemBought(3, true);
    // The delivery happens in a later pass of the scene, so time has to run before the lock opens.
    // The lock belongs to one pack: delivering pack 3 leaves pack 2 locked.
    advance(1.0);
    EXPECT_FALSE(popup->isPackLocked(3));
    EXPECT_TRUE(popup->isPackLocked(2));
    // The delivery's message lies over the store until it is closed.
    for (MessagePopupLayer* message : messagePopups(scene())) message->removeFromParent();
    EXPECT_TRUE(tapOn(buyButton(popup, 3)));
    // Pack 2 still waits for its delivery, so this tap adds nothing: the list gains a second 53
    // but no second 52.
    tapOn(buyButton(popup, 2));
    EXPECT_EQ(purchases(), (std::vector<int>{51, 52, 53, 54, 55, 56, 53}));
    advance(2.0);
    EXPECT_EQ(storeOn(scene()), popup);
}

TEST_F(CoinStorePopupTest, CloseRemovesItAThirdOfASecondLaterAndTakesNoFurtherPress) {
    runScene();
    CoinStorePopup* popup = open();
    ASSERT_NE(popup, nullptr);
    advance(0.6);
    // Keeps the popup alive after the scene lets go of it; without this the last checks on its
    // parent would read a destroyed object.
    engine::Ref<CoinStorePopup> keep(popup);
    ASSERT_TRUE(tapOn(closeButton(popup)));
    EXPECT_TRUE(popup->isClosing());
    EXPECT_EQ(countPlayed("aad_abs_ghost"), 1);
    EXPECT_EQ(timelineOf(popup)->getStartFrame(), 80);
    EXPECT_EQ(timelineOf(popup)->getEndFrame(), 100);
    advance(0.1);
    tapOn(buyButton(popup, 2));
    tapOn(closeButton(popup));
    EXPECT_TRUE(purchases().empty()) << "a closing store sells nothing";
    EXPECT_EQ(countPlayed("aad_abs_ghost"), 1);
    // The closing part, frames 80 to 100, lasts a third of a second. With 0.3 s gone it is at
    // about frame 98 and still on the scene; the next 0.1 s takes it past the end.
    advance(0.2);
    EXPECT_EQ(popup->getParent(), scene()) << "still closing";
    advance(0.1);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(storeOn(scene()), nullptr);
}

// The whole way of a purchase: the press, the phone's side completing it on its own thread, the
// hand-off to the game thread, and the next pass.
TEST_F(CoinStorePopupTest, BuyingPackThreeWhileTheStoreIsOpen) {
    registerNativeCallbacks();
    platform::Device::instance().setAutomatic(true);
    PurchaseAwareScene* scene = runScene();
    CoinStorePopup* popup = open();
    ASSERT_NE(popup, nullptr);
    advance(0.6);
    const int before = CoinWallet::balance();
    ASSERT_TRUE(tapOn(buyButton(popup, 3)));
    // Waits for the phone's thread to finish, so the 0 below is no accident of timing: the payment
    // is complete there but no frame has run to bring it over.
    platform::Device::instance().waitIdle();
    EXPECT_EQ(pending(3), 0) << "the payment waits for the game thread";
    frame();
    EXPECT_EQ(pending(3), 1);
    advance(1.0);
    EXPECT_EQ(pending(3), 0);
    EXPECT_EQ(CoinWallet::balance(), before + 100000);
    // The label must follow the wallet while the store is open, not only when it opens.
    EXPECT_EQ(label(panelOf(popup), 95)->getString(), TextFormatter::formatNumber(before + 100000));
    std::vector<MessagePopupLayer*> popups = messagePopups(scene);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->bodyLabel()->getString(), "100000");
    EXPECT_GT(popups[0]->getLocalZOrder(), popup->getLocalZOrder()) << "shown above the store";
    EXPECT_EQ(storeOn(scene), popup) << "the store stays open";
}

TEST_F(CoinStorePopupTest, ALayoutWithoutItsChildrenMakesNoStore) {
    engine::Layout::setStrict(false);
    // The text is a valid layout with a background and a timeline, so it is the search for the
    // missing children that has to fail.
    std::string bare = R"({"version": 1, "root": {"type": "Node", "name": "bare", "children": [)";
    bare += R"({"type": "Panel", "name": "dimBackground"}]}, "timeline": {"frames": 100}})";
    writeAsset(name(CoinStorePopup::kLayoutId), bare);
    EXPECT_EQ(CoinStorePopup::create(), nullptr);
    EXPECT_TRUE(engine::Log::contains("coin store: \"layouts/coin_store_popup.json\" lacks a child it needs",
                                      engine::LogLevel::Error));
    // The opening cue may sound only after the children are found, or a store that never appears
    // would be heard.
    EXPECT_EQ(countPlayed("aad_int_variable"), 0) << "nothing was shown";
    engine::Layout::setStrict(true);
}

}  // namespace
