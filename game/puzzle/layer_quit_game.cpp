#include "game/puzzle/layer_quit_game.h"

#include "engine/application.h"
#include "engine/director.h"
#include "engine/log.h"
#include "game/services/display_helpers.h"

bool LayerQuitGame::init() { return Layer::init() && initDialog("quit-game dialog", 97, 98); }

void LayerQuitGame::quit() {
    playSoundEffect("aad_far_if");
    TC_INFO("quit-game dialog: the game ends");
    if (engine::Application* app = engine::Application::instance()) {
        app->end();
    } else {
        // Without an application object (a tool, a test) the frame loop is ended all the same.
        TC_WARN("quit-game dialog: no application object; the frame loop is ended directly");
        engine::Director::instance().end();
    }
}
