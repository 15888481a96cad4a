/*
 * Checks the engine's sound calls against the test clock, with state read back by id rather than
 * heard. The engine is called through static functions, so what it holds outlives a test, and the
 * fixture clears it on both sides of each one. Tests start sounds, move time with frame or
 * advance, then ask for state, volume or the record of plays. An ended, stopped or unknown sound
 * reports Error, so that one value stands for "no longer there" throughout.
 */
#include <cmath>
#include <limits>

#include "engine/audio.h"
#include "tests/support/fixture.h"

using namespace engine;
using tilecore::testing::EngineTest;

namespace {

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so both clears run while its
        // environment is in place.
        EngineTest::SetUp();
        AudioEngine::clear();
    }
    void TearDown() override {
        AudioEngine::clear();
        EngineTest::TearDown();
    }
};

TEST_F(AudioTest, IdsIncreaseFromZeroAndEveryPlayIsRecorded) {
    int a = AudioEngine::play2d("sfx/click.ogg");
    int b = AudioEngine::play2d("music/map.ogg", true, 0.5f);
    // The refused play takes no number: the next sound gets 2, not 3, and the record below has
    // three entries for four calls.
    int bad = AudioEngine::play2d("");
    // A volume of 3.0 is clamped as the sound starts, so the record holds 1.0.
    int c = AudioEngine::play2d("sfx/match.ogg", false, 3.0f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(bad, AudioEngine::kInvalidId);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(AudioEngine::played(),
              (std::vector<PlayedSound>{{"sfx/click.ogg", false, 1.0f, 0},
                                        {"music/map.ogg", true, 0.5f, 1},
                                        {"sfx/match.ogg", false, 1.0f, 2}}));
    EXPECT_TRUE(Log::contains("without a file name", LogLevel::Warning));

    // A stopped or ended sound does not give its id back.
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::play2d("sfx/click.ogg"), 3);

    AudioEngine::clear();
    EXPECT_TRUE(AudioEngine::played().empty());
    EXPECT_EQ(AudioEngine::play2d("sfx/click.ogg"), 0);
}

// A long session plays many thousands of cues: the record keeps the recent ones, not all of them.
TEST_F(AudioTest, TheRecordKeepsTheRecentPlaysOnly) {
    // Five times the kept count plus 7 passes the trimming point several times and ends off a
    // round multiple.
    const int plays = static_cast<int>(AudioEngine::kPlayedKept) * 5 + 7;
    for (int i = 0; i < plays; ++i) AudioEngine::play2d("sfx/click.ogg");
    const auto& played = AudioEngine::played();
    // The size may lie between one and two times kPlayedKept, which leaves room to trim in batches
    // instead of at each play.
    ASSERT_GE(played.size(), AudioEngine::kPlayedKept);
    EXPECT_LE(played.size(), 2 * AudioEngine::kPlayedKept);
    EXPECT_EQ(played.back().id, plays - 1);
    // In order, with none missing among those kept.
    for (std::size_t i = 1; i < played.size(); ++i) EXPECT_EQ(played[i].id, played[i - 1].id + 1);
}

TEST_F(AudioTest, EffectEndsAtExactlyItsNominalLengthAndLoopsNever) {
    frame(0.25f);  // not started at time zero
    int effect = AudioEngine::play2d("sfx/click.ogg");
    int music = AudioEngine::play2d("music/map.ogg", true);
    // The steps are binary fractions, so their sums are exact: 0.75 s is still short of the 1 s
    // length, and the next 0.25 s lands on it.
    frame(0.5f);
    frame(0.25f);
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::Playing);
    frame(0.25f);  // 1.0 s after it started
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::Error);
    advance(30.0);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);

    // Frames of 1/60 s: still playing one frame short of the length, ended at it.
    int next = AudioEngine::play2d("sfx/match.ogg");
    // 59 frames make about 0.983 s; the 60th reaches 1 s even though 1/60 has no exact binary
    // form.
    for (int i = 0; i < 59; ++i) frame();
    EXPECT_EQ(AudioEngine::getState(next), AudioState::Playing);
    frame();
    EXPECT_EQ(AudioEngine::getState(next), AudioState::Error);
}

TEST_F(AudioTest, PausedTimeDoesNotCountTowardsTheLength) {
    int effect = AudioEngine::play2d("sfx/click.ogg");
    int music = AudioEngine::play2d("music/map.ogg", true);
    frame(0.5f);
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::Paused);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Paused);
    advance(10.0);
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::Paused);

    AudioEngine::pauseAll();  // a second pause changes nothing
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::Playing);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);
    frame(0.25f);
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::Playing);
    frame(0.25f);  // 0.5 s before the pause and 0.5 s after it
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::Error);

    // A sound that ended before the pause stays ended after the resume.
    int late = AudioEngine::play2d("sfx/match.ogg");
    // A full second ends this sound before the pause, so resumeAll must tell ended sounds from
    // paused ones.
    frame(1.0f);
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(late), AudioState::Error);
    EXPECT_EQ(AudioEngine::getState(music), AudioState::Playing);
}

TEST_F(AudioTest, StopStopAllAndUnknownIds) {
    int a = AudioEngine::play2d("sfx/a.ogg", true);
    int b = AudioEngine::play2d("sfx/b.ogg", true);
    int c = AudioEngine::play2d("sfx/c.ogg");
    AudioEngine::stop(b);
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Playing);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::Error);
    AudioEngine::stop(b);  // twice is harmless
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Error);
    EXPECT_EQ(AudioEngine::getState(c), AudioState::Error);
    AudioEngine::resumeAll();  // nothing comes back
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Error);

    // None of these ids was handed out here, where the sounds have 0 to 2. Each call must cope
    // with them, and setVolume must not create an entry, so the volume still reads 0.
    for (int id : {-1, 99, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(AudioEngine::getState(id), AudioState::Error) << id;
        AudioEngine::stop(id);
        AudioEngine::setVolume(id, 0.5f);
        EXPECT_EQ(AudioEngine::getVolume(id), 0.0f) << id;
    }
    EXPECT_EQ(static_cast<int>(AudioState::None), -1);
}

TEST_F(AudioTest, VolumeIsClampedAndBelongsToOneSound) {
    int a = AudioEngine::play2d("music/map.ogg", true, 0.8f);
    int b = AudioEngine::play2d("music/play.ogg", true);
    struct Case {
        float set, read;
    };
    // The cases run in turn on the same sound. NaN needs its own case because every ordered
    // comparison with it is false, so a simple range check can let it through.
    for (Case c : {Case{0.25f, 0.25f}, Case{-1.0f, 0.0f}, Case{2.0f, 1.0f},
                   Case{std::nanf(""), 0.0f}, Case{0.0f, 0.0f}}) {
        AudioEngine::setVolume(a, c.set);
        EXPECT_EQ(AudioEngine::getVolume(a), c.read) << c.set;
    }
    EXPECT_EQ(AudioEngine::getVolume(b), 1.0f);
}

}  // namespace
