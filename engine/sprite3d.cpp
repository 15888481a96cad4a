/*
 * Turns a node's model name, texture name and scale into text: describe adds the quoted names to
 * the scene dump, and recordDraw puts them unquoted into one renderer command.
 */
#include "engine/sprite3d.h"

#include <cstdio>

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/sprites.h"

namespace engine {

bool Sprite3D::init(const std::string& modelFile) {
    if (modelFile.empty()) {
        TC_ERROR("sprite3d: empty model file name");
        return false;
    }
    model_ = modelFile;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Sprite3D::describe(std::string& out) const {
    Node::describe(out);
    out += " model=";
    out += dumpQuoted(model_);
    if (!texture_.empty()) {
        out += " texture=";
        out += dumpQuoted(texture_);
    }
}

void Sprite3D::recordDraw(Renderer& renderer) {
    // A float printed with %g takes at most 12 characters, so the pair with its brackets fits.
    char scale[64];
    std::snprintf(scale, sizeof scale, "(%g,%g)", static_cast<double>(getScaleX()),
                  static_cast<double>(getScaleY()));
    std::string what = "sprite3d model=";
    what += model_;
    what += " texture=";
    what += texture_;
    what += " scale=";
    what += scale;
    renderer.addCommand(this, nullptr, std::move(what));
}

}  // namespace engine
