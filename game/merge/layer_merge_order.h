#pragma once
// The merge event's customer orders. For now only their reset at a new window; the orders themselves
// come with the orders' own issue of work.
class LayerMergeOrder {
public:
    static constexpr const char* kOrdersKey = "merge_order_datas";
    static constexpr const char* kEndKey = "merge_order_end";
    static void resetProgress();
};
