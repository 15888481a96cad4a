#pragma once
// The villa view, in its smallest form: the five villas with their furniture pieces and star price,
// the villa stars the player owns (three per won level), which villa is being furnished and whether
// the villa is shown on the map instead of the island build view. The rooms themselves, their
// furniture and pets come with the villa's own screens.
#include "engine/node.h"
#include "engine/object.h"

class SceneVilla : public engine::Layer {
public:
    static constexpr const char* kStarKey = "top_star_num";
    static constexpr const char* kFirstClearKey = "firstClearHouse";
    static constexpr const char* kMaxPetKey = "maxPetIndex";
    static constexpr const char* kRedDotKey = "show_villa_red_dot";
    // Keys of one villa: the prefix and the villa index.
    static constexpr const char* kFurnitureKeyPrefix = "furnitureIndex_";
    static constexpr const char* kUnlockKeyPrefix = "unlock_pet_";
    static constexpr const char* kCompleteKeyPrefix = "complete_pet_";
    static constexpr int kVillaCount = 5;
    static constexpr int kStepCounts[kVillaCount] = {24, 29, 27, 26, 26};

    // The villa being furnished, 0..4.
    static inline int m_petIndex = 0;
    static inline bool isShow = false;
    // The villa view now on the map, or null; cleared when it goes.
    static inline SceneVilla* instance = nullptr;

    static int getStarCount();
    static void setStarCount(int stars);
    // Furniture pieces in villa v, and the stars one costs: 3 in the first villa, 6 in the others.
    static int villaStepCount(int villa);
    static int stepCost(int villa);
    // Pieces built in villa v, read within 0..its step count.
    static int builtSteps(int villa);
    // The star price of a piece in the villa being furnished.
    static int buildCost() { return stepCost(m_petIndex); }
    // On entering the map: villa 0 unlocked, the red dot cleared, the highest unlocked villa chosen,
    // and the villa shown until the fifth one is complete.
    static void prepareVillaData();
    // The chain's star wave: the villa shown, more than two stars, and the first villa not cleared.
    static bool shouldShowStarWave();
    static void resetStatics() {
        isShow = false;
        m_petIndex = 0;
        instance = nullptr;
    }

    static SceneVilla* create() { return engine::makeObject<SceneVilla>(); }
    ~SceneVilla() override;
    const char* typeName() const override { return "SceneVilla"; }
};
