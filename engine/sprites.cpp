/*
 * Implements sprites, named sprite frames, frame animations and colour layers, with images handled
 * as names and sizes. The frame cache turns a name into a shared SpriteFrame, making one on demand
 * unless it is strict, and a Sprite takes its file name and content size from that frame. An
 * Animation lists frames; Animate turns the progress of an interval action into a position in that
 * list and sets the frame on its target sprite. Animations themselves are kept by name in a second
 * cache, which makes nothing on demand.
 */
#include "engine/sprites.h"

#include <algorithm>
#include <cmath>

#include "engine/effects.h"
#include "engine/log.h"
#include "engine/renderer.h"

namespace engine {

// Puts text in quotes and escapes quotes, backslashes, line breaks and tabs, so that a name stays
// on one dump line and its end is clear: a"b becomes "a\"b". Other characters pass unchanged.
std::string dumpQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

// --- SpriteFrame

bool SpriteFrame::init(const std::string& name, const std::string& textureFile, const Rect& rect, bool rotated,
                       Size originalSize) {
    if (name.empty()) {
        TC_ERROR("sprite frame: no name");
        return false;
    }
    // Written as a negated >= so that a NaN side is refused too; a plain < 0 test would let it
    // through. Zero is allowed.
    if (!(rect.size.width >= 0 && rect.size.height >= 0)) {
        TC_ERROR("sprite frame '%s': negative size", printable(name).c_str());
        return false;
    }
    name_ = name;
    texture_ = textureFile;
    rect_ = rect;
    rotated_ = rotated;
    // Both sides must be positive for the original size to count: 0 by 40 falls back to the size
    // of rect. Sprites take their content size from this value.
    original_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    return true;
}

// --- SpriteFrameCache

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache c;
    return c;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) {
        TC_WARN("sprite frame cache: frame or name missing");
        return;
    }
    // A frame already held under this name is replaced. Sprites that show the old one keep it
    // until they are given another.
    frames_[name] = frame;
    ++generation_;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& listFile) {
    if (listFile.empty()) {
        TC_WARN("sprite frame cache: empty frame list name");
        return;
    }
    // Only the name of the list is noted, once; no frames are made from it here.
    if (!isSpriteFramesWithFileLoaded(listFile)) lists_.push_back(listFile);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& listFile) const {
    return std::find(lists_.begin(), lists_.end(), listFile) != lists_.end();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(std::string_view name) {
    if (name.empty()) {
        TC_WARN("sprite frame cache: empty frame name");
        return nullptr;
    }
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.get();
    const std::string key(name);
    if (strict_) {
        TC_ERROR("sprite frame '%s' is not defined", printable(key).c_str());
        return nullptr;
    }
    // No art exists: make the frame so that the name is kept on the node that asked for it.
    SpriteFrame* f = SpriteFrame::create(key, "", Rect(0, 0, kNominalImageSize.width, kNominalImageSize.height));
    // Stored under its name, so the next request returns the same frame. generation_ does not move
    // for a frame made this way, unlike in addSpriteFrame.
    frames_.emplace(key, f);
    return f;
}

void SpriteFrameCache::removeSpriteFrameByName(std::string_view name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    frames_.erase(it);
    ++generation_;
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    lists_.clear();
    ++generation_;
}

void SpriteFrameCache::reset() {
    removeSpriteFrames();
    // Unknown names are made on demand again after this.
    strict_ = false;
}

// --- Sprite

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::init(const std::string& imageFile) {
    if (imageFile.empty()) {
        TC_ERROR("sprite: empty image file name");
        return false;
    }
    // Runs only after the name check, so a refused sprite is left unchanged.
    init();
    setTexture(imageFile);
    return true;
}

bool Sprite::init(FrameName, const std::string& frameName) {
    SpriteFrame* f = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    // f is null for an empty name, or for an unknown one in strict mode. The cache has logged that
    // already, and stopping here avoids a second error from init(f).
    return f && init(f);
}

bool Sprite::init(SpriteFrame* frame) {
    if (!frame) {
        TC_ERROR("sprite: no sprite frame");
        return false;
    }
    init();
    setSpriteFrame(frame);
    return true;
}

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

const std::vector<CanvasDraw>& Sprite::canvasDraws() const {
    // One shared empty list lets the method return a reference without creating a canvas for
    // sprites that have none.
    static const std::vector<CanvasDraw> none;
    return canvas_ ? *canvas_ : none;
}

void Sprite::describe(std::string& out) const {
    Node::describe(out);
    // The frame is tested first because setSpriteFrame fills file_ as well; a sprite showing a
    // frame would otherwise be listed by its file.
    if (frame_)
        out += " frame=" + dumpQuoted(frame_->getName());
    else if (!file_.empty())
        out += " file=" + dumpQuoted(file_);
    if (flippedX_) out += " flipX";
    if (flippedY_) out += " flipY";
    if (!(blend_ == BlendFunc::normal()))
        out += formatText(" blend=(0x%x,0x%x)", blend_.src, blend_.dst);
    if (programState_) out += " shader";
}

void Sprite::setTexture(const std::string& imageFile) {
    file_ = imageFile;
    // The old frame has to go, or describe and getSpriteFrameName would still report it. The file
    // is not read, so the size is the nominal one.
    frame_.reset();
    setContentSize(kNominalImageSize);
}

void Sprite::setSpriteFrame(std::string_view frameName) {
    // When the cache returns null, the sprite keeps what it was showing.
    if (SpriteFrame* f = SpriteFrameCache::instance().getSpriteFrameByName(frameName)) setSpriteFrame(f);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        TC_WARN("sprite '%s': no sprite frame to show", printable(getName()).c_str());
        return;
    }
    frame_ = frame;
    file_ = frame->getTextureFile();
    setContentSize(frame->getOriginalSize());
}

std::string Sprite::getSpriteFrameName() const { return frame_ ? frame_->getName() : std::string(); }

void Sprite::setGLProgramState(GLProgramState* state) { programState_ = state; }

void Sprite::recordDraw(Renderer& renderer) { renderer.addCommand(this, programState_.get(), "sprite"); }

// --- Animation

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    // The negated >= refuses negative and NaN delays, and isfinite refuses infinity. A delay of 0
    // passes and gives a duration of 0.
    if (!(delayPerUnit >= 0) || !std::isfinite(delayPerUnit)) {
        TC_ERROR("animation: bad delay %g", static_cast<double>(delayPerUnit));
        return false;
    }
    for (SpriteFrame* f : frames) {
        if (!f) {
            TC_ERROR("animation: missing frame");
            return false;
        }
        frames_.emplace_back(f);
    }
    delay_ = delayPerUnit;
    setLoops(loops);
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithName(const std::string& frameName) {
    addSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(frameName));
}

// Covers all loops: 4 frames at 0.1 with 2 loops last 0.8 seconds.
float Animation::getDuration() const { return static_cast<float>(frames_.size()) * delay_ * static_cast<float>(loops_); }

// --- AnimationCache

AnimationCache& AnimationCache::instance() {
    static AnimationCache c;
    return c;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation || name.empty()) {
        TC_WARN("animation cache: animation or name missing");
        return;
    }
    animations_[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        TC_WARN("animation '%s' is not defined", printable(name).c_str());
        return nullptr;
    }
    return it->second.get();
}

// --- Animate

bool Animate::init(Animation* animation) {
    // An empty list is refused here because update takes an index modulo the number of frames.
    if (!animation || animation->getFrames().empty()) {
        TC_ERROR("animate: no animation or no frames");
        return false;
    }
    animation_ = animation;
    // The duration is fixed now, while update reads the frame list afresh. Frames added to the
    // animation later therefore make each one show for a shorter time instead of lengthening the
    // action.
    return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No real index equals -1, so the first update sets a frame, also when the action is started
    // again.
    shown_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) TC_WARN("animate: the target is not a sprite");
    // Kept for stop. It is null when the sprite shows a plain image file.
    originalFrame_ = sprite ? sprite->getSpriteFrame() : nullptr;
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) {
        // Restores only if the animation asks for it and there was a frame at the start; a sprite
        // that began with a plain file stays on the last frame shown.
        if (animation_->getRestoreOriginalFrame() && originalFrame_) sprite->setSpriteFrame(originalFrame_.get());
    }
    originalFrame_.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) return;
    const auto& frames = animation_->getFrames();
    long units = static_cast<long>(frames.size()) * animation_->getLoops();
    // The small bias keeps a frame that is due exactly now from showing one step late through rounding.
    double pos = std::clamp(static_cast<double>(t), 0.0, 1.0) * static_cast<double>(units) + 1e-4;
    // With 4 frames and 2 loops there are 8 units: t = 0.5 gives index 4, the first frame of the
    // second loop. At t = 1 the position reaches 8, and min brings it back to 7, the last frame.
    long index = std::min(units - 1, static_cast<long>(std::floor(pos)));
    // Skips steps within the same unit, so a frame or size set on the sprite by other code stays
    // until the index moves on.
    if (index == shown_) return;
    shown_ = index;
    sprite->setSpriteFrame(frames[static_cast<std::size_t>(index) % frames.size()].get());
}

// The copy plays the same Animation object; the shown index and the original frame are not passed
// on.
Animate* Animate::clone() const { return Animate::create(animation_.get()); }

// --- LayerColor

bool LayerColor::init(const Color4B& color) {
    Layer::init();
    setColor4B(color);
    return true;
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!(width >= 0 && height >= 0)) {
        TC_ERROR("layer colour: negative size");
        return false;
    }
    init(color);
    // Set after init(color), so the given size wins over one that Layer::init may set.
    setContentSize(Size(width, height));
    return true;
}

// No separate RGBA value is kept: it is put together from the node's colour and opacity, so a
// later setColor or setOpacity shows up here. setColor4B splits it the same way, with alpha as the
// opacity.
Color4B LayerColor::getColor4B() const {
    const Color3B& c = getColor();
    return Color4B(c.r, c.g, c.b, getOpacity());
}

void LayerColor::setColor4B(const Color4B& c) {
    setColor(Color3B(c.r, c.g, c.b));
    setOpacity(c.a);
}

}  // namespace engine
