#pragma once
// Effect nodes: progress timers, motion streaks, particle systems, skeleton animations, render textures,
// and shader programs. Nothing is drawn: each records what it would show, and the timed ones (streaks,
// particles, skeletons) follow simulated time through their per-frame update while they are running.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprites.h"

namespace engine {

// Shows a part of a sprite: a pie slice (Radial) or a bar, by percentage.
class ProgressTimer : public Node, public HasPercentage {
public:
    enum class Type { Radial, Bar };
    static ProgressTimer* create(Sprite* sprite) { return makeObject<ProgressTimer>(sprite); }
    using Node::init;
    bool init(Sprite* sprite);
    const char* typeName() const override { return "ProgressTimer"; }
    void describe(std::string& out) const override;

    Sprite* getSprite() const { return sprite_.get(); }
    // Takes the sprite's content size; null is ignored.
    void setSprite(Sprite* sprite);
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    // Where a radial slice is centred, or where a bar grows from.
    void setMidpoint(const Vec2& m) { midpoint_ = m; }
    const Vec2& getMidpoint() const { return midpoint_; }
    // How much a bar grows along x and y (0..1 each).
    void setBarChangeRate(const Vec2& r) { barChangeRate_ = r; }
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool r) { reverse_ = r; }
    bool isReverseDirection() const { return reverse_; }
    // Clamped to 0..100; a value that is not a number counts as 0.
    void setPercentage(float percent) override;
    float getPercentage() const override { return percentage_; }

private:
    Ref<Sprite> sprite_;
    Type type_ = Type::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
    float percentage_ = 0;
};

// A trail behind a moving node: every frame it records its position (in its parent's space) when it has
// moved at least the minimum segment, and drops the points that are fade seconds old.
class MotionStreak : public Node {
public:
    struct Point {
        Vec2 position;
        double time;  // the streak's own running time when the point was recorded
    };
    static MotionStreak* create(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
                                const std::string& textureFile) {
        return makeObject<MotionStreak>(fadeSeconds, minSegment, strokeWidth, color, textureFile);
    }
    using Node::init;
    bool init(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
              const std::string& textureFile);
    const char* typeName() const override { return "MotionStreak"; }
    void describe(std::string& out) const override;
    void onEnter() override;
    void update(float dt) override;

    float getFadeTime() const { return fade_; }
    float getMinSegment() const { return minSegment_; }
    float getStrokeWidth() const { return stroke_; }
    const std::string& getTextureFile() const { return texture_; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    bool isAdditive() const { return blend_ == BlendFunc::additive(); }
    // Oldest first.
    const std::deque<Point>& getPoints() const { return points_; }
    // Forgets every point.
    void reset() { points_.clear(); }

private:
    float fade_ = 0;
    float minSegment_ = 0;
    float stroke_ = 0;
    std::string texture_;
    BlendFunc blend_;
    std::deque<Point> points_;
    double time_ = 0;
};

// A particle emitter. Its duration comes from the descriptor file it is made from, when that exists:
// JSON {"duration": seconds} or text with "duration" followed by the number; otherwise 1 s. A negative
// duration means it emits forever.
class ParticleSystem : public Node {
public:
    static constexpr float kDurationForever = -1;
    static constexpr float kDefaultDuration = 1;
    enum class PositionType { Free, Relative, Grouped };

    static ParticleSystem* create(const std::string& file) { return makeObject<ParticleSystem>(file); }
    using Node::init;
    bool init(const std::string& file);
    const char* typeName() const override { return "ParticleSystem"; }
    void describe(std::string& out) const override;
    void onEnter() override;
    void update(float dt) override;

    const std::string& getFileName() const { return file_; }
    float getDuration() const { return duration_; }
    void setDuration(float seconds);
    bool isForever() const { return duration_ < 0; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    // When set, the system leaves its parent once it has stopped emitting (its duration has passed, or
    // stopSystem was called).
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    bool isActive() const { return active_; }
    // Seconds it has emitted since it started or was reset.
    double getElapsed() const { return elapsed_; }
    void stopSystem() { active_ = false; }
    void resetSystem() { active_ = true; elapsed_ = 0; }

private:
    std::string file_;
    float duration_ = kDefaultDuration;
    PositionType positionType_ = PositionType::Free;
    bool autoRemove_ = false;
    bool active_ = true;
    double elapsed_ = 0;
};

// A skeleton animation. Animations and their durations come from the descriptor next to the skeleton file
// (the same name with the extension ".json"): {"animations": {"name": seconds, ...}}, kept in the
// descriptor's order so that a screen can ask for "the animation of index k". Tracks play
// independently; a completion listener hears the end of a non-looping animation and the end of every
// cycle of a looping one.
class SkeletonAnimation : public Node {
public:
    using CompleteListener = std::function<void(int track, const std::string& name)>;

    static SkeletonAnimation* create(const std::string& skeletonFile, const std::string& atlasFile,
                                     float scale = 1) {
        return makeObject<SkeletonAnimation>(skeletonFile, atlasFile, scale);
    }
    using Node::init;
    bool init(const std::string& skeletonFile, const std::string& atlasFile, float scale);
    const char* typeName() const override { return "SkeletonAnimation"; }
    void describe(std::string& out) const override;
    void onEnter() override;
    void update(float dt) override;

    // "x/y.skel" -> "x/y.json"; a name without an extension gets ".json" added.
    static std::string descriptorNameFor(const std::string& skeletonFile);

    const std::string& getSkeletonFile() const { return skeleton_; }
    const std::string& getAtlasFile() const { return atlas_; }
    float getSkeletonScale() const { return scale_; }
    bool hasAnimation(const std::string& name) const { return durations_.count(name) != 0; }
    // 0 when unknown.
    float getAnimationDuration(const std::string& name) const;
    const std::map<std::string, float>& getAnimations() const { return durations_; }
    // The animation names in the descriptor's order.
    const std::vector<std::string>& getAnimationNames() const { return order_; }
    int getAnimationCount() const { return static_cast<int>(order_.size()); }
    // The name of the animation at that place in the descriptor; "" outside.
    std::string getAnimationName(int index) const;

    // Starts the animation on the track at once, dropping what was queued there. An unknown name is
    // refused with a warning.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues the animation: it starts delay seconds after the end of the cycle the track's animation
    // is in (at once after delay on an empty track, or after one that has already completed).
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    // "" when the track plays nothing. A completed non-looping animation stays current.
    std::string getCurrentAnimationName(int track = 0) const;
    bool isLooping(int track = 0) const;
    // Stops every track without telling the listener.
    void clearTracks() { tracks_.clear(); }
    void clearTrack(int track) { tracks_.erase(track); }
    // Multiplies the speed of every track; negative values count as 0.
    void setTimeScale(float s);
    float getTimeScale() const { return timeScale_; }
    void setCompleteListener(CompleteListener fn) { listener_ = std::move(fn); }

    void setSkin(const std::string& name) { skin_ = name; }
    const std::string& getSkin() const { return skin_; }
    // An empty attachment name clears the slot's attachment.
    bool setAttachment(const std::string& slot, const std::string& attachment);
    // "" when the slot has none recorded.
    std::string getAttachment(const std::string& slot) const;

private:
    struct Queued {
        std::string name;
        bool loop;
        float delay;
    };
    struct Track {
        std::string name;  // "" while nothing plays
        bool loop = false;
        float duration = 0;
        double time = 0;  // track seconds since the current animation started
        unsigned cycles = 0;
        bool complete = false;
        std::deque<Queued> queue;
        double headStartsAt = 0;  // track time at which the head of the queue starts
    };
    void loadDescriptor();
    void start(Track& t, const Queued& q);
    void planHead(Track& t);
    void advanceTrack(int index, double seconds);

    std::string skeleton_;
    std::string atlas_;
    float scale_ = 1;
    std::map<std::string, float> durations_;
    std::vector<std::string> order_;
    std::map<int, Track> tracks_;
    float timeScale_ = 1;
    CompleteListener listener_;
    std::string skin_;
    std::map<std::string, std::string> attachments_;
};

// An off-screen canvas: begin/end/clear and saves are recorded; it shows its sprite.
class RenderTexture : public Node {
public:
    struct ClearColor {
        float r = 0, g = 0, b = 0, a = 0;
        bool operator==(const ClearColor&) const = default;
    };
    static RenderTexture* create(int width, int height) { return makeObject<RenderTexture>(width, height); }
    using Node::init;
    bool init(int width, int height);
    const char* typeName() const override { return "RenderTexture"; }
    void describe(std::string& out) const override;

    // begin starts a new pass: what the canvas drew before is forgotten.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    void clear(float r, float g, float b, float a);
    // Draws node's tree onto the canvas between begin and end, in drawing order (as Renderer::visit),
    // the node placed by its own world transform at this moment or by the one given. Outside a pass it
    // draws nothing (a warning).
    void draw(Node* node);
    void draw(Node* node, const AffineTransform& transform);
    // What the current or last pass drew, with the world transforms it drew them with.
    const std::vector<CanvasDraw>& canvasDraws() const { return *canvas_; }
    // Records the name; nothing is written. False for an empty name.
    bool saveToFile(const std::string& fileName);

    // The sprite showing the canvas: the canvas's size, flipped vertically.
    Sprite* getSprite() const { return sprite_.get(); }
    bool isDrawing() const { return drawing_; }
    int beginCount() const { return begins_; }
    int endCount() const { return ends_; }
    int clearCount() const { return clears_; }
    const ClearColor& lastClearColor() const { return clearColor_; }
    const std::vector<std::string>& savedFiles() const { return saved_; }

private:
    void drawTree(Node* node, const AffineTransform& transform, bool target);

    Ref<Sprite> sprite_;
    // Shared with the sprite, so that whoever shows the sprite can tell what it shows.
    std::shared_ptr<std::vector<CanvasDraw>> canvas_ = std::make_shared<std::vector<CanvasDraw>>();
    bool drawing_ = false;
    int begins_ = 0, ends_ = 0, clears_ = 0;
    ClearColor clearColor_;
    std::vector<std::string> saved_;
};

// A shader program from its source texts. An empty source does not "compile": create logs an error and
// returns null.
class GLProgram : public Object {
public:
    static GLProgram* create(const std::string& vertexSource, const std::string& fragmentSource) {
        return makeObject<GLProgram>(vertexSource, fragmentSource);
    }
    bool init(const std::string& vertexSource, const std::string& fragmentSource);
    const std::string& getVertexSource() const { return vertex_; }
    const std::string& getFragmentSource() const { return fragment_; }
    // Built in the renderer's present GL context; a program of a lost context is stale and must be
    // built again (renderer.h).
    bool isCurrent() const;
    uint64_t generation() const { return generation_; }

private:
    std::string vertex_;
    std::string fragment_;
    uint64_t generation_ = 0;
};

// The engine's standard vertex shader of textured, coloured quads, without the model-view-projection
// matrix: the positions are given in clip space.
extern const char* const kPositionTextureColorNoMvpVert;

// A program with the uniform values set on it.
class GLProgramState : public Object {
public:
    using Value = std::variant<int, float, Vec2, std::array<float, 3>, std::array<float, 4>, std::string>;

    static GLProgramState* create(GLProgram* program) { return makeObject<GLProgramState>(program); }
    static GLProgramState* create(const std::string& vertexSource, const std::string& fragmentSource) {
        return makeObject<GLProgramState>(vertexSource, fragmentSource);
    }
    bool init(GLProgram* program);
    bool init(const std::string& vertexSource, const std::string& fragmentSource);
    GLProgram* getGLProgram() const { return program_.get(); }
    // A program built again keeps the uniforms set on the state; null is refused (logged).
    void setGLProgram(GLProgram* program);

    void setUniformInt(const std::string& name, int v) { uniforms_[name] = v; }
    void setUniformFloat(const std::string& name, float v) { uniforms_[name] = v; }
    void setUniformVec2(const std::string& name, const Vec2& v) { uniforms_[name] = v; }
    void setUniformVec3(const std::string& name, const std::array<float, 3>& v) { uniforms_[name] = v; }
    void setUniformVec4(const std::string& name, const std::array<float, 4>& v) { uniforms_[name] = v; }
    // A texture is recorded by its file name.
    void setUniformTexture(const std::string& name, const std::string& textureFile) {
        uniforms_[name] = textureFile;
    }
    // Null when the uniform was never set.
    const Value* getUniform(const std::string& name) const;
    const std::map<std::string, Value>& getUniforms() const { return uniforms_; }

private:
    Ref<GLProgram> program_;
    std::map<std::string, Value> uniforms_;
};

}  // namespace engine
