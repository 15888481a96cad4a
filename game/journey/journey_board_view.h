#pragma once
// What the journey's popups ask of an open journey board: its scroll view and a redraw of the whole
// board from the journey state. The board layer implements it.
namespace engine {
class ScrollView;
}  // namespace engine

class JourneyBoardView {
public:
    static constexpr int kNameId = 1284;

    virtual ~JourneyBoardView() = default;
    // The scrolled board; null when it has none.
    virtual engine::ScrollView* boardScrollView() = 0;
    virtual void refresh() = 0;
};
