#include <stdexcept>
#include <string>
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
            [note](int slot, const std::string&) { note("bought " + std::to_string(slot)); },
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
    // The first callback resets the device; the requests queued behind it must never run.
    std::vector<int> slots;
    NativeCallbacks cb;
    cb.itemBought = [&](int slot, const std::string&) {
        slots.push_back(slot);
        if (slot == 1) Device::instance().reset();
    };
    device().setAutomatic(true);
    device().setValue(3, 5);
    device().setBridgeMissing(true);
    device().logText("kept until reset");
    device().setCallbacks(cb);
    for (int slot = 1; slot <= 5; ++slot) device().completePurchase(slot);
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

}  // namespace
