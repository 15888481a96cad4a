#pragma once
// The player of the whole game, as the app and the end-to-end tests run it: once a frame it looks at
// the running scene and does what a person would do there, by taps through the touch dispatcher:
// plays the level's tiles, taps through the piggy bank's save screen, presses "next" on the
// level-complete screen, presses the map's play button, and now and then, as a level starts, opens
// the coin store from the level bar's coin counter and buys a pack.
#include <cstdint>
#include <random>

#include "app/scripted_player.h"

namespace engine {
class Node;
class Scene;
struct Vec2;
}  // namespace engine

class GamePlayer {
public:
    struct Options {
        // Open the coin store and buy a pack in every n-th level played (0: never).
        int buyEveryLevel = 0;
        // Chance in percent of pressing "next" while the won coins still fly.
        int hastyNextPercent = 0;
        uint32_t seed = 1;
    };
    GamePlayer() : GamePlayer(Options{}) {}
    explicit GamePlayer(Options options);

    // Call once a frame, before the frame runs.
    void step();

    int taps() const { return taps_ + tiles_.taps(); }
    int mapVisits() const { return mapVisits_; }
    int levelsPlayed() const { return levelsPlayed_; }
    int packsBought() const { return packsBought_; }

    // The first visible node of that name under root, depth first; null when there is none.
    static engine::Node* findVisible(engine::Node* root, const std::string& name);
    // Taps the node's centre on the screen; true when a listener took it.
    bool tapNode(engine::Node* node);

private:
    void onMap(engine::Scene& map);
    void onPlay(engine::Scene& play);
    bool onPopups(engine::Scene& scene);
    void wait(int frames) { wait_ = frames; }

    Options options_;
    ScriptedPlayer tiles_;
    std::mt19937 random_;
    int wait_ = 0;
    int taps_ = 0;
    int mapVisits_ = 0;
    int levelsPlayed_ = 0;
    int packsBought_ = 0;
    engine::Scene* lastScene_ = nullptr;
    bool wantsPack_ = false;
    bool bought_ = false;
    int winFrames_ = 0;
    int nextAfterFrames_ = 0;
};
