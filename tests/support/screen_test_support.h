#pragma once
// What the tests of screens share: a tap on a button, the platform messages and sound cues that came
// of it, and an event's stored window and progress text set up as a fresh process would read them.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "game/services/game_clock.h"
#include "platform/device.h"

namespace tilecore::testing {

// A tap on the button's centre, through the touch dispatcher; false when no listener took it.
inline bool press(engine::Widget* button) { return button && engine::Director::instance().tap(button->worldPosition()); }

// How often the game sent the platform message id.
inline int messages(int id) {
    const std::vector<int> m = platform::Device::instance().messages();
    return static_cast<int>(std::count(m.begin(), m.end(), id));
}

// How often the sound cue was played.
inline int sounds(const std::string& cue) {
    int n = 0;
    for (const engine::PlayedSound& s : engine::AudioEngine::played()) n += s.file == "light/" + cue + ".ogg";
    return n;
}

// The event's window ends secondsLeft from now; its cache is read afresh.
template <class Event>
void openEventWindow(int secondsLeft) {
    engine::SettingsStore::instance().setDouble(Event::kEndTimeKey, static_cast<double>(secondsNow()) + secondsLeft);
    Event::endTime = -1;
}

// The event's stored progress text, read afresh on first use.
template <class Event>
void storeEventConfig(const std::string& text) {
    engine::SettingsStore::instance().setString(Event::kConfigKey, text);
    Event::configs.clear();
}

template <class Event>
std::string storedEventConfig() {
    return engine::SettingsStore::instance().getString(Event::kConfigKey, "");
}

}  // namespace tilecore::testing
