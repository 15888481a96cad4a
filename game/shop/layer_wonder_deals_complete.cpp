/*
 * Shows the items of a bought deal and passes the player on to the deals layer. init reads the
 * pending deal once into deal_ and sets the icons at the item places of the layout. A tap on the
 * button starts the closing frames, and after kCloseSeconds handOver finds or makes the deals
 * layer before the popup removes itself. movesChain_, which must be set before that moment,
 * decides whether the layer also plays the move of deal_.
 */
#include "game/shop/layer_wonder_deals_complete.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/inventory/item_inventory.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"
#include "game/shop/wonder_deals_layer.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kOkButtonId = 7;
constexpr int kLabelId = 221;
constexpr int kTitlePictureId = 8;
constexpr int kOkTextId = 3;
constexpr int kLabelTextId = 17;
constexpr int kLabelDy = 5;

}  // namespace

bool LayerWonderDealsComplete::init() {
    if (!Layer::init()) return false;
    // It hands over to the deals layer as it closes; that layer lets the chain go on when it closes.
    postsCheckOnClose_ = false;
    if (!openEventLayout(kLayoutId, "wonder deals purchase-complete popup")) return false;
    okButton_ = engine::Layout::child<engine::Button>(panel_, name(kOkButtonId));
    auto* okText = okButton_ ? engine::Layout::child<engine::Text>(okButton_, "Text") : nullptr;
    auto* label = engine::Layout::child<engine::Text>(panel_, name(kLabelId));
    std::array<engine::Node*, 4> places{};
    bool found = okText && label;
    for (int k = 0; k < 4; ++k) {
        // The layout counts its places from 1: index 0 is "Item1" and index 3 is "Item4".
        places[static_cast<std::size_t>(k)] = engine::Layout::child(panel_, "Item" + std::to_string(k + 1));
        found = found && places[static_cast<std::size_t>(k)];
    }
    if (!found) {
        TC_ERROR("wonder deals purchase-complete popup: \"%s\" lacks a child it needs",
                 engine::printable(name(kLayoutId)).c_str());
        // The layout is opened before its children are checked, so a failure here has to clear the
        // layer again.
        removeAllChildren();
        return false;
    }
    okButton_->setTouchEnabled(true);
    bindButton(okButton_, 0, static_cast<Handler>(&LayerWonderDealsComplete::onButtonTouch));
    setLabelTextById(okText, kOkTextId);
    setLabelTextById(label, kLabelTextId);
    // The picture title is optional in the layout.
    if (engine::Node* picture = panel_->getChildByName(name(kTitlePictureId))) {
        // When the layout has no picture, the label is not hidden, whatever the language.
        const bool first = currentLanguageIndex() == 0;
        picture->setVisible(first);
        label->setVisible(!first);
    }

    // The delivery granted the deal already; the popup shows what it was.
    deal_ = WonderDealsLayer::pendingDeal();
    // places and icons_ have four entries each, so a deal may hold at most four items here.
    const int n = WonderDealsLayer::itemCount(deal_);
    for (int k = 0; k < n; ++k) {
        const auto [item, count] = WonderDealsLayer::dealItem(deal_, k);
        engine::Node* icon = ItemInventory::makeIcon(item, count, kLabelDy, true);
        // An item without an icon leaves its place empty and its entry in icons_ null; the others
        // keep their own places.
        if (!icon) continue;
        icon->setScale(kIconScale);
        const engine::Node* place = places[static_cast<std::size_t>(k)];
        icon->setPosition(place->getPosition() + engine::Vec2(0, kIconRise));
        panel_->addChild(icon);
        icons_[static_cast<std::size_t>(k)] = icon;
    }
    return true;
}

void LayerWonderDealsComplete::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type) || sender->getTag() != 0) return;
    closing_ = true;
    if (timeline_) timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    runAfterDelay(
        this,
        [this] {
            // handOver needs the parent, so it has to run while the popup is still attached.
            handOver();
            removeFromParent();
        },
        kCloseSeconds);
    playSoundEffect("aad_abs_ghost");
}

void LayerWonderDealsComplete::handOver() {
    engine::Node* parent = getParent();
    if (!parent) return;
    const std::string layerName = name(WonderDealsLayer::kNameId);
    // A deals layer already open is reused under its name; otherwise a new one is added, even when
    // there is no move to play.
    auto* layer = dynamic_cast<WonderDealsLayer*>(parent->getChildByName(layerName));
    if (!layer) {
        layer = WonderDealsLayer::create();
        if (!layer) {
            TC_WARN("wonder deals purchase-complete popup: the deals layer could not be made");
            return;
        }
        parent->addChild(layer, 0, layerName);
    }
    // The purchase moved the chain on already; the cells only show it.
    if (movesChain_) layer->playTakenMove(deal_);
}
