#pragma once
// Images drawn in grey (a read mail, a locked item): a sprite that draws itself with a shader effect
// of its own and may draw further effects under or over itself.
#include <string>
#include <vector>

#include "engine/effects.h"
#include "engine/object.h"
#include "engine/sprites.h"

namespace engine {
class Renderer;
}  // namespace engine

// A shader program state built from one fragment shader (and the engine's quad vertex shader without
// the projection), with the shader's text kept, so that the program can be built again when the GL
// context comes back ("event_renderer_recreated").
class SpriteEffect : public engine::Object {
public:
    static SpriteEffect* createWithFragmentFile(const std::string& file) {
        return engine::makeObject<SpriteEffect>(file);
    }
    bool init(const std::string& file) { return initWithFragmentFile(file); }
    ~SpriteEffect() override;

    // Reads the file and builds the program and its state; false (logged) when the file cannot be
    // read or the program cannot be built. Listens for the context's return from then on.
    bool initWithFragmentFile(const std::string& file);
    // Forgets the shader texts read so far (a fresh process reads them again).
    static void resetStatics();
    // Null while the shader has not been built.
    engine::GLProgramState* getGLProgramState() const { return state_.get(); }
    const std::string& fragmentFile() const { return file_; }
    const std::string& fragmentSource() const { return source_; }

private:
    bool buildProgram();
    void onRendererRecreated();

    engine::Ref<engine::GLProgramState> state_;
    std::string file_;
    std::string source_;
};

// The grey look: the fragment shader turns the texture's colour into its grey value.
class GreyEffect : public SpriteEffect {
public:
    static constexpr const char* kFragmentFile = "access/aad_acc_containment.fsh";
    static GreyEffect* create() { return engine::makeObject<GreyEffect>(); }
    bool init() { return initWithFragmentFile(kFragmentFile); }
};

class GreySprite : public engine::Sprite {
public:
    // An extra effect, drawn under the sprite (order below 0) or over it, in the list's order.
    struct Effect {
        int order = 0;
        engine::Ref<SpriteEffect> effect;
    };

    static GreySprite* create() { return engine::makeObject<GreySprite>(); }
    static GreySprite* createWithFile(const std::string& imageFile) {
        return engine::makeObject<GreySprite>(imageFile);
    }
    // The sprite's position, scale and picture, drawn grey; null (logged) without a sprite. When the
    // grey shader cannot be built the copy keeps the default drawing.
    static GreySprite* createFrom(engine::Sprite* sprite) { return createFrom(sprite, nullptr); }
    // The same, drawn with look when given (copies may share one), else with a grey look of its own.
    static GreySprite* createFrom(engine::Sprite* sprite, SpriteEffect* look);
    using engine::Sprite::init;
    bool init() override;
    bool init(const std::string& imageFile);
    const char* typeName() const override { return "GreySprite"; }

    // Makes effect the default effect and draws the sprite with its program state; nothing when it
    // already is. Null goes back to the default drawing.
    void applyShaderState(SpriteEffect* effect);
    SpriteEffect* defaultEffect() const { return default_.get(); }
    // Adds an extra effect; the list stays sorted by order (equal orders in the order added).
    void addEffect(SpriteEffect* effect, int order);
    const std::vector<Effect>& effects() const { return effects_; }

    // While on screen: the effects of negative order as quads of the sprite's picture, the sprite
    // itself, then the other effects.
    void recordDraw(engine::Renderer& renderer) override;

private:
    bool isOnScreen() const;

    engine::Ref<SpriteEffect> default_;
    std::vector<Effect> effects_;
};
