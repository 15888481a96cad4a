// The jackpot's confetti and fireworks: seventy pairs thrown from the two edges, hidden for a moment,
// tinted in turn, mirrored between the edges, repeatable under one seed and gone when they are done;
// four bursts that leave when they end.
#include "game/minigames/jackpot_confetti.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/effects.h"
#include "engine/node.h"
#include "engine/seams.h"
#include "tests/support/fixture.h"
#include "tests/support/screen_test_support.h"

namespace {

using namespace jackpot_confetti;
using tilecore::testing::sounds;

constexpr int kPairs = 70;

class JackpotConfettiTest : public tilecore::testing::EngineTest {
protected:
    // The two edges as the drop scene holds them: the right one mirrored.
    void makeEdges() {
        left_ = engine::Node::create();
        left_->setPosition({0, 300});
        scene()->addChild(left_);
        right_ = engine::Node::create();
        right_->setPosition({720, 300});
        right_->setScaleX(-1);
        scene()->addChild(right_);
    }
    static std::vector<engine::Vec2> worldPositions(engine::Node* side) {
        std::vector<engine::Vec2> out;
        for (engine::Node* piece : side->getChildren()) out.push_back(piece->worldPosition());
        return out;
    }
    engine::Node* left_ = nullptr;
    engine::Node* right_ = nullptr;
};

TEST_F(JackpotConfettiTest, SeventyPairsShowAfterAMomentInTurnOfColourAndLeaveWhenDone) {
    makeEdges();
    throwJackpotConfetti(left_, right_, kPairs);
    EXPECT_EQ(sounds(kCheerSound), 1);
    ASSERT_EQ(left_->getChildrenCount(), static_cast<std::size_t>(kPairs));
    ASSERT_EQ(right_->getChildrenCount(), static_cast<std::size_t>(kPairs));
    for (engine::Node* side : {left_, right_}) {
        for (int i = 0; i < kPairs; ++i) {
            SCOPED_TRACE(i);
            engine::Node* piece = side->getChildren()[static_cast<std::size_t>(i)];
            EXPECT_FALSE(piece->isVisible());
            EXPECT_EQ(piece->getColor(), kColors[static_cast<std::size_t>(i % 6)]);
            EXPECT_EQ(piece->getPosition(), kStart);
            EXPECT_GE(piece->getScaleX(), 0.3f);
            EXPECT_LE(piece->getScaleX(), 0.49f + 1e-5f);
            EXPECT_GE(piece->getScaleY(), 0.3f);
            EXPECT_LE(piece->getScaleY(), 0.49f + 1e-5f);
        }
    }
    frame();
    EXPECT_FALSE(left_->getChildren()[0]->isVisible()) << "shown before 0.05 s";
    advance(0.05);
    for (engine::Node* side : {left_, right_})
        for (engine::Node* piece : side->getChildren()) EXPECT_TRUE(piece->isVisible());

    // Each pair flies the same way, mirrored about the middle of the screen; the pieces spread out.
    advance(1.0 - 0.05 - 1.0 / 60);
    const std::vector<engine::Vec2> l = worldPositions(left_), r = worldPositions(right_);
    ASSERT_EQ(l.size(), r.size());
    std::map<std::pair<int, int>, int> places;
    for (std::size_t i = 0; i < l.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(l[i].x, 720 - r[i].x, 1e-2f);
        EXPECT_NEAR(l[i].y, r[i].y, 1e-2f);
        EXPECT_GE(l[i].x, kStart.x - 1e-3f) << "the left piece flies to the right";
        ++places[{static_cast<int>(l[i].x), static_cast<int>(l[i].y)}];
    }
    EXPECT_GT(places.size(), static_cast<std::size_t>(kPairs * 9 / 10));

    // The quickest piece (no flight) is done 5.05 s after the throw, the farthest at the longest time.
    advance(4.0);
    EXPECT_EQ(left_->getChildrenCount(), static_cast<std::size_t>(kPairs)) << "a piece left before its fall ended";
    advance(kLongestThrowSeconds - 5.0 + 0.05);
    EXPECT_EQ(left_->getChildrenCount(), 0u);
    EXPECT_EQ(right_->getChildrenCount(), 0u);
    EXPECT_EQ(sounds(kCheerSound), 1);
}

TEST_F(JackpotConfettiTest, TheSameSeedThrowsTheSameConfetti) {
    std::vector<std::vector<engine::Vec2>> runs;
    for (int run = 0; run < 2; ++run) {
        engine::Random::seed(777);
        makeEdges();
        throwJackpotConfetti(left_, right_, kPairs);
        advance(1.0);
        runs.push_back(worldPositions(left_));
        left_->removeFromParent();
        right_->removeFromParent();
    }
    ASSERT_EQ(runs[0].size(), static_cast<std::size_t>(kPairs));
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(JackpotConfettiTest, FourFireworksOfTwoKindsLeaveWhenTheyEnd) {
    playJackpotFireworks(scene());
    std::map<std::string, int> byFile;
    float longest = 0;
    for (engine::Node* child : scene()->getChildren()) {
        auto* p = dynamic_cast<engine::ParticleSystem*>(child);
        if (!p) continue;
        ++byFile[p->getFileName()];
        // The burst's own descriptor gives its length: the file is there.
        EXPECT_FALSE(p->isForever());
        EXPECT_NE(p->getDuration(), engine::ParticleSystem::kDefaultDuration) << p->getFileName();
        longest = std::max(longest, p->getDuration());
    }
    EXPECT_EQ(byFile, (std::map<std::string, int>{{"array/bbe_pro_postfix.plist", 2}, {"array/bbe_com_iceberg.plist", 2}}));
    advance(longest + 0.1);
    for (engine::Node* child : scene()->getChildren())
        EXPECT_EQ(dynamic_cast<engine::ParticleSystem*>(child), nullptr) << "a burst stayed";
}

}  // namespace
