#include "game/merge/layer_merge_ticket_gain.h"

// Placeholder until the row is built.
void registerMergeTicketGain() {}
