// The hand-off between the device's thread and the game thread: callbacks only queue their effect,
// and the game thread applies the queue at the start of the next frame.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/device.h"
#include "tests/support/fixture.h"

using namespace platform;
using tilecore::testing::EngineTest;

namespace {

using HandoffTest = EngineTest;

// Marks when the frame's scheduler has run, to show the effects come before it.
struct UpdateProbe : engine::Node {
    // Must point at a live bool before the first update, which writes through it unchecked.
    bool* ran = nullptr;
    void update(float) override { *ran = true; }
};

// Fires 2000 device events of five kinds while frames run in between. Each effect gets its number
// when its callback fires, so comparing the applied texts with the expected ones checks order,
// loss and duplicates together.
TEST_F(HandoffTest, EffectsApplyOnceInOrderOnTheGameThreadAtTheStartOfFrames) {
    constexpr int kCount = 2000;
    Device& device = Device::instance();
    const std::thread::id gameThread = std::this_thread::get_id();

    // Game-thread state: touched only by the effects and by the test between frames.
    std::vector<std::string> applied;
    std::vector<uint64_t> appliedInFrame;
    bool inFrame = false;
    bool schedulerRan = false;
    int outsideFrame = 0, wrongThread = 0, afterScheduler = 0;

    // Device-thread state.
    std::atomic<int> fired{0};
    // Counted apart and atomic because callbacks, unlike the effects, are expected off the game
    // thread.
    std::atomic<int> firedOnGameThread{0};

    auto handOff = [&](std::string what) {
        if (std::this_thread::get_id() == gameThread) ++firedOnGameThread;
        // The old value is taken, so numbers start at 0 and match the loop's i as long as
        // callbacks fire in call order.
        int seq = fired++;
        // The number and text are copied into the effect because it runs after this call has
        // returned; the rest is shared by reference and outlives the frames run below.
        engine::Director::instance().postToGameThread([&, seq, what = std::move(what)] {
            if (std::this_thread::get_id() != gameThread) ++wrongThread;
            if (!inFrame) ++outsideFrame;
            if (schedulerRan) ++afterScheduler;
            applied.push_back(std::to_string(seq) + " " + what);
            appliedInFrame.push_back(engine::Director::instance().frameCount());
        });
    };
    device.setCallbacks({
        [&] { handOff("watched"); },
        [&](int status) { handOff("status " + std::to_string(status)); },
        [&](int slot, const std::string&) { handOff("bought " + std::to_string(slot)); },
        [&] { handOff("offerwall"); },
        [&] { handOff("big ad"); },
    });

    auto* probe = engine::makeObject<UpdateProbe>();
    probe->ran = &schedulerRan;
    scene()->addChild(probe);
    probe->scheduleUpdate();
    auto runFrame = [&] {
        // Cleared before each frame, so an effect that finds it set ran after this frame's
        // scheduler, not an earlier one's.
        schedulerRan = false;
        inFrame = true;
        frame();
        inFrame = false;
    };

    std::vector<std::string> expected;
    for (int i = 0; i < kCount; ++i) {
        std::string what;
        switch (i % 5) {
            case 0:
                // Slots run from 1 to 46: i = 50 gives 50 % 46 + 1 = 5, so the expected entry is
                // "50 bought 5".
                device.completePurchase(i % 46 + 1);
                what = "bought " + std::to_string(i % 46 + 1);
                break;
            case 1:
                device.reportVideoStatus(i % 3);
                what = "status " + std::to_string(i % 3);
                break;
            case 2:
                device.reportVideoWatched();
                what = "watched";
                break;
            case 3:
                device.reportOfferwallStatus();
                what = "offerwall";
                break;
            case 4:
                device.reportOwnBigAd();
                what = "big ad";
                break;
        }
        expected.push_back(std::to_string(i) + " " + what);
        // Frames run while the device thread is firing.
        if (i % 7 == 0) runFrame();
    }
    // The last callbacks must have queued their effects before the final frame, or some would
    // still be missing from applied.
    device.waitIdle();
    runFrame();

    EXPECT_EQ(fired.load(), kCount);
    EXPECT_EQ(firedOnGameThread.load(), 0);
    EXPECT_EQ(applied, expected);
    EXPECT_EQ(wrongThread, 0);
    EXPECT_EQ(outsideFrame, 0);
    EXPECT_EQ(afterScheduler, 0);
    // Equal frame numbers are fine, since one frame may apply many effects; only a step back
    // fails.
    for (std::size_t i = 1; i < appliedInFrame.size(); ++i)
        ASSERT_LE(appliedInFrame[i - 1], appliedInFrame[i]) << "effect " << i;

    // Nothing is left over or applied twice.
    EXPECT_EQ(engine::Director::instance().queuedCount(), 0u);
    runFrame();
    EXPECT_EQ(applied.size(), expected.size());
}

TEST_F(HandoffTest, EffectWaitsForTheNextFrame) {
    Device& device = Device::instance();
    std::vector<int> slots;
    NativeCallbacks cb;
    // The slot is captured by value because the effect outlives the callback's arguments.
    cb.itemBought = [&](int slot, const std::string&) {
        engine::Director::instance().postToGameThread([&slots, slot] { slots.push_back(slot); });
    };
    device.setCallbacks(cb);
    device.completePurchase(4);
    // The same slot again, so that merging equal purchases would show up as one entry instead of
    // two.
    device.completePurchase(4);
    device.waitIdle();
    // Both callbacks have finished by now, yet no frame has run, so the effects may only be
    // queued.
    EXPECT_TRUE(slots.empty());
    EXPECT_EQ(engine::Director::instance().queuedCount(), 2u);
    frame();
    EXPECT_EQ(slots, (std::vector<int>{4, 4}));
}

}  // namespace
