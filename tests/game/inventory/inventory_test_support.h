#pragma once
// Shared pieces of the inventory tests: a recorder of the notifications the inventory and its neighbours
// post, and the sound files played.
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/notification_center.h"

namespace tilecore::testing {

class PostRecorder {
public:
    PostRecorder() {
        for (const char* name : {"booster_count_change", "refresh_level_chest", "refresh_star_chest",
                                 "gold_count_change", "add_dice_num", "aisa_dice_changed", "show_coins_store"})
            engine::NotificationCenter::instance().addObserver(this, name,
                                                               [this, name](engine::Object*) { posts.push_back(name); });
    }
    ~PostRecorder() { engine::NotificationCenter::instance().removeAllObservers(this); }
    PostRecorder(const PostRecorder&) = delete;
    PostRecorder& operator=(const PostRecorder&) = delete;

    std::vector<std::string> posts;
};

inline std::vector<std::string> playedFiles() {
    std::vector<std::string> files;
    for (const auto& s : engine::AudioEngine::played()) files.push_back(s.file);
    return files;
}

}  // namespace tilecore::testing
