/*
 * Wraps static methods of one platform class in plain functions, each finding its method and
 * testing the handle before calling it. Only interstitial requests are filtered here, by the
 * stored level and the stored no_ad value.
 */
#include "game/services/platform_bridge.h"

#include "engine/log.h"
#include "game/services/current_level.h"
#include "game/services/stored_settings.h"
#include "platform/bridge.h"

namespace {
constexpr int kLastLevelWithoutAds = 19;
constexpr int kNoAdsMark = 100;
}  // namespace

int getPlatformValue(int id) {
    platform::StaticMethod m =
        platform::findStaticMethod(platform::kBridgeClass, platform::kGetValueMethod, platform::kGetValueDescriptor);
    return m ? m.callInt(id) : -1;
}

void sendMessageToJava(int id) {
    // At level 19 the request is dropped; at level 20 it goes on unless no_ad reads 100, and an
    // unset no_ad counts as 0.
    if (id == kMessageInterstitial &&
        (storedCurrentLevel() <= kLastLevelWithoutAds || readStoredInt("no_ad", 0) == kNoAdsMark))
        return;
    platform::StaticMethod m = platform::findStaticMethod(platform::kBridgeClass, platform::kSendMessageMethod,
                                                          platform::kSendMessageDescriptor);
    if (!m) return;
    TC_INFO("platform: message %d", id);
    m.callVoid(id);
}

void logAnalyticsEvent(const std::string& name, const std::string& params) {
    platform::StaticMethod m =
        platform::findStaticMethod(platform::kBridgeClass, platform::kEventMethod, platform::kEventDescriptor);
    if (!m) return;
    TC_INFO("analytics: %s %s", engine::printable(name).c_str(), engine::printable(params).c_str());
    m.callVoid(name, params);
}

bool mayShowInterstitial() { return storedCurrentLevel() > kLastLevelWithoutAds; }

// True means that the method was found and called; the call returns nothing, so the phone's own
// outcome is not known here. The purchase polling forgets the counted token on true.
bool acknowledgePurchase(const std::string& token) {
    platform::StaticMethod m = platform::findStaticMethod(platform::kBridgeClass, platform::kAcknowledgePurchaseMethod,
                                                          platform::kAcknowledgePurchaseDescriptor);
    if (!m) return false;
    TC_INFO("purchase: acknowledged %s", engine::printable(token, 40).c_str());
    m.callVoid(token);
    return true;
}
