/*
 * Builds shader effects from fragment files and draws sprites with them. An effect takes its
 * shader text from a cache shared by all effects, keeps its own copy and builds a program state
 * from it, which it rebuilds when the renderer reports that it was recreated. A sprite takes one
 * effect's state as its default look and queues further effects around its own drawing, in
 * ascending order.
 */
#include "game/services/grey_sprite.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/renderer.h"

// --- SpriteEffect

SpriteEffect::~SpriteEffect() { engine::NotificationCenter::instance().removeAllObservers(this); }

namespace {
// The shaders' texts, read once: a list of a thousand grey rows would read the file a thousand times.
std::map<std::string, std::string>& shaderTexts() {
    // Created on first use and shared by every effect, so the text of one path is read once until
    // resetStatics empties the map.
    static std::map<std::string, std::string> texts;
    return texts;
}
}  // namespace

// Effects that already exist are not touched: each holds its own copy of the text and can still
// rebuild from it.
void SpriteEffect::resetStatics() { shaderTexts().clear(); }

bool SpriteEffect::initWithFragmentFile(const std::string& file) {
    auto& texts = shaderTexts();
    auto known = texts.find(file);
    if (known == texts.end()) {
        std::optional<std::string> text = engine::Files::instance().readAll(file);
        // A failed read is not remembered, so the next effect with this file tries again.
        if (!text) {
            TC_ERROR("sprite effect: the shader \"%s\" cannot be read", engine::printable(file).c_str());
            return false;
        }
        known = texts.emplace(file, std::move(*text)).first;
    }
    // Both fields are set before the build, because buildProgram compiles source_ and names file_
    // in its error.
    file_ = file;
    source_ = known->second;
    if (!buildProgram()) return false;
    auto& center = engine::NotificationCenter::instance();
    // Removing first keeps a single observer when the same effect is initialised twice. The
    // callback holds a bare this, which is why the destructor must unregister it.
    center.removeObserver(this, engine::Renderer::kRecreatedEvent);
    center.addObserver(this, engine::Renderer::kRecreatedEvent, [this](engine::Object*) { onRendererRecreated(); });
    return true;
}

// On a compile error state_ is left as it was: null on a first build, the earlier state on a
// rebuild.
bool SpriteEffect::buildProgram() {
    engine::GLProgram* program = engine::GLProgram::create(engine::kPositionTextureColorNoMvpVert, source_);
    if (!program) {
        TC_ERROR("sprite effect: the shader \"%s\" does not compile", engine::printable(file_).c_str());
        return false;
    }
    // The state stays the same object, so the sprites that hold it draw with the new program.
    if (state_) {
        state_->setGLProgram(program);
    } else {
        state_ = engine::GLProgramState::create(program);
    }
    return state_ != nullptr;
}

void SpriteEffect::onRendererRecreated() {
    if (!buildProgram())
        TC_WARN("sprite effect: \"%s\" could not be built again", engine::printable(file_).c_str());
}

// --- GreySprite

bool GreySprite::init() {
    if (!Sprite::init()) return false;
    effects_.reserve(2);
    return true;
}

bool GreySprite::init(const std::string& imageFile) {
    if (!Sprite::init(imageFile)) return false;
    effects_.reserve(2);
    return true;
}

GreySprite* GreySprite::createFrom(engine::Sprite* sprite, SpriteEffect* look) {
    if (!sprite) {
        TC_ERROR("grey sprite: no sprite to copy");
        return nullptr;
    }
    GreySprite* grey = create();
    if (!grey) return nullptr;
    // The frame takes precedence over the file name; with neither, the copy is still returned but
    // has no picture. Only picture, position and scale are carried over, so a caller that needs
    // the rotation or the parent sets them itself.
    if (engine::SpriteFrame* frame = sprite->getSpriteFrame()) {
        grey->setSpriteFrame(frame);
    } else if (!sprite->getFileName().empty()) {
        grey->setTexture(sprite->getFileName());
    }
    grey->setPosition(sprite->getPosition());
    grey->setScale(sprite->getScaleX(), sprite->getScaleY());
    if (SpriteEffect* effect = look ? look : GreyEffect::create()) {
        grey->applyShaderState(effect);
    } else {
        TC_WARN("grey sprite: no grey shader; the copy is drawn as it is");
    }
    return grey;
}

void GreySprite::applyShaderState(SpriteEffect* effect) {
    // default_ starts as null, so passing null to a new sprite returns here and leaves its drawing
    // alone.
    if (effect == default_.get()) return;
    default_ = effect;
    setGLProgramState(effect ? effect->getGLProgramState() : nullptr);
}

void GreySprite::addEffect(SpriteEffect* effect, int order) {
    if (!effect) {
        TC_WARN("grey sprite: no effect to add");
        return;
    }
    effects_.push_back({order, engine::Ref<SpriteEffect>(effect)});
    // The sort must be stable to keep equal orders as added: orders 1, -1, 1 become -1, then the
    // first 1, then the second.
    std::stable_sort(effects_.begin(), effects_.end(), [](const Effect& a, const Effect& b) { return a.order < b.order; });
}

bool GreySprite::isOnScreen() const {
    const engine::Size size = getContentSize();
    const engine::AffineTransform t = nodeToWorldTransform();
    // All four corners are transformed because under rotation or a negative scale any of them can
    // be the outermost; the test then uses the upright box around them.
    const engine::Vec2 corners[4] = {t.apply({0, 0}), t.apply({size.width, 0}), t.apply({0, size.height}),
                                     t.apply({size.width, size.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const engine::Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const auto& director = engine::Director::instance();
    const engine::Vec2 origin = director.getVisibleOrigin();
    const engine::Size visible = director.getVisibleSize();
    // Touching an edge counts as visible. For a rotated sprite the box is larger than the picture,
    // so it may be drawn while just outside, but is not skipped while partly inside.
    return maxX >= origin.x && minX <= origin.x + visible.width && maxY >= origin.y &&
           minY <= origin.y + visible.height;
}

void GreySprite::recordDraw(engine::Renderer& renderer) {
    if (!isOnScreen()) return;
    // An effect whose shader did not build has nothing to draw.
    for (const Effect& e : effects_)
        if (e.order < 0 && e.effect->getGLProgramState())
            renderer.addCommand(this, e.effect->getGLProgramState(), e.effect->fragmentFile());
    // The sprite's own drawing sits between the two loops, which is what puts negative orders
    // beneath it and the others on top.
    Sprite::recordDraw(renderer);
    for (const Effect& e : effects_)
        if (e.order >= 0 && e.effect->getGLProgramState())
            renderer.addCommand(this, e.effect->getGLProgramState(), e.effect->fragmentFile());
}
