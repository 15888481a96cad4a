#include "game/minigames/layer_wish_wheel_notice.h"

#include "engine/layout.h"
#include "game/minigames/layer_wish_wheel.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

bool LayerWishWheelNotice::init() {
    if (!Layer::init()) return false;
    if (!openEventLayout(kLayoutId, "wish wheel notice")) return false;
    closeButton_ = bindPanelButton(kCloseButtonId, 0, &EventPopup::closePopupOnTagZero);
    secondButton_ = bindPanelButton(kSecondButtonId, 1, &EventPopup::closePopupOnTagZero);
    if (secondButton_)
        if (auto* text = engine::Layout::child<engine::Text>(secondButton_, "Text"))
            setLabelText(text, TextFormatter::getCsvString(LayerWishWheel::kTextTable, 16));
    LayerWishWheel::loopLights(engine::Layout::child(panel_, getNameTableString(LayerWishWheel::kLightGroupId)));
    // The text takes row 15; row 13, the event's name, goes to the title, which is what a title is
    // for (the label of row 15 would otherwise be overwritten at once).
    if (auto* text = engine::Layout::child<engine::Text>(panel_, getNameTableString(kTextId)))
        setLabelText(text, TextFormatter::getCsvString(LayerWishWheel::kTextTable, 15));
    if (auto* title = engine::Layout::child<engine::Text>(panel_, getNameTableString(kTitleId)))
        setLabelText(title, TextFormatter::getCsvString(LayerWishWheel::kTextTable, 13));
    return true;
}
