#pragma once
// Sprites, sprite frames and frame animations, and the plain coloured layer.
//
// Nothing is drawn: a sprite keeps the names of the image or frame it would show, and its content size
// comes from the frame (or a nominal 64x64 for a bare image, since no art exists).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"

namespace engine {

class GLProgramState;

// A text for scene dumps: in double quotes, with quotes, backslashes and line feeds escaped so that a
// node stays on one line.
std::string dumpQuoted(const std::string& text);

// Size given to images and to frames that no list defines.
inline constexpr Size kNominalImageSize{64, 64};

// Source and destination factors, with the usual numeric values of the factors.
struct BlendFunc {
    static constexpr unsigned kZero = 0;
    static constexpr unsigned kOne = 1;
    static constexpr unsigned kSrcColor = 0x0300;
    static constexpr unsigned kOneMinusSrcColor = 0x0301;
    static constexpr unsigned kSrcAlpha = 0x0302;
    static constexpr unsigned kOneMinusSrcAlpha = 0x0303;
    static constexpr unsigned kDstAlpha = 0x0304;
    static constexpr unsigned kOneMinusDstAlpha = 0x0305;
    static constexpr unsigned kDstColor = 0x0306;
    static constexpr unsigned kOneMinusDstColor = 0x0307;

    unsigned src = kOne;
    unsigned dst = kOneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;

    // Premultiplied alpha: the default of every node.
    static constexpr BlendFunc normal() { return {kOne, kOneMinusSrcAlpha}; }
    static constexpr BlendFunc straightAlpha() { return {kSrcAlpha, kOneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {kSrcAlpha, kOne}; }
    static constexpr BlendFunc disabled() { return {kOne, kZero}; }
};

class SpriteFrame : public Object {
public:
    // originalSize defaults to the rectangle's size.
    static SpriteFrame* create(const std::string& name, const std::string& textureFile, const Rect& rect,
                               bool rotated = false, Size originalSize = {}) {
        return makeObject<SpriteFrame>(name, textureFile, rect, rotated, originalSize);
    }
    bool init(const std::string& name, const std::string& textureFile, const Rect& rect, bool rotated,
              Size originalSize);

    const std::string& getName() const { return name_; }
    const std::string& getTextureFile() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Size& getOriginalSize() const { return original_; }

private:
    std::string name_;
    std::string texture_;
    Rect rect_;
    bool rotated_ = false;
    Size original_;
};

// Frames by name. Frame lists are only remembered: a frame asked for by a name nobody added is made on
// demand with the nominal size, unless strict mode is on, in which case it is an error and null.
class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void addSpriteFramesWithFile(const std::string& listFile);
    bool isSpriteFramesWithFileLoaded(const std::string& listFile) const;
    const std::vector<std::string>& loadedLists() const { return lists_; }
    // Whether a frame of that name was added (or already made on demand).
    bool hasSpriteFrame(std::string_view name) const { return frames_.find(name) != frames_.end(); }
    SpriteFrame* getSpriteFrameByName(std::string_view name);
    void removeSpriteFrameByName(std::string_view name);
    void removeSpriteFrames();

    void setStrict(bool strict) { strict_ = strict; }
    bool isStrict() const { return strict_; }
    // No frames, no lists, lenient.
    void reset();

    // Changes whenever a name may come to mean another frame or none (a frame added, removed or
    // replaced, a reset; not a frame made on demand). While it stays the same, a frame that a look-up
    // returned stays held by the cache and is what the same name still gives, so a caller may keep
    // the pointer instead of looking the name up again.
    std::uint64_t generation() const { return generation_; }

private:
    std::map<std::string, Ref<SpriteFrame>, std::less<>> frames_;
    std::vector<std::string> lists_;
    bool strict_ = false;
    std::uint64_t generation_ = 0;
};

// One node a render texture drew: the node (for comparison only; it may be gone since), its world
// transform when it was drawn, and whether it was a node handed to the canvas rather than one of its
// descendants.
struct CanvasDraw {
    const Node* node = nullptr;
    AffineTransform transform;
    bool target = false;
};

class Sprite : public Node {
public:
    struct FrameName {};  // selects the frame-name init

    // A sprite that shows nothing (size 0).
    static Sprite* create() { return makeObject<Sprite>(); }
    static Sprite* create(const std::string& imageFile) { return makeObject<Sprite>(imageFile); }
    static Sprite* createWithSpriteFrameName(const std::string& name) {
        return makeObject<Sprite>(FrameName{}, name);
    }
    static Sprite* createWithSpriteFrame(SpriteFrame* frame) { return makeObject<Sprite>(frame); }
    bool init() override;
    bool init(const std::string& imageFile);
    bool init(FrameName, const std::string& frameName);
    bool init(SpriteFrame* frame);
    // Out of line: the shader state is only declared here.
    Sprite();
    ~Sprite() override;

    const char* typeName() const override { return "Sprite"; }
    void describe(std::string& out) const override;
    // One command: the sprite with its shader state (null: the default drawing).
    void recordDraw(Renderer& renderer) override;

    // Shows an image file instead of a frame (nominal size).
    void setTexture(const std::string& imageFile);
    // The image file shown: the one given, or the texture of the frame.
    const std::string& getFileName() const { return file_; }
    // A frame that cannot be found leaves the sprite as it is.
    void setSpriteFrame(std::string_view frameName);
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // The shown frame's name ("" when showing a bare image).
    std::string getSpriteFrameName() const;

    void setFlippedX(bool f) { flippedX_ = f; }
    void setFlippedY(bool f) { flippedY_ = f; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return programState_.get(); }
    // A render texture's sprite shows what its canvas drew in the last pass; empty for other sprites.
    const std::vector<CanvasDraw>& canvasDraws() const;
    void setCanvas(std::shared_ptr<const std::vector<CanvasDraw>> canvas) { canvas_ = std::move(canvas); }

private:
    std::string file_;
    std::shared_ptr<const std::vector<CanvasDraw>> canvas_;
    Ref<SpriteFrame> frame_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_;
    Ref<GLProgramState> programState_;
};

// A sequence of frames shown delayPerUnit seconds each, played loops times.
class Animation : public Object {
public:
    static Animation* create() { return makeObject<Animation>(); }
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1) {
        return makeObject<Animation>(frames, delayPerUnit, loops);
    }
    bool init() { return true; }
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

    void addSpriteFrame(SpriteFrame* frame);
    // Adds the frame of that name from the frame cache (nothing when it cannot be found).
    void addSpriteFrameWithName(const std::string& frameName);
    const std::vector<Ref<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float d) { delay_ = d > 0 ? d : 0.0f; }
    unsigned getLoops() const { return loops_; }
    // At least one.
    void setLoops(unsigned n) { loops_ = n > 0 ? n : 1; }
    bool getRestoreOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    // Frames times delay times loops.
    float getDuration() const;

private:
    std::vector<Ref<SpriteFrame>> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

class AnimationCache {
public:
    static AnimationCache& instance();
    void addAnimation(Animation* animation, const std::string& name);
    // Null, with a warning, when none has that name.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name) { animations_.erase(name); }
    void reset() { animations_.clear(); }

private:
    std::map<std::string, Ref<Animation>> animations_;
};

// Plays an animation on a sprite: frame i (counting over all loops) is shown from i * delay on. When the
// animation asks for it, the sprite gets its original frame back when the action ends or is stopped.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation) { return makeObject<Animate>(animation); }
    bool init(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    Animation* getAnimation() const { return animation_.get(); }

private:
    Ref<Animation> animation_;
    Ref<SpriteFrame> originalFrame_;
    long shown_ = -1;
};

// A filled rectangle: the colour's alpha is the node's opacity. Default size: the visible size.
class LayerColor : public Layer {
public:
    static LayerColor* create() { return makeObject<LayerColor>(); }
    static LayerColor* create(const Color4B& color) { return makeObject<LayerColor>(color); }
    static LayerColor* create(const Color4B& color, float width, float height) {
        return makeObject<LayerColor>(color, width, height);
    }
    // Transparent black.
    bool init() override { return init(Color4B(0, 0, 0, 0)); }
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);
    // The colour and opacity show in dumps as the node's own.
    const char* typeName() const override { return "LayerColor"; }

    Color4B getColor4B() const;
    void setColor4B(const Color4B& c);
};

}  // namespace engine
