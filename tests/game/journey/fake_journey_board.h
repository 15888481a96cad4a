/*
 * Builds a scroll view, a die and a counter in code at fixed places, so that a test needs no board
 * layout. A test sets offset and showsExtraCoins first, hands the layer over as a JourneyBoardView
 * and reads the counts afterwards. The other calls count, record or answer; takeBalloon() alone
 * writes to JourneyState.
 */
#pragma once
// A stand-in for the journey board that records what the journey's other screens ask of it: a scroll
// view, a die and a journey-coin counter to fly to, a balloon offset to answer.
#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/journey/journey_board_view.h"
#include "game/journey/journey_state.h"

class FakeJourneyBoard : public engine::Layer, public JourneyBoardView {
public:
    static FakeJourneyBoard* create() { return engine::makeObject<FakeJourneyBoard>(); }
    bool init() override {
        if (!Layer::init()) return false;
        scroll = engine::ScrollView::create();
        scroll->setContentSize({720, 1280});
        // The content is 6000 high in a view of 1280, which leaves 4720 to scroll, so a scrolled
        // percentage has a meaning.
        scroll->setInnerContainerSize({720, 6000});
        addChild(scroll);
        die = engine::Node::create();
        die->setPosition({600, 150});
        addChild(die);
        counter = engine::Node::create();
        counter->setPosition({500, 1200});
        addChild(counter);
        return true;
    }
    engine::ScrollView* boardScrollView() override { return scroll; }
    void refresh() override {
        ++refreshes;
        // Taken at the moment of the refresh, so a test can tell whether the scroll was set before
        // it.
        percentAtRefresh = scroll->getScrolledPercentVertical();
    }
    void refreshCounters() override { ++counterRefreshes; }
    bool extraCoinsIconVisible() const override { return showsExtraCoins; }
    void showExtraCoinsOnCells() override { ++coinShows; }
    int balloonOffset() override { return offset; }
    int takeBalloon() override {
        ++balloonsTaken;
        // With the token on cell 10 and an offset of 16 this stores 26.
        JourneyState::setTokenCell(JourneyState::tokenCell() + offset);
        return offset;
    }
    void releaseBalloon(engine::Vec2) override { ++balloonsReleased; }
    void addJourneyCoins(int n) override {
        shownCoins.push_back(n);
        // Nothing is credited here, so the value tells whether the caller had stored the coins
        // before showing them.
        storedWhenShown = JourneyState::journeyCoins();
    }
    engine::Node* dieNode() override { return die; }
    engine::Node* journeyCoinsCounter() override { return counter; }

    engine::ScrollView* scroll = nullptr;
    engine::Node* die = nullptr;
    engine::Node* counter = nullptr;
    int offset = 0;
    bool showsExtraCoins = false;
    int refreshes = 0;
    float percentAtRefresh = -1;
    int counterRefreshes = 0;
    int coinShows = 0;
    int balloonsTaken = 0;
    int balloonsReleased = 0;
    std::vector<int> shownCoins;
    int storedWhenShown = -1;
};
