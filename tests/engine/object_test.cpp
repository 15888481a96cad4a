#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "tests/support/fixture.h"

using namespace engine;

namespace {

class ObjectTest : public tilecore::testing::EngineTest {};

// An object whose payload is filled with its own byte, so that a block handed out twice shows.
template <std::size_t Bytes>
struct Payload : Object {
    explicit Payload(unsigned char mark) : mark(mark) { std::memset(bytes, mark, sizeof bytes); }
    bool intact() const {
        return std::all_of(std::begin(bytes), std::end(bytes), [this](unsigned char b) { return b == mark; });
    }
    unsigned char mark;
    unsigned char bytes[Bytes];
};

struct Made {
    Object* object;
    const void* begin;
    std::size_t size;
    bool (*intact)(const Object*);
};

template <std::size_t Bytes>
Made make(unsigned char mark) {
    auto* p = new Payload<Bytes>(mark);
    return {p, p, sizeof(Payload<Bytes>), [](const Object* o) { return static_cast<const Payload<Bytes>*>(o)->intact(); }};
}

// Sizes on both sides of the block sizes, and past the largest block.
std::vector<Made> makeMany(int rounds) {
    std::vector<Made> made;
    for (int r = 0; r < rounds; ++r) {
        const auto mark = static_cast<unsigned char>(made.size() + 1);
        made.push_back(make<1>(mark));
        made.push_back(make<8>(mark));
        made.push_back(make<17>(mark));
        made.push_back(make<200>(mark));
        made.push_back(make<480>(mark));
        made.push_back(make<497>(mark));
        made.push_back(make<2000>(mark));
    }
    return made;
}

TEST_F(ObjectTest, ObjectsOfAnySizeGetAlignedBlocksOfTheirOwn) {
    std::vector<Made> made = makeMany(700);
    // Free every other one and make as many again: the freed blocks come back without touching the rest.
    std::vector<Made> kept;
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (i % 2) {
            made[i].object->release();
        } else {
            kept.push_back(made[i]);
        }
    }
    for (const Made& m : makeMany(350)) kept.push_back(m);

    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans;
    for (const Made& m : kept) {
        const auto at = reinterpret_cast<std::uintptr_t>(m.begin);
        EXPECT_EQ(at % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
        EXPECT_TRUE(m.intact(m.object));
        spans.emplace_back(at, at + m.size);
    }
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i) ASSERT_LE(spans[i - 1].second, spans[i].first) << "two live objects share bytes";
    for (const Made& m : kept) m.object->release();
}

TEST_F(ObjectTest, TheReleasePoolDrainsEveryFrameAndObjectsMadeByTheDrain) {
    struct Spawner : Object {
        explicit Spawner(int* alive, int depth) : alive(alive), depth(depth) { ++*alive; }
        ~Spawner() override {
            --*alive;
            if (depth > 0) (new Spawner(alive, depth - 1))->autorelease();
        }
        int* alive;
        int depth;
    };
    int alive = 0;
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 500; ++i) (new Spawner(&alive, i % 3))->autorelease();
        EXPECT_EQ(ReleasePool::instance().size(), 500u);
        ReleasePool::instance().drain();
        EXPECT_EQ(alive, 0) << "frame " << frame;
        EXPECT_EQ(ReleasePool::instance().size(), 0u);
    }
}

}  // namespace
