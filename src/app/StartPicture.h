#pragma once
// The start window's picture and the program icon, drawn rather than stored, so they stay crisp
// at every window size and screen scale.
#include <QIcon>
#include <QRect>

class QPainter;

namespace dz {

enum class StartButton { None, See, Set };

struct StartPictureState {
    StartButton Hover = StartButton::None;   // lit under the mouse
    StartButton Pressed = StartButton::None; // pushed in while the mouse button is down
};

// Draws the 1208 × 743 start picture stretched into rect: the "see" and "set" buttons fill
// SeeRegion and SetRegion of app/StartWindowLogic.h in picture pixels.
void paintStartPicture(QPainter& painter, const QRect& rect, const StartPictureState& state);

// The program icon in the usual sizes.
QIcon ProgramIcon();
// One size of it, for tests and for the window manager.
QImage ProgramIconImage(int size);
// The icon into (0, 0, size, size) of any paint device (an image, an SVG file).
void PaintProgramIcon(QPainter& painter, double size);

} // namespace dz
