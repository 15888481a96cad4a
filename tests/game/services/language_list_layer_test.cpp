/*
 * Drives the language list by taps on the running scene and checks the language it stores, the
 * texts, marker and sounds that follow, and how it closes. The fixture first writes a text table
 * with translations; open() then puts a list on the scene and runs past its opening, and
 * tapEntry() scrolls an entry into view before tapping it. Two tests look at a list straight from
 * create(), before a frame has run. List positions and language numbers are two different orders:
 * position 2 stores language 1.
 */
#include "game/services/language_list_layer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/effects.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"
#include "tests/game/services/services_fixture.h"
#include "tests/game/services/settings_test_support.h"

using tilecore::testing::ChangeRecorder;
using tilecore::testing::filesPlayedFrom;
using tilecore::testing::ServicesTest;
using tilecore::testing::tapOn;

namespace {

class LanguageListTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        writeTextTable("exciting.csv", tilecore::testing::mainTableWithTranslations());
    }

    // An ASSERT cannot stand in a function that returns a value, so a failed create() is recorded
    // by EXPECT and handed on as null; callers must check the result before using it.
    LanguageListLayer* open() {
        LanguageListLayer* list = LanguageListLayer::create();
        EXPECT_NE(list, nullptr);
        if (!list) return nullptr;
        scene()->addChild(list, 0, "LayerLanguages");
        // Runs past the 20 opening frames, so that the taps that follow meet a list at rest.
        advance(0.4);
        return list;
    }
    // Scrolls the list as a finger would until the entry stands in the middle of the view, then taps it.
    static bool tapEntry(LanguageListLayer* list, int position) {
        engine::Button* entry = list->languageButton(position);
        if (!entry) return false;
        engine::ScrollView* view = list->list();
        const float viewHeight = view->getContentSize().height;
        const float lowest = viewHeight - view->getInnerContainerSize().height;
        // With a view 400 high and a container 1000 high, lowest is -600. An entry at 500 gives
        // 200 - 500 = -300 and lands in the middle; one at 900 gives -700 and is held at -600, so
        // entries near the ends stay off the middle. std::clamp needs lowest to be no greater than
        // 0, so the container must be at least as high as the view.
        const float y = std::clamp(viewHeight / 2 - entry->getPositionY(), lowest, 0.0f);
        view->setInnerContainerPosition({0, y});
        return tapOn(entry);
    }
    static std::string text(int id, int language) {
        return tilecore::testing::translated(getStringByIdInLanguage(id, 0), language);
    }
    // Asks the scene by the name that open() gave, so it works without touching a list that may
    // already be gone.
    static bool isOpen() { return engine::Director::instance().getRunningScene()->getChildByName("LayerLanguages"); }
};

TEST_F(LanguageListTest, OpensWithThirtyEntriesItsLabelsAndTheMarkerOnTheCurrentLanguage) {
    selectLanguage(21);
    LanguageListLayer* list = LanguageListLayer::create();
    ASSERT_NE(list, nullptr);
    scene()->addChild(list);
    EXPECT_EQ(filesPlayedFrom(0), std::vector<std::string>{"light/aad_int_variable.ogg"});
    EXPECT_EQ(list->timeline()->getStartFrame(), 0);
    EXPECT_EQ(list->timeline()->getEndFrame(), 20);
    for (int p = 0; p < LanguageListLayer::kLanguages; ++p) {
        ASSERT_NE(list->languageButton(p), nullptr) << p;
        // Tags 0 and 1 belong to the close and confirm buttons, so position 0 has tag 2 and
        // position 29 has tag 31.
        EXPECT_EQ(list->languageButton(p)->getTag(), p + 2);
    }
    EXPECT_EQ(list->languageButton(30), nullptr);
    EXPECT_EQ(list->closeButton()->getTag(), 0);
    EXPECT_EQ(list->confirmButton()->getTag(), 1);
    EXPECT_EQ(list->list()->getScrollBarWidth(), 0.0f);
    // Language 21 is the list's place 11.
    EXPECT_EQ(list->marker()->getPosition(), list->languageButton(11)->getPosition());
    EXPECT_EQ(list->titleLabel()->getString(), text(30, 21));
    EXPECT_EQ(list->confirmLabel()->getString(), text(31, 21));
    // No dimmed backdrop of its own.
    std::vector<engine::Node*> pending = {list};
    // Walks the whole tree with a stack, the list itself included, so a colour layer at any depth
    // is found.
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        EXPECT_EQ(dynamic_cast<engine::LayerColor*>(node), nullptr) << node->getName();
        for (engine::Node* child : node->getChildren()) pending.push_back(child);
    }
}

TEST_F(LanguageListTest, RaisedOnATallScreen) {
    for (int screenType : {0, 1}) {
        setTallScreen(screenType);
        LanguageListLayer* list = LanguageListLayer::create();
        ASSERT_NE(list, nullptr);
        EXPECT_FLOAT_EQ(list->getChildren().at(0)->getPositionY(), screenType ? 80.0f : 0.0f);
    }
}

TEST_F(LanguageListTest, EveryEntryStoresItsLanguageAndTheListPositionReadsItBack) {
    LanguageListLayer* list = open();
    ASSERT_NE(list, nullptr);
    // Indexed by list position, with the language as value: position 11 holds 21 and position 21
    // holds 16. Each of the 30 languages occurs once, which lets languageListPosition() lead back
    // to exactly one position.
    const std::vector<int> order = {0,  2,  1,  4,  3,  5,  6,  7,  8,  9,  10, 21, 13, 17, 22,
                                    26, 20, 24, 25, 27, 14, 16, 12, 18, 11, 23, 19, 15, 28, 29};
    // Backwards, so that each pick changes the stored language.
    for (int p = LanguageListLayer::kLanguages - 1; p >= 0; --p) {
        // Counted before the tap, so the opening sound and those of earlier picks stay out of the
        // comparison.
        const std::size_t before = engine::AudioEngine::played().size();
        ASSERT_TRUE(tapEntry(list, p)) << p;
        EXPECT_EQ(currentLanguageIndex(), order[static_cast<std::size_t>(p)]) << p;
        EXPECT_EQ(languageListPosition(), p);
        EXPECT_EQ(list->marker()->getPosition(), list->languageButton(p)->getPosition()) << p;
        EXPECT_EQ(list->titleLabel()->getString(), text(30, currentLanguageIndex())) << p;
        EXPECT_EQ(list->confirmLabel()->getString(), text(31, currentLanguageIndex())) << p;
        EXPECT_EQ(filesPlayedFrom(before), std::vector<std::string>{"light/aad_far_if.ogg"});
    }
    // Thirty picks later the list is still open: a pick alone does not close it.
    EXPECT_FALSE(list->isClosing());
}

TEST_F(LanguageListTest, APickAnnouncesTheChoiceAndThenTheTextChange) {
    ChangeRecorder recorder;
    LanguageListLayer* list = open();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(tapEntry(list, 2));
    EXPECT_EQ(currentLanguageIndex(), 1);
    // The comparison is exact and ordered, so a repeated post fails it as much as a swapped pair.
    EXPECT_EQ(recorder.posts, (std::vector<std::string>{"lang_changed", "exciting_changed"}));
}

TEST_F(LanguageListTest, EitherButtonClosesOnceAndKeepsTheChoice) {
    struct Case {
        int tag;
        std::vector<std::string> sounds;
    } cases[] = {{LanguageListLayer::kConfirmTag, {"light/aad_abs_ghost.ogg"}},
                 {LanguageListLayer::kCloseTag, {"light/aad_abs_ghost.ogg"}}};
    for (const Case& c : cases) {
        LanguageListLayer* list = open();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(tapEntry(list, 3));
        const std::size_t before = engine::AudioEngine::played().size();
        engine::Button* button = c.tag == LanguageListLayer::kCloseTag ? list->closeButton() : list->confirmButton();
        ASSERT_TRUE(tapOn(button));
        EXPECT_TRUE(list->isClosing());
        EXPECT_EQ(list->timeline()->getStartFrame(), 80);
        EXPECT_EQ(list->timeline()->getEndFrame(), 100);
        EXPECT_EQ(filesPlayedFrom(before), c.sounds);
        // On its way out no press acts.
        tapOn(list->closeButton());
        tapOn(list->confirmButton());
        // The tap must still hit the entry, yet the language stays 4 instead of becoming 0: the
        // press arrives and the closing list ignores it.
        ASSERT_TRUE(tapEntry(list, 0));
        EXPECT_EQ(currentLanguageIndex(), 4);
        EXPECT_EQ(filesPlayedFrom(before), c.sounds);
        // The 20 closing frames must end between 0.3 and 0.35 seconds after the press, which fits
        // 60 frames a second.
        advance(0.3);
        EXPECT_TRUE(isOpen());
        advance(0.05);
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(currentLanguageIndex(), 4);
        // Without this the second round would start at language 4, and its pick of position 3
        // would change nothing.
        selectLanguage(0);
    }
}

TEST_F(LanguageListTest, PositionsOutsideTheListReadLanguageZero) {
    // -1 and 30 lie just outside the range 0 to 29. Language 0 is also the answer for position 0,
    // so the result alone does not tell a bad position from the first entry.
    for (int p : {-1, 30, 1000}) EXPECT_EQ(LanguageListLayer::languageAt(p), 0) << p;
}

}  // namespace
