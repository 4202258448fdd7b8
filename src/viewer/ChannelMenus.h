#pragma once
// What the channel menus offer for a channel, by its unit code.
namespace dz {

struct ChannelMenuOffer {
    bool TeslaGauss = false;   // the nT/mG switch: flux densities
    bool HfVoltage = false;    // HF voltage to power density: voltages
    bool UnitFormula = false;  // the unit formula: everything but voltages
    bool PowerDensity = false; // power density to field strength: power densities
    bool operator==(const ChannelMenuOffer&) const = default;
};

ChannelMenuOffer ChannelMenuOfferFor(char unitCode);

} // namespace dz
