#pragma once
// The calls into the phone's side: platform values, messages, analytics events. Each call looks the
// bridge method up afresh; a missing bridge reads -1 and drops what is sent.
#include <string>

// Message ids sent to the phone's side.
enum PlatformMessage {
    kMessageInterstitial = 3,
    kMessageRewardedVideo = 8,
    kMessageRateGame = 30,
    kMessageLevelStartAd = 201,
    kMessagePurchaseBase = 50,  // plus the store slot
};

// Platform value ids.
constexpr int kPlatformScreenType = 1;
constexpr int kPlatformLanguage = 3;

int getPlatformValue(int id);
// Message 3 is sent only above level 19 and unless "no_ad" is 100; every other id is sent as it is.
void sendMessageToJava(int id);
void logAnalyticsEvent(const std::string& name, const std::string& params);
// An advertisement may be shown once the player is above level 19.
bool mayShowInterstitial();
// Tells the phone's store that the purchase of token is counted, so it stops reporting it. False when
// the bridge has no such method (the purchase is then reported again at the next start).
bool acknowledgePurchase(const std::string& token);
