#pragma once
// What the five offers of the rotating timed sale share. Each shows one fixed bundle that its layout
// draws (goods and price), a title and one or two texts of "exciting_sales.csv", a buy button for its
// store slot and a close button; they differ only in the layout, the frames, the rows and where the
// labels and the buy button sit, which each offer gives as its shape.
#include <vector>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

// A child found by name ids, one below the other, from the panel (child 4 of the root's child 3) or
// from the root's child 3 itself.
struct SaleOfferChild {
    bool fromHolder = false;
    std::vector<int> ids{};
};

struct SaleOfferShape {
    const char* what = "sale offer";
    // The sale's type 0..4: it buys store slot 17 - type and is opened under name id 2798 + type.
    int type = 0;
    int layoutId = 0;
    // The opening plays 0..openTo once; with loopFrom >= 0 it then loops loopFrom..openTo.
    int openTo = 20;
    int loopFrom = -1;
    int closeFrom = 80;
    int closeTo = 100;
    // The panel's child that holds the title picture (8) and the title label (221); 0: the panel.
    int titleHolderId = 0;
    int titleRow = 0;
    // The label set with a style (a number of lines); no ids: the offer has none.
    SaleOfferChild styledLabel{};
    int styledRow = -1;
    int styledLines = 0;
    SaleOfferChild plainLabel{};
    int plainRow = -1;
    SaleOfferChild buyButton{};
};

class SaleOfferPopup : public EventPopup {
public:
    static constexpr const char* kTextTable = "exciting_sales.csv";
    static constexpr int kHolderId = 3;
    static constexpr int kTitlePictureId = 8;
    static constexpr int kTitleLabelId = 221;
    static constexpr int kCloseId = 5;
    static constexpr int kFirstNodeNameId = 2798;
    static constexpr int kSlotOfTypeZero = 17;
    enum ButtonTag { kCloseTag = 0, kBuyTag = 1 };

    static int slotOf(int type) { return kSlotOfTypeZero - type; }
    static int nodeNameIdOf(int type) { return kFirstNodeNameId + type; }

    const SaleOfferShape& shape() const { return *shape_; }
    engine::Button* buyButton() const { return buyButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Node* titlePicture() const { return titlePicture_; }
    engine::Text* titleLabel() const { return titleLabel_; }
    engine::Text* styledLabel() const { return styledLabel_; }
    engine::Text* plainLabel() const { return plainLabel_; }

    // Both buttons, told apart by the tag: the buy asks once for the slot, the close goes.
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

protected:
    // The offer built from its shape; false (logged) when the layout lacks a part.
    bool initShape(const SaleOfferShape& shape);

private:
    engine::Node* find(const SaleOfferChild& child) const;
    void startLoop();

    const SaleOfferShape* shape_ = nullptr;
    engine::Node* holder_ = nullptr;
    engine::Button* buyButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Node* titlePicture_ = nullptr;
    engine::Text* titleLabel_ = nullptr;
    engine::Text* styledLabel_ = nullptr;
    engine::Text* plainLabel_ = nullptr;
};
