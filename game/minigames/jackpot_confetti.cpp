/*
 * Throws confetti from two edge nodes and starts the jackpot's firework particles. Each round of
 * the loop draws one random throw and one colour and gives both to a piece on either side, so the
 * two sides move alike. A piece then runs its own action sequence and removes itself at the end,
 * so the caller has nothing to clean up.
 */
#include "game/minigames/jackpot_confetti.h"

#include <cmath>
#include <numbers>

#include "engine/actions.h"
#include "engine/easing.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/seams.h"
#include "engine/sprites.h"
#include "game/services/display_helpers.h"

namespace {

using namespace jackpot_confetti;

// Gives a whole number from 0 to bound - 1, so draw(20) ends at 19.
int draw(uint32_t bound) { return static_cast<int>(engine::Random::below(bound)); }

// One piece's throw, drawn once and played by both pieces of its pair.
struct Throw {
    float scaleX = 1, scaleY = 1, rotation = 0;
    engine::Vec2 flight;
    float flightSeconds = 0;
    float turn = 0;
    engine::Vec2 fall;
    engine::Vec3 tumble;
};

Throw drawThrow() {
    Throw t;
    // Each scale falls between 0.30 and 0.49 and is drawn separately, so pieces differ in shape as
    // well as size.
    t.scaleX = 0.3f + static_cast<float>(draw(20)) / 100;
    t.scaleY = 0.3f + static_cast<float>(draw(20)) / 100;
    t.rotation = static_cast<float>(draw(360));
    float distance = static_cast<float>(draw(900));
    // A few pieces fly much farther than the rest.
    const int far = draw(100);
    // Of the 100 values, 0 to 4 multiply the distance by five and 5 to 9 double it: a drawn 800
    // becomes 4000 or 1600.
    if (far < 5)
        distance *= 5;
    else if (far < 10)
        distance *= 2;
    // Nine throws in ten leave at 25 to 64 degrees, the rest at 20 to 69, which loosens the edges
    // of the spray.
    const int degrees = draw(10) < 9 ? 25 + draw(40) : 20 + draw(50);
    const double angle = degrees * std::numbers::pi / 180;
    t.flight = {distance * static_cast<float>(std::cos(angle)), distance * static_cast<float>(std::sin(angle))};
    // Flight time grows with distance: 450 gives 0.35 s plus up to 0.09 s of scatter.
    t.flightSeconds = distance * 0.7f / 900 + static_cast<float>(draw(10)) / 100;
    t.turn = static_cast<float>(draw(720) - 360);
    // Sideways drift also scales with distance, so a piece that flew far drifts more as it drops
    // by 1000.
    t.fall = {distance / 900 * static_cast<float>(draw(200) - 100), -1000};
    t.tumble = {static_cast<float>(draw(3600) - 1800), static_cast<float>(draw(3600) - 1800),
                static_cast<float>(draw(3600) - 1800)};
    return t;
}

void throwPiece(engine::Node* side, const Throw& t, const engine::Color3B& color) {
    engine::Sprite* piece = addChildByCenterPoint(side, kPieceFrame, kStart);
    if (!piece) return;  // the helper has logged the missing frame
    piece->setScaleX(t.scaleX);
    piece->setScaleY(t.scaleY);
    piece->setRotation(t.rotation);
    // Hidden until Show runs, so the piece isn't seen resting at its start point during the delay.
    piece->setVisible(false);
    piece->setColor(color);
    piece->runAction(engine::Sequence::create({
        engine::DelayTime::create(kShowDelay),
        engine::Show::create(),
        engine::Spawn::create({
            engine::EaseCubicOut::create(engine::MoveBy::create(t.flightSeconds, t.flight)),
            engine::RotateBy::create(t.flightSeconds, t.turn),
        }),
        engine::Spawn::create({
            engine::EaseSineIn::create(engine::MoveBy::create(kFallSeconds, t.fall)),
            engine::RotateBy::create(kFallSeconds, t.tumble),
            engine::FadeOut::create(kFallSeconds),
        }),
        engine::RemoveSelf::create(),
    }));
}

}  // namespace

// pieces counts pairs, so 40 makes 80 sprites when both edges exist. Zero or less plays just the
// cheer.
void throwJackpotConfetti(engine::Node* left, engine::Node* right, int pieces) {
    playSoundEffect(kCheerSound);
    if (!left || !right) TC_WARN("jackpot confetti: an edge node is missing, that side stays empty");
    for (int i = 0; i < pieces; ++i) {
        const Throw t = drawThrow();
        // Colours repeat in table order by index, so they are spread evenly rather than at random.
        const engine::Color3B& color = kColors[static_cast<std::size_t>(i) % kColors.size()];
        if (left) throwPiece(left, t, color);
        if (right) throwPiece(right, t, color);
    }
}

void playJackpotFireworks(engine::Node* parent) {
    if (!parent) {
        TC_WARN("jackpot fireworks: no parent");
        return;
    }
    for (const Firework& f : kFireworks) addParticleEffect(parent, f.file, f.position, {0.5f, 0.5f}, 1.0f);
}
