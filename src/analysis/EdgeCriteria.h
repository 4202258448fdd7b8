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

    int ChannelIndex = -1;
    double Mean = 0;
    double StdDev = 0;
    std::array<double, 4> KindValues{}; // value last used for each kind while the dialog is open
    bool ApplyToAll = false;            // apply to all channels

    const std::string& Unit() const { return Unit_; }
    int Kind() const { return Kind_; } // -1: no kind selected
    double Value() const { return Value_; }
    int Decimals() const { return Decimals_; }
    double Increment() const { return Increment_; }
    // The unit shown after the value: the unit for kinds 0 and 3, unit + "/s" for 2, none for 1.
    const std::string& UnitLabel() const { return UnitLabel_; }

    // Set-up calls, in the order the viewer makes them.
    void SetUnit(std::string unit); // also runs ChooseKind
    // Stores the current value for kind k, then selects k (kinds outside 0..3 select nothing).
    void SelectKind(int k);
    // Stores v for the selected kind and shows it.
    void SetValue(double v);

    // Handlers of the controls.
    void ChooseKind();          // a kind was chosen (also when the dialog is shown)
    void ChooseKind(int k);     // the user chose kind k
    void ApplyDefault();        // default value of the selected kind
    void ChangeValue(double v); // the user changed the value

    // Default value of a kind: StdDev, 2, 5000 per second, Mean + StdDev.
    double DefaultValue(int kind) const;

private:
    void PutValue(double v);
    std::string Unit_;
    int Kind_ = -1;
    double Value_ = 0;
    int Decimals_ = 2;
    double Increment_ = 0.01;
    std::string UnitLabel_;
};

// What the viewer does on every change of the dialog: the criterion goes to channel channelIndex, or
// to every channel when all is set; Modified is set. A kind outside 0..3 applies nothing.
void ApplyEdgeCriterion(TRecording& rec, int channelIndex, bool all, int kind, double value);

// The criteria of every channel before the dialog opened, restored when it is cancelled.
std::vector<TChannelStatParams> KeepStatParams(const TRecording& rec);
void RestoreStatParams(TRecording& rec, const std::vector<TChannelStatParams>& kept);

} // namespace dz
