#pragma once
// The edge-criteria dialog without its controls (EdgeCriteriaDialog): the selected kind, the value of the
// spin edit with its decimals, the value last used per kind, the defaults, and the live
// application of every change to the recording.
#include "recording/Recording.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace dz {

constexpr double KritWertMax = 1e99; // the spin edit accepts 0 .. 1e99

class EdgeCriteriaForm {
public:
    // Called after every change of kind or value (the viewer applies the criterion and repaints).
    std::function<void()> OnChange;

    int KanalIdx = -1;
    double Mittel = 0;
    double StdAbw = 0;
    std::array<double, 4> Werte{}; // value last used for each kind while the dialog is open
    bool AlleBox = false;          // apply to all channels

    const std::string& Einheit() const { return Einheit_; }
    int Kind() const { return Kind_; } // -1: no kind selected
    double Wert() const { return Wert_; }
    int Decimals() const { return Decimals_; }
    double Increment() const { return Increment_; }
    // The unit shown after the value: the unit for kinds 0 and 3, unit + "/s" for 2, none for 1.
    const std::string& UnitLabel() const { return UnitLabel_; }

    // Set-up calls, in the order the viewer makes them.
    void SetEinheit(std::string unit); // also runs KritClick
    // Stores the current value for kind k, then selects k (kinds outside 0..3 select nothing).
    void SelectKind(int k);
    // Stores v for the selected kind and shows it.
    void SetValue(double v);

    // Handlers of the controls.
    void KritClick();          // a kind was chosen (also when the dialog is shown)
    void KritClick(int k);     // the user chose kind k
    void VorgabeClick();       // default value of the selected kind
    void WertChange(double v); // the user changed the value

    // Default value of a kind: StdAbw, 2, 5000 per second, Mittel + StdAbw.
    double DefaultValue(int kind) const;

private:
    void PutValue(double v);
    std::string Einheit_;
    int Kind_ = -1;
    double Wert_ = 0;
    int Decimals_ = 2;
    double Increment_ = 0.01;
    std::string UnitLabel_;
};

// What the viewer does on every change of the dialog: the criterion goes to channel kanalIdx, or
// to every channel when all is set; Modified is set. A kind outside 0..3 applies nothing.
void ApplyEdgeCriterion(TRecording& rec, int kanalIdx, bool all, int kind, double value);

// The criteria of every channel before the dialog opened, restored when it is cancelled.
std::vector<TChannelStatParams> KeepStatParams(const TRecording& rec);
void RestoreStatParams(TRecording& rec, const std::vector<TChannelStatParams>& kept);

} // namespace dz
