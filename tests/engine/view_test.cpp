#include <string>
#include <vector>

#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;

namespace {

class ViewTest : public EngineTest {
protected:
    Director& director() { return Director::instance(); }
};

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

struct ScaleCase {
    const char* what;
    Size design;
    Size frame;
    ResolutionPolicy policy;
    float scaleX, scaleY;
    // The design point (100, 200) in the frame, y down from the top.
    Vec2 framePoint;
};

TEST_F(ViewTest, DesignPointsMapOntoTheFrameByThePolicysScaleFactors) {
    const ScaleCase cases[] = {
        // A tall design stretched onto frames of other shapes: each axis on its own.
        {"tall on 1080x1920", {720, 1440}, {1080, 1920}, ResolutionPolicy::ExactFit, 1.5f, 4.0f / 3.0f,
         {150, (1440 - 200) * 4.0f / 3.0f}},
        {"tall on 540x1200", {720, 1440}, {540, 1200}, ResolutionPolicy::ExactFit, 0.75f, 1200.0f / 1440.0f,
         {75, (1440 - 200) * 1200.0f / 1440.0f}},
        {"same size", {720, 1280}, {720, 1280}, ResolutionPolicy::ExactFit, 1, 1, {100, 1080}},
        // Show-all keeps the shape and centres the design: bars left and right here.
        {"show all", {720, 1440}, {1080, 1440}, ResolutionPolicy::ShowAll, 1, 1, {280, 1240}},
        {"no border", {720, 1440}, {1080, 1440}, ResolutionPolicy::NoBorder, 1.5f, 1.5f,
         {150, 1440 - (-360 + 300)}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        director().setFrameSize(c.frame);
        director().setDesignResolution(c.design.width, c.design.height, c.policy);
        EXPECT_FLOAT_EQ(director().getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(director().getScaleY(), c.scaleY);
        Vec2 f = director().designToFrame({100, 200});
        expectNear(f, c.framePoint);
        expectNear(director().frameToDesign(f), {100, 200});
        // The design's corners: bottom left and top right.
        if (c.policy == ResolutionPolicy::ExactFit) {
            expectNear(director().designToFrame({0, 0}), {0, c.frame.height});
            expectNear(director().designToFrame({c.design.width, c.design.height}), {c.frame.width, 0});
        }
    }
}

TEST_F(ViewTest, ATapInFramePointsReachesTheNodeUnderItsDesignPoint) {
    director().createView("tall", {0, 0, 1080, 1920}, 1.0f);
    director().setDesignResolution(720, 1440, ResolutionPolicy::ExactFit);
    Node* node = Node::create();
    node->setContentSize(Size(1, 1));
    scene()->addChild(node);
    std::vector<Vec2> seen;
    TouchListener* l = TouchListener::create();
    l->onBegan = [&](const Touch& t) {
        seen.push_back(t.location);
        return true;
    };
    l->onEnded = [&](const Touch& t) { seen.push_back(t.location); };
    TouchDispatcher::instance().addListenerWithSceneGraphPriority(l, node);

    const Vec2 designPoint(600, 1300);
    EXPECT_TRUE(director().frameTap(director().designToFrame(designPoint)));
    ASSERT_EQ(seen.size(), 2u);
    expectNear(seen[0], designPoint);
    expectNear(seen[1], designPoint);
    // Near the top of a tall screen the frame point is near the top of the frame.
    EXPECT_LT(director().designToFrame(designPoint).y, 200.0f);
}

TEST_F(ViewTest, AViewWithoutADesignSizeMapsToTheOrigin) {
    director().setDesignResolution(0, 0, ResolutionPolicy::ExactFit);
    EXPECT_EQ(director().getScaleX(), 0.0f);
    expectNear(director().frameToDesign({300, 400}), {0, 0});
    EXPECT_TRUE(Log::contains("no design size", LogLevel::Warning));
}

}  // namespace
