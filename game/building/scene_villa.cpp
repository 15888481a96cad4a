#include "game/building/scene_villa.h"

#include <algorithm>

#include "engine/settings_store.h"

int SceneVilla::getStarCount() { return std::max(0, engine::SettingsStore::instance().getInt(kStarKey, 0)); }

void SceneVilla::setStarCount(int stars) { engine::SettingsStore::instance().setInt(kStarKey, std::max(0, stars)); }

void SceneVilla::prepareVillaData() { isShow = false; }

bool SceneVilla::shouldShowStarWave() {
    return isShow && getStarCount() > 2 && !engine::SettingsStore::instance().getBool(kFirstClearKey, false);
}
