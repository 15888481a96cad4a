#pragma once
// The treasure-express sale. For now its clock, which the tile puzzle asks before it puts
// treasure-express tickets on tiles.
#include <cstdint>

#include "engine/node.h"

class TreasureExpressLayer : public engine::Layer {
public:
    static constexpr const char* kEndTimeKey = "treasure_express_endtime";
    static constexpr int kWindowSeconds = 86400;

    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // starts the sale.
    static int32_t endTime;
};
