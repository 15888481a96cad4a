#include <gtest/gtest.h>

#include "game/building/scene_villa.h"

namespace {

TEST(SceneVillaPieceEntranceTest, EachVillaPopsOrFadesItsPiecesByTheStepsDone) {
    struct Case {
        int villa;
        int steps;
        bool popIn;
        float delay;
    } cases[] = {
        {0, 1, false, 0},   {0, 10, false, 0},  {0, 11, true, 0.4f}, {0, 12, true, 0.4f}, {0, 14, false, 0},
        {0, 15, true, 1.0f}, {0, 16, true, 0.4f}, {0, 18, false, 0},  {0, 19, true, 0.4f}, {0, 24, true, 0.4f},
        {1, 8, true, 0.4f},  {1, 9, false, 0},   {1, 13, true, 1.0f}, {1, 15, false, 0},   {1, 17, true, 0.4f},
        {2, 4, false, 0},   {2, 5, true, 0.4f},  {2, 12, false, 0},   {2, 15, false, 0},   {2, 16, true, 0.4f},
        {3, 12, true, 0.4f}, {3, 14, false, 0},  {3, 19, true, 0.4f}, {3, 20, false, 0},   {3, 21, true, 0.4f},
        {4, 7, false, 0},   {4, 8, true, 0.4f},  {4, 13, true, 0.4f}, {4, 14, false, 0},   {4, 20, false, 0},
        {4, 26, true, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "villa " << c.villa << " after " << c.steps << " steps");
        const SceneVilla::PieceEntrance e = SceneVilla::pieceEntrance(c.villa, c.steps);
        EXPECT_EQ(e.popIn, c.popIn);
        EXPECT_FLOAT_EQ(e.delay, c.delay);
    }
}

}  // namespace
