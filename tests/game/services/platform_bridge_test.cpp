/*
 * Checks what the recording device receives when the game sends messages, reads platform values
 * and logs events. One test runs stored levels and no-ad marks against three kinds of message; the
 * other marks the bridge as missing halfway through and expects nothing new to be recorded.
 */
#include <vector>

#include "game/services/platform_bridge.h"
#include "game/services/stored_settings.h"
#include "platform/device.h"
#include "tests/support/fixture.h"

using tilecore::testing::EngineTest;

namespace {

using PlatformBridgeTest = EngineTest;

TEST_F(PlatformBridgeTest, TheInterstitialIsGatedByLevelAndTheNoAdMark) {
    struct Case {
        int level;
        int noAd;
        int message;
        bool sent;
    };
    // The edges are level 19 against 20 and a no_ad of 99 against 100; the other two messages go
    // out even at level 1.
    const Case cases[] = {
        {19, 0, kMessageInterstitial, false}, {20, 0, kMessageInterstitial, true},
        {20, 100, kMessageInterstitial, false}, {20, 99, kMessageInterstitial, true},
        {1, 100, kMessageRewardedVideo, true},  {1, 0, kMessageLevelStartAd, true},
    };
    for (const Case& c : cases) {
        platform::Device::instance().clearRecords();
        writeStoredInt("game_stage", c.level);
        writeStoredInt("no_ad", c.noAd);
        sendMessageToJava(c.message);
        EXPECT_EQ(platform::Device::instance().messages(), c.sent ? std::vector<int>{c.message} : std::vector<int>{})
            << "level " << c.level << ", no_ad " << c.noAd << ", message " << c.message;
        // Depends on the level alone: true for {20, 100}, although that message is held back.
        EXPECT_EQ(mayShowInterstitial(), c.level > 19);
    }
}

TEST_F(PlatformBridgeTest, ValuesAndEventsReachTheDeviceAndAMissingBridgeReadsMinusOne) {
    auto& device = platform::Device::instance();
    device.setValue(kPlatformScreenType, 1);
    EXPECT_EQ(getPlatformValue(kPlatformScreenType), 1);
    logAnalyticsEvent("a_game_start", "lang@3#screen1");
    ASSERT_EQ(device.events().size(), 1u);
    EXPECT_EQ(device.events()[0].name, "a_game_start");
    EXPECT_EQ(device.events()[0].params, "lang@3#screen1");

    device.setBridgeMissing(true);
    EXPECT_EQ(getPlatformValue(kPlatformScreenType), -1);
    sendMessageToJava(kMessageRewardedVideo);
    logAnalyticsEvent("a_game_start", "");
    EXPECT_TRUE(device.messages().empty());
    // Still the one event logged before the bridge went missing.
    EXPECT_EQ(device.events().size(), 1u);
}

}  // namespace
