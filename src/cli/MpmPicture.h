#pragma once
// The copy-all picture that `mpm -o` writes. The mpm command itself draws nothing, so that the
// tool without drawing can read multi-point files; the picture comes from MpmPicture.cpp, which
// only the drawing tool links.
#include "mpm/MPMFile.h"

#include <string>

namespace dz::cli {

// Draws the picture of `sets` and writes it to `path` as PNG, SVG or PDF, by the extension.
using MpmPictureWriter = void (*)(const TMPDataSets& sets, char decimalSeparator, const std::string& path);

// Null in a program without drawing; a run of `mpm -o` never gets there (it needs drawing).
extern MpmPictureWriter writeMpmPicture;

} // namespace dz::cli
