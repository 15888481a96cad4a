/*
 * Runs the sale's two popups: one where the player picks the item for a slot, one that shows what
 * a delivered bundle gave. The choice popup reads its bundle, slot and position from index,
 * subIndex and pos, so these have to be set before init. A press on a cell stores the choice in
 * the sale's static state at once; the mark, the refresh of the sale's screen and the removal
 * follow on timers. The completion popup changes nothing in the sale and shows the choices handed
 * to it, so a later pick cannot alter what it lists.
 */
#include "game/shop/flower_sale_popups.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/inventory/item_inventory.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

using F = FlowerSaleLayer;

std::string name(int id) { return getNameTableString(id); }

// Name ids of the select popup's layout.
constexpr int kThreeChoicePanelId = 2896;
constexpr int kFourChoicePanelId = 2897;
constexpr int kChoiceLabelId = 2898;
constexpr int kChoiceCellPrefixId = 2899;
constexpr int kChoiceButtonId = 2900;
constexpr int kSelectionMarkId = 1499;
// A row of F::kTextTable, not a name id like the constants above it.
constexpr int kSelectLabelRow = 3;

// Name ids of the completion popup's layout.
constexpr int kCloseButtonId = 5;
constexpr int kTitleTextId = 221;
constexpr int kCoinLabelId = 1488;
constexpr int kCompleteTitleRow = 4;
// Bundles 0 and 1 show their items in placeholders 0 and 1, bundle 2 in 2, 3 and 4.
constexpr int kFirstPlaceholder[F::kBundleCount] = {0, 0, 2};
// By bundle, like kFirstPlaceholder; the three effects of bundle 2 are drawn a little smaller.
constexpr float kEffectScale[F::kBundleCount] = {0.9f, 0.9f, 0.8f};

// The item's icon centred in holder, in place of its child "content".
void putIcon(engine::Node* holder, int item, int count) {
    // Removed before the new icon is made, so a holder never stacks two; when no icon can be made,
    // the holder is left empty.
    if (engine::Node* old = holder->getChildByName(F::kContentName)) old->removeFromParent();
    engine::Node* icon = ItemInventory::makeIcon(item, count, F::kIconLabelDy, true);
    if (!icon) return;
    const engine::Size size = holder->getContentSize();
    icon->setPosition({size.width / 2, size.height / 2});
    icon->setScale(F::kIconScale);
    // The name is what lets the next call find this icon and replace it.
    holder->addChild(icon, 0, F::kContentName);
}

}  // namespace

// --- the choice of one item slot

bool LayerFlowerSaleSelect::findPanel(Panel& panel, int nameId, int cells) {
    panel.node = engine::Layout::child(root_, name(nameId));
    if (!panel.node) return false;
    panel.label = engine::Layout::child<engine::Text>(panel.node, name(kChoiceLabelId));
    panel.count = cells;
    bool found = panel.label != nullptr;
    for (int c = 0; c < cells; ++c) {
        Cell& cell = panel.cells[static_cast<std::size_t>(c)];
        cell.node = engine::Layout::child(panel.node, name(kChoiceCellPrefixId) + std::to_string(c));
        // A missing cell does not end the search: the remaining cells are still looked up, and the
        // result stays false.
        if (!cell.node) {
            found = false;
            continue;
        }
        cell.mark = engine::Layout::child(cell.node, name(kSelectionMarkId));
        cell.button = engine::Layout::child<engine::Button>(cell.node, name(kChoiceButtonId));
        found = found && cell.mark && cell.button;
    }
    return found;
}

bool LayerFlowerSaleSelect::init() {
    if (!Layer::init()) return false;
    what_ = "flower sale choice";
    // It opens on the sale layer, which stays open behind it.
    postsCheckOnClose_ = false;
    const int bundle = index;
    const int slot = subIndex;
    // The bundle is checked first, so itemSlots is asked only about one that exists. Slot 2 passes
    // for bundle 2, which has three slots, but is refused for bundle 0, which has two.
    if (bundle < 0 || bundle >= F::kBundleCount || slot < 0 || slot >= F::itemSlots(bundle)) {
        TC_WARN("flower sale choice: bundle %d has no item slot %d to pick", bundle, slot);
        return false;
    }
    PopupLayout layout;
    if (!loadPopupLayout(name(kLayoutId), what_.c_str(), layout)) return false;
    root_ = layout.root;
    background_ = dynamic_cast<engine::Widget*>(layout.background);
    // Both panels have to be complete although only one is shown, because the loop below sets the
    // label and visibility of each.
    if (!background_ || !findPanel(panels_[0], kThreeChoicePanelId, F::kChoiceCount - 1) ||
        !findPanel(panels_[1], kFourChoicePanelId, kLargestPanel)) {
        TC_ERROR("flower sale choice: \"%s\" lacks a child it needs", engine::printable(name(kLayoutId)).c_str());
        // Dropped because init fails before the layout is opened on this popup; no pointer into it
        // should stay behind.
        root_ = nullptr;
        background_ = nullptr;
        return false;
    }
    openPopupLayout(this, layout, 200, 0, kOpenTo);
    timeline_ = layout.timeline;

    const auto handler = static_cast<Handler>(&LayerFlowerSaleSelect::onButtonTouch);
    // A tap beside the choices closes.
    background_->setTag(kBackgroundTag);
    background_->setTouchEnabled(true);
    background_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButtonTouch(w, t); });
    for (Panel& p : panels_) {
        setLabelText(p.label, TextFormatter::getCsvString(F::kTextTable, kSelectLabelRow));
        p.node->setVisible(false);
    }
    // Bundles 0 and 1 offer three choices and use panel 0; bundle 2 offers four and uses panel 1.
    shown_ = &panels_[F::choiceCount(bundle) == kLargestPanel ? 1 : 0];
    shown_->node->setVisible(true);
    // The position is converted because a node is placed in its parent's coordinates.
    if (engine::Node* parent = shown_->node->getParent()) shown_->node->setPosition(parent->convertToNodeSpace(pos));
    for (int c = 0; c < shown_->count; ++c) {
        Cell& cell = shown_->cells[static_cast<std::size_t>(c)];
        // All marks start hidden, even that of a choice stored earlier; a mark appears only on the
        // cell pressed now.
        cell.mark->setVisible(false);
        // The cell's number serves as the button's tag, and onButtonTouch stores that tag as the
        // choice.
        bindButton(cell.button, c, handler);
        putIcon(cell.node, F::selectItems[bundle][slot][c], F::selectItemsCounts[bundle][slot][c]);
    }
    return true;
}

// Null until init has chosen a panel, and for a number beyond the cells of the panel shown.
engine::Node* LayerFlowerSaleSelect::cell(int c) const {
    if (!shown_ || c < 0 || c >= shown_->count) return nullptr;
    return shown_->cells[static_cast<std::size_t>(c)].node;
}

engine::Button* LayerFlowerSaleSelect::choiceButton(int c) const {
    if (!shown_ || c < 0 || c >= shown_->count) return nullptr;
    return shown_->cells[static_cast<std::size_t>(c)].button;
}

engine::Node* LayerFlowerSaleSelect::selectionMark(int c) const {
    if (!shown_ || c < 0 || c >= shown_->count) return nullptr;
    return shown_->cells[static_cast<std::size_t>(c)].mark;
}

void LayerFlowerSaleSelect::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    // The popup stays on screen while its closing timers run; this keeps a second tap from
    // changing the choice or starting another close.
    if (closing_) return;
    const int tag = sender->getTag();
    // Told apart by pointer before the tag is used as a cell number. Closing this way leaves the
    // stored choice as it was.
    if (sender == background_) {
        if (type != engine::TouchEventType::Ended) return;
        closing_ = true;
        playSoundEffect("aad_far_if");
        if (timeline_) timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
        runAfterDelay(this, [this] { removeFromParent(); }, kGoneSeconds);
        return;
    }
    if (!buttonReleased(sender, type) || !shown_ || tag < 0 || tag >= shown_->count) return;
    // Set before the timers start, so the first accepted press is the only one that counts.
    closing_ = true;
    // Stored in the frame of the press; the popup only shows it going.
    F::setChoice(index, subIndex, tag);
    shown_->cells[static_cast<std::size_t>(tag)].mark->setVisible(true);
    playSoundEffect("aad_abs_ghost");
    runAfterDelay(
        this,
        [this] {
            if (timeline_) timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
            // The sale's screen is a sibling of this popup, found by name when the timer fires
            // rather than kept as a pointer, since it may have been closed by then.
            engine::Node* parent = getParent();
            if (auto* sale = parent ? dynamic_cast<F*>(parent->getChildByName(name(F::kNameId))) : nullptr)
                sale->refresh();
            runAfterDelay(this, [this] { removeFromParent(); }, kGoneSeconds);
        },
        kPickedSeconds);
}

// --- the thanks for a bought bundle

bool LayerFlowerSaleComplete::init(const FlowerSaleLayer::Choices& granted) {
    if (!Layer::init()) return false;
    // Shown by the delivery over whatever screen is open; the auto-popups do not wait for it.
    postsCheckOnClose_ = false;
    const int bundle = buyIndex;
    if (bundle < 0 || bundle >= F::kBundleCount) {
        TC_WARN("flower sale purchase-complete popup: bundle %d does not exist", bundle);
        return false;
    }
    if (!openEventLayout(kLayoutId, "flower sale purchase-complete popup")) return false;
    closeButton_ = engine::Layout::child<engine::Button>(panel_, name(kCloseButtonId));
    auto* closeText = closeButton_ ? engine::Layout::child<engine::Text>(closeButton_, "Text") : nullptr;
    titleText_ = engine::Layout::child<engine::Text>(panel_, name(kTitleTextId));
    coinLabel_ = engine::Layout::child<engine::TextBMFont>(panel_, name(kCoinLabelId));
    bool found = closeText && titleText_ && coinLabel_;
    // Only this bundle's placeholders are required: 0 and 1 for bundles 0 and 1, 2 to 4 for bundle
    // 2.
    const int slots = F::itemSlots(bundle);
    for (int j = 0; j < slots; ++j)
        found = found && engine::Layout::child(panel_, kPlaceholderPrefix + std::to_string(kFirstPlaceholder[bundle] + j));
    if (!found) {
        TC_ERROR("flower sale purchase-complete popup: \"%s\" lacks a child it needs",
                 engine::printable(name(kLayoutId)).c_str());
        removeAllChildren();
        return false;
    }
    bindButton(closeButton_, 0, static_cast<Handler>(&LayerFlowerSaleComplete::onButtonTouch));
    setLabelTextById(closeText, kOkTextId);
    setLabelText(titleText_, TextFormatter::getCsvString(F::kTextTable, kCompleteTitleRow));
    coinLabel_->setString(TextFormatter::formatNumber(F::rewardCoins[bundle]));
    // What the delivery granted; a slot granted nothing shows nothing.
    for (int j = 0; j < slots; ++j) {
        // Slot 0 of slotReward is the coins, hence j + 1. For bundle 0 with choices {2, 0, -1}, j
        // = 0 gives item 15 five times and j = 1 gives item 3 ten times, in placeholders 0 and 1.
        const auto [item, count] = F::slotReward(bundle, j + 1, granted);
        if (count <= 0) continue;
        engine::Node* effect = ItemInventory::makeRewardEffectForItem(item, count, F::kIconLabelDy, true);
        if (!effect) continue;
        effect->setScale(kEffectScale[bundle]);
        placeholder(kFirstPlaceholder[bundle] + j)->addChild(effect);
    }
    return true;
}

// Null before the layout is open; the number is the placeholder's own in the layout, not the item
// slot's.
engine::Node* LayerFlowerSaleComplete::placeholder(int number) const {
    return panel_ ? engine::Layout::findByPath(panel_, kPlaceholderPrefix + std::to_string(number)) : nullptr;
}

void LayerFlowerSaleComplete::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    closePopup();
    playSoundEffect("aad_abs_ghost");
}
