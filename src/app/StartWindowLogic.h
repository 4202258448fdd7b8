#pragma once
// What the start window decides without a window: the command line, the two active regions of
// the start picture, and which files go to the multi-point viewer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

// The start picture's own size; the regions below are in its pixels.
constexpr int StartPictureWidth = 1208;
constexpr int StartPictureHeight = 743;

// Left, top, right, bottom, all inclusive.
struct PictureRect {
    int Left, Top, Right, Bottom;
};

constexpr PictureRect SeeRegion{830, 110, 1052, 330};
constexpr PictureRect SetRegion{830, 393, 1052, 615};

// True when the mouse position (x, y) in an image control of the given size lies in rect of the
// picture stretched to that control. A control without area holds no region.
bool InsidePictureRect(double x, double y, double controlWidth, double controlHeight,
                       const PictureRect& rect);

// The program's command line (parameters without the program name).
struct StartOptions {
    bool See = false; // -e, --see
    bool Set = false; // -t, --set
    // -s path, --settime=path: the option and its value (empty when the short form is followed
    // by another switch or nothing, or the long form has no "=value").
    std::optional<std::string> SetTime;
    // Parameters that are no option, no option's value and not the "SL" xx pair: the files the
    // user asked to open (whether they exist is for the caller to check).
    std::vector<std::string> Files;
};

StartOptions ParseStartOptions(const std::vector<std::string>& args);

} // namespace dz
