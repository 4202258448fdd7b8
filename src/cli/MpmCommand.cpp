// diridez-cli mpm: read a multi-point file as the MPM window does, optionally convert, report the
// data sets; -o has the copy-all picture drawn (MpmPicture.h) as PNG, SVG or PDF.
#include "analysis/HFUnits.h"
#include "base/Errors.h"
#include "cli/Cli.h"
#include "cli/MpmPicture.h"
#include "export/PictureFormat.h"
#include "mpm/MPMFile.h"
#include "recording/FileKinds.h"

#include <QString>
#include <cmath>

namespace dz::cli {

// Set during static initialisation when MpmPicture.cpp is linked. Run calls it only for -o.
MpmPictureWriter writeMpmPicture = nullptr;

namespace {

// Needs exactly two comma-separated numbers that equal one of the dialog's range and voltage
// pairs. "20,2" finds the range whose full scale is 20 and the 2 V output and returns their
// HfFactor. "20.0, 2" matches as well, while "30,2" or "20" throws.
double ParseHF(const QString& text) {
    const QStringList parts = text.split(',');
    bool ok1 = false, ok2 = false;
    // Without exactly two parts both ok flags stay false, the loop never runs, and the usage error
    // follows.
    const double range = parts.size() == 2 ? parts[0].trimmed().toDouble(&ok1) : 0;
    const double volts = parts.size() == 2 ? parts[1].trimmed().toDouble(&ok2) : 0;
    // Only the choices the HF unit dialog offers.
    for (int r = 0; ok1 && ok2 && r < HFRangeCount; ++r)
        for (int v = 0; v < HFOutputCount; ++v)
            if (HFRangeFullScale(r) == range && HFOutputVoltage(v) == volts) return HfFactor(r, v);
    throw UsageError("--hf needs RANGE,VOLTS: a measuring range of the HF unit dialog in uW/m^2 (2, 20, 200, "
                     "2000, 20000, 200000 or 2000000) and its output voltage (1 or 2)");
}

// The index passed to SetRelMode for every data set: abs 0, avg 1, max 2, min 3.
int ParseMode(const QString& text) {
    if (text == "abs") return 0;
    if (text == "avg") return 1;
    if (text == "max") return 2;
    if (text == "min") return 3;
    throw UsageError("--mode must be abs, avg, max or min");
}

// One entry per point, with the count clamped to 0..MaxPoints so a stray PointCount cannot read
// past Values. Non-finite values become null, because JSON has no NaN or infinity.
nlohmann::json Numbers(const TMPDataSet& ds, bool display) {
    nlohmann::json a = nlohmann::json::array();
    const int n = std::clamp(ds.PointCount, 0, TMPDataSet::MaxPoints);
    for (int k = 0; k < n; ++k) {
        const double v = display ? ds.DisplayValue(k) : ds.Values[static_cast<size_t>(k)];
        if (std::isfinite(v))
            a.push_back(v);
        else
            a.push_back(nullptr);
    }
    return a;
}

// Options are checked and parsed before the file is read. The conversions then run in a fixed
// order (nT to mG, then HF, then display mode), and both the picture and the JSON show the
// converted sets.
int Run(const QCommandLineParser& p, const QStringList& args, Context& ctx) {
    if (args.size() != 1) throw UsageError("mpm needs exactly one FILE");
    const std::string path = Bytes(args[0]);
    if (!IsMultiPointFileName(path))
        throw UsageError("Not a multi-point file name (.4PM, .6PM, .9PM, ...): " + path);
    if (p.isSet("o") && OutputPath(p, "o") == StandardOutputPath)
        throw UsageError("-o - is not possible: standard output takes the JSON");
    if (p.isSet("o") && !PictureFormatOf(Bytes(p.value("o"))))
        throw UsageError("-o must name a .png, .svg or .pdf file");
    // -1 keeps each data set's mode as loaded.
    const int mode = p.isSet("mode") ? ParseMode(p.value("mode")) : -1;
    const double hf = p.isSet("hf") ? ParseHF(p.value("hf")) : 0;

    TMPDataSets sets;
    LoadMPMFile(path, sets);
    if (p.isSet("mg")) SwitchMagneticUnit(sets, true);
    if (p.isSet("hf")) ConvertHFDataSets(sets, hf);
    if (mode >= 0)
        for (auto& ds : sets) ds->SetRelMode(mode);

    // The picture is drawn before any JSON is printed, so if it throws, standard output stays
    // empty.
    if (p.isSet("o")) writeMpmPicture(sets, ctx.fs.DecimalSeparator, Bytes(p.value("o")));

    nlohmann::json out;
    out["file"] = ValidUtf8(path);
    out["data_sets"] = nlohmann::json::array();
    for (const auto& ds : sets) {
        nlohmann::json j;
        j["name"] = ValidUtf8(ds->Name);
        j["unit_code"] = ValidUtf8(std::string_view(&ds->UnitCode, 1));
        j["point_count"] = ds->PointCount;
        j["rel_mode"] = ds->RelMode();
        j["values"] = Numbers(*ds, false);
        j["display_values"] = Numbers(*ds, true);
        j["display_texts"] = nlohmann::json::array();
        // Uses the same clamp as Numbers, so display_texts lines up with values and
        // display_values.
        for (int k = 0; k < std::clamp(ds->PointCount, 0, TMPDataSet::MaxPoints); ++k)
            j["display_texts"].push_back(FormatMPValue(ds->DisplayValue(k), ctx.fs.DecimalSeparator));
        j["thresholds"] = {ds->Threshold(1), ds->Threshold(2), ds->Threshold(3)};
        out["data_sets"].push_back(std::move(j));
    }
    PrintJson(ctx, out);
    return 0;
}

// The last function reports that a run draws only when -o is given. Reading and converting alone
// need no drawing.
const bool registered = RegisterCommand({
    "mpm",
    "Read a multi-point file (.4PM, .6PM, .9PM, ...), optionally convert it, report its data sets as JSON.",
    "FILE",
    [](QCommandLineParser& p) {
        p.addOption({"o", "Also write the copy-all picture: .png, .svg or .pdf (one page).", "OUT.png"});
        p.addOption({"mode",
                     "Display mode of every data set: abs, avg, max or min (relative to the mean, maximum or "
                     "minimum).",
                     "mode"});
        p.addOption({"mg", "Convert nT data sets to mG, as the window's nT -> mG command."});
        p.addOption(
            {"hf",
             "Convert HF voltages (mV) to power density as the HF unit dialog with this range (uW/m^2) "
             "and output voltage (V), e.g. 20,2.",
             "RANGE,VOLTS"});
    },
    Run,
    [](const QCommandLineParser& p) { return p.isSet("o"); },
});

} // namespace

} // namespace dz::cli
