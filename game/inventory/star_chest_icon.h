#pragma once
// The star chest of the main map: it fills by one for each star earned (the map's star flight lands
// the won stars in it) and opens the purple chest when full. The chest discount (GameItem 36) lowers
// its target; its bar and what opening takes still count 20.
#include <string>

#include "engine/object.h"
#include "game/inventory/chest_icon.h"

class StarChestIcon : public ChestIcon {
public:
    static constexpr const char* kProgressKey = "star_chest_star";
    static constexpr const char* kGuideKey = "star_chest_guide";
    static constexpr const char* kNodeName = "ItemStarChestIcon";
    static constexpr int kTipTextId = 34;
    // The stars a chest holds before its discount: the bar and the opening count them.
    static constexpr int kFullStars = 20;
    static constexpr const char* kArrivalEffect = "array/bbe_ste_maintain.plist";
    static constexpr int kArrivalEffectZ = 100;
    // 20 from the start of the process and whenever an icon is made, lowered by the discount.
    static inline int starNeeded = 20;

    // Stores min(starNeeded, max(0, stars + n)), keeping progress that already went beyond the target.
    static void addStars(int n);
    // The stored progress, which may lie beyond starNeeded once a discount lowered it.
    static int count();
    // One star flown into the chest: counted always; the icon attached last (if any) shows it
    // arriving and redraws.
    static void addOneStar();
    // The target with a discount of percent (at least 1): the share in single precision, the product in
    // double, truncated, never below 1.
    static int targetFor(int percent);
    // The icon that addOneStar shows the star on; cleared when it goes.
    static StarChestIcon* attached() { return attached_; }
    static void resetStatics() { starNeeded = 20; }

    static StarChestIcon* create() { return engine::makeObject<StarChestIcon>(); }
    StarChestIcon();
    ~StarChestIcon() override;
    bool init() override;
    const char* typeName() const override { return "StarChestIcon"; }

protected:
    std::string nodeName() const override { return kNodeName; }
    int target() const override { return starNeeded; }
    void applyDiscount(int percent) override { starNeeded = targetFor(percent); }
    float barPercent(int progress, int target) const override;
    int progressAfterOpening(int progress) const override;
    void beforeTipShows() override;
    void afterAttach() override { attached_ = this; }

private:
    void showArrival();
    static inline StarChestIcon* attached_ = nullptr;
};
