#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <thread>
#include <vector>

#include "platform/bridge.h"
#include "platform/device.h"
#include "tests/support/fixture.h"

using namespace platform;
using tilecore::testing::EngineTest;

namespace {

class DeviceTest : public EngineTest {
protected:
    Device& device() { return Device::instance(); }

    static int getValue(int id) {
        StaticMethod m = findStaticMethod(kBridgeClass, kGetValueMethod, kGetValueDescriptor);
        return m ? m.callInt(id) : -1;
    }
    static void sendMessage(int id) {
        StaticMethod m = findStaticMethod(kBridgeClass, kSendMessageMethod, kSendMessageDescriptor);
        if (m) m.callVoid(id);
    }
};

// What the callbacks saw; written on the worker, read by the test after waitIdle.
struct Calls {
    std::vector<std::string> seen;
    std::vector<std::thread::id> threads;
    NativeCallbacks callbacks() {
        auto note = [this](std::string s) {
            seen.push_back(std::move(s));
            threads.push_back(std::this_thread::get_id());
        };
        return {
            [note] { note("watched"); },
            [note](int status) { note("status " + std::to_string(status)); },
            [note](int slot, const std::string& token) {
                note("bought " + std::to_string(slot) + (token.rfind("order-", 0) == 0 ? "" : " " + token));
            },
            [note] { note("offerwall"); },
            [note] { note("big ad"); },
        };
    }
};

TEST_F(DeviceTest, ValuesReadThroughTheBridgeDefaultToZeroUntilSet) {
    for (int id : {1, 3, 0, 2, -7, 1000}) EXPECT_EQ(getValue(id), 0) << "id " << id;
    device().setValue(1, 1);
    device().setValue(3, 12);
    device().setValue(-7, 4);
    EXPECT_EQ(getValue(1), 1);
    EXPECT_EQ(getValue(3), 12);
    EXPECT_EQ(getValue(-7), 4);
    EXPECT_EQ(getValue(2), 0);
}

TEST_F(DeviceTest, LookupNeedsTheClassTheNameAndTheDescriptor) {
    struct Case {
        std::string_view cls, method, descriptor;
        bool found;
    };
    const Case cases[] = {
        {kBridgeClass, kGetValueMethod, kGetValueDescriptor, true},
        {kBridgeClass, kSendMessageMethod, kSendMessageDescriptor, true},
        {kBridgeClass, kEventMethod, kEventDescriptor, true},
        {kBridgeClass, kLogTextMethod, kLogTextDescriptor, true},
        {kBridgeClass, kAcknowledgePurchaseMethod, kAcknowledgePurchaseDescriptor, true},
        {kBridgeClass, kAcknowledgePurchaseMethod, kGetValueDescriptor, false},
        {"cjni", kGetValueMethod, kGetValueDescriptor, false},
        {"Game", kGetValueMethod, kGetValueDescriptor, false},
        {kBridgeClass, kGetValueMethod, kSendMessageDescriptor, false},
        {kBridgeClass, kEventMethod, kLogTextDescriptor, false},
        {kBridgeClass, "onEvent", kEventDescriptor, false},
        {kBridgeClass, "", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findStaticMethod(c.cls, c.method, c.descriptor).valid(), c.found)
            << c.cls << "." << c.method << c.descriptor;
}

TEST_F(DeviceTest, MissingBridgeClassFailsEveryLookupAndRecordsNothing) {
    device().setValue(1, 1);
    device().setBridgeMissing(true);
    EXPECT_EQ(getValue(1), -1);
    for (auto [name, descriptor] : {std::pair{kGetValueMethod, kGetValueDescriptor},
                                    {kSendMessageMethod, kSendMessageDescriptor},
                                    {kEventMethod, kEventDescriptor},
                                    {kLogTextMethod, kLogTextDescriptor}})
        EXPECT_FALSE(findStaticMethod(kBridgeClass, name, descriptor).valid()) << name;
    // An invalid handle is safe to call.
    StaticMethod none;
    EXPECT_EQ(none.callInt(1), -1);
    none.callVoid(8);
    none.callVoid(std::string("text"));
    none.callVoid("name", "params");
    sendMessage(8);
    EXPECT_TRUE(device().messages().empty());
    EXPECT_TRUE(device().events().empty());
    EXPECT_TRUE(device().texts().empty());
    EXPECT_FALSE(engine::Log::contains("bridge", engine::LogLevel::Warning));

    device().setBridgeMissing(false);
    EXPECT_EQ(getValue(1), 1);
}

TEST_F(DeviceTest, RecordsMessagesEventsAndTextsInOrder) {
    auto event = findStaticMethod(kBridgeClass, kEventMethod, kEventDescriptor);
    auto text = findStaticMethod(kBridgeClass, kLogTextMethod, kLogTextDescriptor);
    sendMessage(3);
    event.callVoid("a_game_start", "lang@2#screen1");
    sendMessage(8);
    text.callVoid(std::string("first"));
    event.callVoid("a_win_score", "");
    sendMessage(51);
    sendMessage(8);
    text.callVoid(std::string(""));

    EXPECT_EQ(device().messages(), (std::vector<int>{3, 8, 51, 8}));
    EXPECT_EQ(device().events(),
              (std::vector<AnalyticsEvent>{{"a_game_start", "lang@2#screen1"}, {"a_win_score", ""}}));
    EXPECT_EQ(device().texts(), (std::vector<std::string>{"first", ""}));

    device().clearRecords();
    EXPECT_TRUE(device().messages().empty());
    EXPECT_TRUE(device().events().empty());
    EXPECT_TRUE(device().texts().empty());
}

TEST_F(DeviceTest, CallThatDoesNotMatchTheDescriptorIsLoggedAndDropped) {
    auto send = findStaticMethod(kBridgeClass, kSendMessageMethod, kSendMessageDescriptor);
    auto get = findStaticMethod(kBridgeClass, kGetValueMethod, kGetValueDescriptor);
    device().setValue(1, 1);
    EXPECT_EQ(send.callInt(1), -1);
    get.callVoid(8);
    get.callVoid("name", "params");
    send.callVoid(std::string("text"));
    EXPECT_TRUE(device().messages().empty());
    EXPECT_TRUE(device().events().empty());
    EXPECT_TRUE(device().texts().empty());
    EXPECT_TRUE(engine::Log::contains("does not match", engine::LogLevel::Error));
}

TEST_F(DeviceTest, CallbacksRunOnTheDeviceThreadInRequestOrder) {
    Calls calls;
    device().setCallbacks(calls.callbacks());
    device().completePurchase(4);
    device().reportVideoStatus(2);
    device().reportOwnBigAd();
    device().reportVideoWatched();
    device().completePurchase(4);
    device().reportOfferwallStatus();
    device().completePurchase(0);   // passed on as given: the game checks the range
    device().reportVideoStatus(1);
    device().waitIdle();

    EXPECT_EQ(calls.seen, (std::vector<std::string>{"bought 4", "status 2", "big ad", "watched", "bought 4",
                                                    "offerwall", "bought 0", "status 1"}));
    ASSERT_FALSE(calls.threads.empty());
    for (auto id : calls.threads) {
        EXPECT_NE(id, std::this_thread::get_id());
        EXPECT_EQ(id, calls.threads.front());  // one worker
    }
}

TEST_F(DeviceTest, UnsetCallbacksAreIgnored) {
    std::vector<int> slots;
    NativeCallbacks only;
    only.itemBought = [&](int slot, const std::string&) { slots.push_back(slot); };
    device().setCallbacks(only);
    device().reportVideoWatched();
    device().reportVideoStatus(1);
    device().completePurchase(7);
    device().reportOfferwallStatus();
    device().reportOwnBigAd();
    device().completePurchase(9);
    device().waitIdle();
    EXPECT_EQ(slots, (std::vector<int>{7, 9}));

    // Nothing registered at all.
    device().setCallbacks({});
    device().completePurchase(1);
    device().waitIdle();
    EXPECT_EQ(slots, (std::vector<int>{7, 9}));
}

TEST_F(DeviceTest, AutomaticModeAnswersVideoAndPurchaseMessages) {
    Calls calls;
    device().setCallbacks(calls.callbacks());
    EXPECT_FALSE(device().automatic());
    sendMessage(8);
    sendMessage(51);
    device().waitIdle();
    EXPECT_TRUE(calls.seen.empty());

    device().setAutomatic(true);
    for (int id : {3, 8, 30, 50, 51, 74, 96, 97, 201, 8}) sendMessage(id);
    device().waitIdle();
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"status 1", "watched", "bought 1", "bought 24", "bought 46",
                                                    "watched"}));
    EXPECT_EQ(device().messages().size(), 12u);  // every message is still recorded
}

// Videos are ready as soon as the device answers by itself: once per switch from off to on.
TEST_F(DeviceTest, SwitchingTheAutomaticModeOnReportsVideosReady) {
    Calls calls;
    device().setCallbacks(calls.callbacks());
    device().setAutomatic(false);
    device().setAutomatic(true);
    device().setAutomatic(true);
    device().waitIdle();
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"status 1"})) << "already on: no second report";

    device().setAutomatic(false);
    device().waitIdle();
    EXPECT_EQ(calls.seen.size(), 1u) << "switching off reports nothing";
    device().setAutomatic(true);
    device().waitIdle();
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"status 1", "status 1"}));
}

TEST_F(DeviceTest, ResetDropsWhatIsQueuedAndStartsAfresh) {
    // The first callback resets the device; the requests queued behind it must never run. It waits
    // until all five are queued, so that none comes in after the reset.
    std::vector<int> slots;
    std::promise<void> queued;
    std::shared_future<void> allQueued = queued.get_future().share();
    NativeCallbacks cb;
    cb.itemBought = [&](int slot, const std::string&) {
        slots.push_back(slot);
        if (slot != 1) return;
        allQueued.wait();
        Device::instance().reset();
    };
    device().setAutomatic(true);
    device().setValue(3, 5);
    device().setBridgeMissing(true);
    device().logText("kept until reset");
    device().setCallbacks(cb);
    for (int slot = 1; slot <= 5; ++slot) device().completePurchase(slot);
    queued.set_value();
    device().waitIdle();
    EXPECT_EQ(slots, (std::vector<int>{1}));
    EXPECT_FALSE(device().automatic());
    EXPECT_FALSE(device().bridgeMissing());
    EXPECT_EQ(device().getValue(3), 0);
    EXPECT_TRUE(device().texts().empty());

    // Callbacks were cleared too; a new registration gets a fresh worker, and the purchase paid while
    // nobody listened comes first.
    EXPECT_TRUE(device().heldPurchases().empty()) << "what was held went with the reset";
    device().completePurchase(6);
    device().waitIdle();
    EXPECT_EQ(slots, (std::vector<int>{1}));
    Calls calls;
    device().setCallbacks(calls.callbacks());
    device().completePurchase(7);
    device().waitIdle();
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"bought 6", "bought 7"}));
}

TEST_F(DeviceTest, ThrowingCallbackIsReportedOnTheGameThreadAndLaterOnesStillRun) {
    std::vector<int> slots;
    NativeCallbacks cb;
    cb.itemBought = [&](int slot, const std::string&) {
        if (slot == 2) throw std::runtime_error("bad slot");
        slots.push_back(slot);
    };
    device().setCallbacks(cb);
    for (int slot = 1; slot <= 3; ++slot) device().completePurchase(slot);
    device().waitIdle();
    EXPECT_EQ(slots, (std::vector<int>{1, 3}));
    EXPECT_FALSE(engine::Log::contains("bad slot"));
    frame();
    EXPECT_TRUE(engine::Log::contains("native callback failed: bad slot", engine::LogLevel::Error));
}

// What the game's itemBought saw, as slot and token.
struct Purchases {
    std::vector<HeldPurchase> seen;
    NativeCallbacks callbacks() {
        NativeCallbacks cb;
        cb.itemBought = [this](int slot, const std::string& token) { seen.push_back({slot, token}); };
        return cb;
    }
};

TEST_F(DeviceTest, APaidPurchaseIsHeldUntilAcknowledgedAndReportedAgainAtTheNextRegistration) {
    Purchases first;
    device().setCallbacks(first.callbacks());
    device().completePurchase(4);
    device().completePurchase(7);
    device().completePurchase(4);
    device().waitIdle();
    const std::vector<HeldPurchase> paid{{4, "order-1"}, {7, "order-2"}, {4, "order-3"}};
    EXPECT_EQ(first.seen, paid) << "each payment has a token of its own";
    EXPECT_EQ(device().heldPurchases(), paid);

    // Through the bridge, as the game acknowledges.
    StaticMethod ack = findStaticMethod(kBridgeClass, kAcknowledgePurchaseMethod, kAcknowledgePurchaseDescriptor);
    ASSERT_TRUE(ack.valid());
    ack.callVoid(std::string("order-2"));
    ack.callVoid(std::string("order-2"));  // twice: nothing more
    ack.callVoid(std::string("order-99"));
    EXPECT_EQ(device().heldPurchases(), (std::vector<HeldPurchase>{{4, "order-1"}, {4, "order-3"}}));
    EXPECT_EQ(device().acknowledgements(), (std::vector<std::string>{"order-2", "order-2", "order-99"}));
    EXPECT_TRUE(device().texts().empty()) << "an acknowledgement is not a log text";

    // The next start registers again and hears the rest again, once each.
    Purchases next;
    device().setCallbacks(next.callbacks());
    device().waitIdle();
    EXPECT_EQ(next.seen, (std::vector<HeldPurchase>{{4, "order-1"}, {4, "order-3"}}));
    device().acknowledgePurchase("order-1");
    device().acknowledgePurchase("order-3");
    Purchases after;
    device().setCallbacks(after.callbacks());
    device().waitIdle();
    EXPECT_TRUE(after.seen.empty());
}

class PurchaseFileTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        folder_ = std::filesystem::temp_directory_path() / ("tilecore-device-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        DeviceTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::string path() const { return (folder_ / "purchases.txt").string(); }
    std::string read() const {
        std::ifstream in(path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const std::string& bytes) const { std::ofstream(path(), std::ios::binary) << bytes; }
    // The process ends (the device forgets all it held in memory) and starts again on the same file.
    void restart() {
        device().reset();
        device().setPurchaseFile(path());
    }

    std::filesystem::path folder_;
};

TEST_F(PurchaseFileTest, HeldPurchasesOutliveARestartAndTokensStayUnique) {
    device().setPurchaseFile(path());
    device().completePurchase(5);
    device().completePurchase(6);
    device().completePurchase(7);
    device().waitIdle();
    const std::vector<HeldPurchase> paid = device().heldPurchases();
    ASSERT_EQ(paid.size(), 3u);
    device().acknowledgePurchase(paid[1].token);
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp")) << "written through a temporary file, renamed";

    restart();
    EXPECT_EQ(device().heldPurchases(), (std::vector<HeldPurchase>{paid[0], paid[2]}));
    Purchases game;
    device().setCallbacks(game.callbacks());
    device().completePurchase(5);
    device().waitIdle();
    ASSERT_EQ(game.seen.size(), 3u);
    EXPECT_EQ(game.seen[0], paid[0]);
    EXPECT_EQ(game.seen[1], paid[2]);
    for (const HeldPurchase& p : paid) EXPECT_NE(game.seen[2].token, p.token) << "a token is never given twice";

    // Without a file, what is held goes with the process.
    device().reset();
    device().completePurchase(3);
    device().reset();
    EXPECT_TRUE(device().heldPurchases().empty());
}

TEST_F(PurchaseFileTest, ADamagedFileIsLoggedAndReadAsFarAsItParses) {
    const std::string good = Device::formatPurchaseFile({{4, "order-8"}, {9, "odd token\n"}}, 8);
    struct Case {
        std::string name, bytes;
        std::vector<HeldPurchase> held;
    };
    const Case cases[] = {
        {"whole", good, {{4, "order-8"}, {9, "odd token\n"}}},
        {"cut in a line", good.substr(0, good.size() - 4), {{4, "order-8"}}},
        {"bad lines", good + "held x 41\nheld 3 4\nheld 3\nlast -1\n\x01\xff\n", {{4, "order-8"}, {9, "odd token\n"}}},
        {"no header", "held 2 6f726465722d32\n", {{2, "order-2"}}},
        {"empty", "", {}},
        {"noise", std::string("\0\0\xff garbage", 11), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.bytes);
        restart();
        EXPECT_EQ(device().heldPurchases(), c.held);
        frame();
        EXPECT_EQ(engine::Log::contains("device: purchase file", engine::LogLevel::Warning), c.name != "whole");
        engine::Log::clearHistory();
        // Rewritten whole and clean.
        EXPECT_EQ(Device::parsePurchaseFile(read()).problems, std::vector<std::string>{});
        // A later token is never one the file held.
        device().completePurchase(1);
        const std::string token = device().heldPurchases().back().token;
        for (const HeldPurchase& p : c.held) EXPECT_NE(token, p.token);
    }
}

}  // namespace
