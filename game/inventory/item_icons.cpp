// The items' icons, the reward effects around them, and the flight of a won item to its counter.
#include <cstdio>
#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/inventory/item_inventory.h"
#include "game/services/label_setters.h"
#include "game/services/reward_journal.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

constexpr int kBitmapLabelId = 37;
constexpr int kFirstPictureId = 74;
constexpr int kSecondPictureId = 75;
constexpr int kPictureId = 89;
constexpr int kEffectLayoutId = 34;
constexpr int kBandLayoutId = 41;
constexpr int kContentId = 3;
constexpr int kHolderId = 36;
constexpr int kRaysId = 39;
constexpr float kRaySeconds = 10.0f;
constexpr float kFlightSeconds = 1.0f;

std::string name(int id) { return getNameTableString(id); }

// The same ids for which amountText returns an empty text; the two lists have to be kept in step.
bool hasNoAmount(int id) { return id == 27 || id == 41; }

// The plain "Text" label and the bitmap label of an icon; either may be missing from a layout.
struct IconLabels {
    engine::Text* plain = nullptr;
    engine::TextBMFont* bitmap = nullptr;
};

IconLabels labelsOf(engine::Node* icon) {
    return {engine::Layout::child<engine::Text>(icon, "Text"),
            engine::Layout::child<engine::TextBMFont>(icon, name(kBitmapLabelId))};
}

// Loads an effect layout, puts the icon in its holder and loops its timeline 0..120.
engine::Node* wrapIcon(int layoutId, engine::Node* icon, engine::Node** holderOut) {
    // The icon is attached only after the whole layout has been found. On null it is still without
    // a parent, and the callers give up on it too.
    const std::string file = name(layoutId);
    engine::Node* root = engine::Layout::loadNode(file);
    engine::Node* content = root ? engine::Layout::child(root, name(kContentId)) : nullptr;
    engine::Node* holder = content ? engine::Layout::child(content, name(kHolderId)) : nullptr;
    if (!holder) {
        TC_ERROR("reward effect: \"%s\" cannot be made with its holder", engine::printable(file).c_str());
        return nullptr;
    }
    holder->addChild(icon);
    if (engine::Timeline* timeline = engine::Layout::loadTimeline(file)) {
        root->runAction(timeline);
        timeline->gotoFrameAndPlay(0, 120, true);
    }
    // Despite the parameter's name this hands back the content node, the holder's parent, because
    // the callers look for the rays among its children.
    if (holderOut) *holderOut = content;
    return root;
}

}  // namespace

// Maps an item id to the name id of its icon layout. 0 means that there is none, as for 11..13,
// negative ids and ids above 42, and makeIcon then returns null.
int ItemInventory::iconLayoutId(int id) {
    if (id >= 0 && id <= 10) return 51 + id;
    // The offset drops by 3 to make up for the ids 11..13: item 10 gives 61 and item 14 gives 62.
    if (id >= 14 && id <= 21) return 48 + id;
    // Items 22 and 23 are crossed, 71 and 70, so they cannot be folded into a range.
    if (id == 22) return 71;
    if (id == 23) return 70;
    if (id == 24) return 72;
    // Two items share this layout; makeIcon shows the picture that belongs to the id.
    if (id == 25 || id == 26) return 73;
    // Name id 89 is the journey dice's picture child, so the ids from 40 on sit one further.
    if (id >= 27 && id <= 39) return 49 + id;
    if (id >= 40 && id <= 42) return 50 + id;
    return 0;
}

std::string ItemInventory::amountText(int id, int n) {
    char text[48];
    switch (id) {
        case 7: case 8: case 9: case 10: case 16: case 18:
            return std::to_string(n) + "min";
        case 14: case 25: case 26:
            return TextFormatter::formatNumber(n);
        case 22:
            // Thousands and one further digit, cut and not rounded: both 12500 and 12590 give
            // "+12,5k".
            std::snprintf(text, sizeof text, "+%d,%dk", n / 1000, (n % 1000) / 100);
            return text;
        case 33: case 34: case 35: case 36: case 37:
            return std::to_string(n) + "%";
        case 40:
        {
            std::string out = "+";
            // Whole thousands only: 2500 gives "+2K" and 999 gives "+0K".
            out += std::to_string(n / 1000);
            out += 'K';
            return out;
        }
        case 27: case 41:
            return "";
        default:
        {
            std::string out = "X";
            out += std::to_string(n);
            return out;
        }
    }
}

engine::Node* ItemInventory::makeIcon(int id, int n, int labelDy, bool bitmapLabel) {
    // Id -1 asks for an empty node, so the caller gets something to place; other ids without a
    // layout give null.
    if (id == -1) return engine::Node::create();
    const int layout = iconLayoutId(id);
    if (layout == 0) return nullptr;
    const std::string file = name(layout);
    engine::Node* icon = engine::Layout::loadNode(file);
    if (!icon) {
        TC_ERROR("item %d: its icon \"%s\" cannot be made", id, engine::printable(file).c_str());
        return nullptr;
    }
    if (id == 25 || id == 26) {
        if (engine::Node* first = engine::Layout::child(icon, name(kFirstPictureId))) first->setVisible(id == 25);
        if (engine::Node* second = engine::Layout::child(icon, name(kSecondPictureId))) second->setVisible(id == 26);
    }
    const EventItem* owner = id >= 0 ? eventItem(static_cast<GameItem>(id)) : nullptr;
    // The layout's own picture stays when the id has no event item, the event item has no picture
    // function, or that function returns null.
    if (const char* special = owner && owner->picture ? owner->picture() : nullptr) {
        if (auto* picture = engine::Layout::child<engine::Sprite>(icon, name(kPictureId))) picture->setSpriteFrame(special);
    }
    const IconLabels labels = labelsOf(icon);
    const std::string amount = amountText(id, n);
    // Both labels are shifted, not just the visible one, because makeRewardEffect may switch
    // between them afterwards.
    for (engine::Node* label : {static_cast<engine::Node*>(labels.plain), static_cast<engine::Node*>(labels.bitmap)}) {
        if (label && labelDy != 0) label->setPositionY(label->getPositionY() + static_cast<float>(labelDy));
    }
    // The text is set on hidden labels as well: callers that change which label shows do not set
    // the amount again.
    if (labels.plain) {
        labels.plain->setVisible(!bitmapLabel);
        setLabelText(labels.plain, amount);
    }
    if (labels.bitmap) {
        labels.bitmap->setVisible(bitmapLabel);
        labels.bitmap->setString(amount);
    }
    // Item 40 shows its amount on the plain label only; 27 and 41 show none.
    if (id == 40 && labels.bitmap) {
        labels.bitmap->setVisible(false);
        if (labels.plain) labels.plain->setVisible(true);
    }
    // Has to come after the choices above, since it overrides whichever label they made visible.
    if (hasNoAmount(id)) {
        if (labels.plain) labels.plain->setVisible(false);
        if (labels.bitmap) labels.bitmap->setVisible(false);
    }
    return icon;
}

engine::Node* ItemInventory::makeRewardEffect(int id, int n, int labelDy, bool showLabel, bool bitmapLabel) {
    // Asked for with the plain label; the visibility is settled below, once the icon sits in its
    // effect.
    engine::Node* icon = makeIcon(id, n, labelDy, false);
    if (!icon) return nullptr;
    engine::Node* content = nullptr;
    engine::Node* effect = wrapIcon(kEffectLayoutId, icon, &content);
    if (!effect) return nullptr;
    const IconLabels labels = labelsOf(icon);
    if (!showLabel && labels.plain) labels.plain->setVisible(false);
    if (labels.plain && showLabel) labels.plain->setVisible(!bitmapLabel && !hasNoAmount(id));
    if (labels.bitmap) labels.bitmap->setVisible(bitmapLabel && !hasNoAmount(id) && id != 40);
    // One turn in 10 s is 36 degrees a second. Each turn ends at the angle where it began, so the
    // endless repeat shows no jump.
    if (engine::Node* rays = engine::Layout::child(content, name(kRaysId)))
        rays->runAction(engine::RepeatForever::create(engine::RotateBy::create(kRaySeconds, 360.0f)));
    return effect;
}

// Unlike makeRewardEffect, this leaves the labels as makeIcon set them, so item 40 keeps its plain
// label even when the bitmap one is asked for.
engine::Node* ItemInventory::makeRewardEffectForItem(int id, int n, int labelDy, bool bitmapLabel) {
    engine::Node* icon = makeIcon(id, n, labelDy, bitmapLabel);
    if (!icon) return nullptr;
    engine::Node* content = nullptr;
    engine::Node* effect = wrapIcon(kEffectLayoutId, icon, &content);
    if (!effect) return nullptr;
    if (engine::Node* rays = engine::Layout::child(content, name(kRaysId)))
        rays->runAction(engine::RepeatForever::create(engine::RotateBy::create(kRaySeconds, 360.0f)));
    return effect;
}

// The band uses another layout and turns no rays, so it does not ask wrapIcon for the content
// node.
engine::Node* ItemInventory::makeEffectBand(int id, int n, int labelDy, bool showLabel) {
    engine::Node* icon = makeIcon(id, n, labelDy, false);
    if (!icon) return nullptr;
    engine::Node* band = wrapIcon(kBandLayoutId, icon, nullptr);
    if (!band) return nullptr;
    const IconLabels labels = labelsOf(icon);
    if (!showLabel && labels.plain) labels.plain->setVisible(false);
    return band;
}

namespace {

// Flies icon from start to end in parent and settles owner on landing; the owner rides on the icon, so a
// flight cut short settles it when the icon goes.
void launch(engine::Node* icon, engine::Node* parent, engine::Vec2 start, engine::Vec2 end, float scale,
            PendingRewardNode* owner) {
    // A claim made earlier may already hang under a screen and has to be moved; a fresh one has no
    // parent and is simply added.
    if (owner->getParent())
        owner->moveToParent(icon);
    else
        icon->addChild(owner);
    parent->addChild(icon);
    icon->setPosition(start);
    icon->setScale(scale);
    icon->setVisible(false);
    const auto [c1, c2] = ItemInventory::curveControlPoints(start, end);
    // The callback can hold owner as a bare pointer because owner is a child of the icon that runs
    // the action. It settles before RemoveSelf, which takes the owner away along with the icon.
    icon->runAction(engine::Sequence::create({
        engine::Show::create(),
        engine::BezierTo::create(kFlightSeconds, c1, c2, end),
        engine::CallFunc::create([owner] { owner->settle(); }),
        engine::RemoveSelf::create(),
    }));
}

}  // namespace

void ItemInventory::flyToCounter(int id, engine::Node* parent, int n, engine::Vec2 start, engine::Vec2 end,
                                 float scale) {
    // Checked before the cast to GameItem, so an id outside the journal's range is neither
    // credited nor written to the journal.
    if (id < 0 || id > RewardJournal::kLastItem) {
        TC_WARN("flight of item %d: not an item; nothing credited", id);
        return;
    }
    const GameItem item = static_cast<GameItem>(id);
    engine::Node* icon = parent ? makeIcon(id, n, 1, false) : nullptr;
    if (!icon) {
        // Nothing to fly (S12): the reward is credited at once.
        TC_WARN("flight of item %d: no %s; %d credited at once", id, parent ? "icon" : "screen", n);
        changeCount(item, n);
        return;
    }
    // The journal entry is written now and settled on landing; a flight cut short credits it when
    // the icon goes, and a stopped app at the next start.
    PendingRewardNode* owner = PendingRewardNode::create(item, n);
    // Without a journal entry there would be nothing to settle on landing, so the count is changed
    // directly and the icon, not yet added to parent, does not fly.
    if (!owner) {
        changeCount(item, n);
        return;
    }
    launch(icon, parent, start, end, scale, owner);
}

void ItemInventory::flyClaimedToCounter(int id, engine::Node* parent, int n, engine::Vec2 start, engine::Vec2 end,
                                        float scale, PendingRewardNode* claim) {
    // Without a claim nothing is credited, not even n, which here only labels the icon; the amount
    // credited is what the claim holds.
    if (!claim) {
        TC_WARN("flight of item %d: no claim to fly", id);
        return;
    }
    // All three conditions guard makeIcon. An id out of range still settles the claim below, where
    // flyToCounter credits nothing, because this reward is already in the journal.
    engine::Node* icon = parent && id >= 0 && id <= RewardJournal::kLastItem ? makeIcon(id, n, 1, false) : nullptr;
    if (!icon) {
        TC_WARN("flight of item %d: no %s; the claimed %d credited at once", id, parent ? "icon" : "screen",
                RewardJournal::pendingCount(claim->entry()));
        // Settled first, then taken out of whatever parent it had, since no icon will carry it
        // away.
        claim->settle();
        claim->removeFromParent();
        return;
    }
    launch(icon, parent, start, end, scale, claim);
}
