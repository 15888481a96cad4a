#pragma once
// The map's layer switch rows of the rotating sale's five offers (ELayers 7 to 11), each added under
// its node name (name ids 2798 to 2802).
void registerSaleOfferLayers();
