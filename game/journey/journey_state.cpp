#include "game/journey/journey_state.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/notification_center.h"
#include "engine/settings_store.h"
#include "game/services/game_clock.h"
#include "game/services/utility_helpers.h"

namespace {

constexpr const char* kConfigKey = "asiajourney_config";

// As the C library's atoi, but saturating instead of overflowing.
int leadingInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), static_cast<int64_t>(INT_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

void loadIfEmpty() {
    if (JourneyState::configs.empty()) JourneyState::load();
}

}  // namespace

std::vector<int> JourneyState::configs;

void JourneyState::load() {
    configs.clear();
    std::vector<std::string> fields =
        splitString(engine::SettingsStore::instance().getString(kConfigKey, ""), "*", false);
    if (fields.size() >= 2)
        for (const std::string& f : fields) configs.push_back(leadingInt(f));
    if (configs.size() < kSlotCount) configs.resize(kSlotCount, 0);
}

void JourneyState::save() {
    std::string text;
    for (std::size_t i = 0; i < configs.size(); ++i) {
        if (i) text += '*';
        text += std::to_string(configs[i]);
    }
    engine::SettingsStore::instance().setString(kConfigKey, text);
}

void JourneyState::addDice(int n) {
    loadIfEmpty();
    int held = std::max(0, configs[kDiceSlot]);
    configs[kDiceSlot] = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(held) + n, 0, INT_MAX));
    engine::NotificationCenter::instance().post("aisa_dice_changed");
    save();
}

void JourneyState::resetCache() { configs.clear(); }

int JourneyState::superDiceSecondsLeft() {
    loadIfEmpty();
    const int64_t d = static_cast<int64_t>(configs[kSuperDiceEndSlot]) - secondsNow();
    return d > 0 && d < kSuperDiceWindow ? static_cast<int>(d) : 0;
}

// --- the guides' steps

namespace {

int guideSlot(int slot) {
    loadIfEmpty();
    return JourneyState::configs[static_cast<std::size_t>(slot)];
}

void setGuideSlot(int slot, int value) {
    loadIfEmpty();
    JourneyState::configs[static_cast<std::size_t>(slot)] = value;
    JourneyState::save();
}

}  // namespace

int JourneyState::guideStep() { return guideSlot(kGuideStepSlot); }
void JourneyState::setGuideStep(int step) { setGuideSlot(kGuideStepSlot, step); }
int JourneyState::taskGuideIndex() { return guideSlot(kTaskGuideSlot); }
void JourneyState::setTaskGuideIndex(int value) { setGuideSlot(kTaskGuideSlot, value); }
int JourneyState::extraGuideIndex() { return guideSlot(kExtraGuideSlot); }
void JourneyState::setExtraGuideIndex(int value) { setGuideSlot(kExtraGuideSlot, value); }
