#pragma once
// The waits of the viewer window: repaints are gathered until the program is idle, and the hover
// read-out follows the mouse once it rests. Tests set them to zero, so that nothing waits on the
// clock longer than one turn of the event loop.
namespace dz {

struct ViewerDelays {
    int FirstRepaintMs = 100; // from the first repaint request to the first repaint
    // Later repaints wait half as long as the last one took, within these bounds: a slow repaint
    // is not asked for again faster than it takes.
    int MinRepaintMs = 10;
    int MaxRepaintMs = 1000;
    int HoverReadOutMs = 100; // the mouse rests this long before the read-out follows it
    // How often the open file is looked at for changes made outside; 0: only when the window is
    // activated (and when tests ask).
    int FileCheckMs = 2000;

    static ViewerDelays None() { return {0, 0, 0, 0, 0}; }
};

// The wait before the next repaint after one that took `lastPaintMs`.
int NextRepaintDelay(double lastPaintMs, const ViewerDelays& delays);

} // namespace dz
