/*
 * Chooses channel menu entries by unit code; 'U' and 'u' get the HF voltage entry instead of the
 * unit formula.
 */
#include "viewer/ChannelMenus.h"

namespace dz {

ChannelMenuOffer ChannelMenuOfferFor(char u) {
    ChannelMenuOffer offer;
    offer.TeslaGauss = u == 'B' || u == 'b';
    offer.HfVoltage = u == 'U' || u == 'u';
    offer.UnitFormula = u != 'U' && u != 'u';
    offer.PowerDensity = u == 'P';
    return offer;
}

} // namespace dz
