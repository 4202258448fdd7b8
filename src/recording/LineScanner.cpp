/*
 * Refill reads on and shifts the kept positions back by the bytes the input moved.
 */
#include "recording/LineScanner.h"

namespace dz {

void LineScanner::Refill() {
    const size_t moved = input_.Refill(pos_);
    pos_ -= moved;
    scanned_ -= moved;
    data_ = input_.Data();
    end_ = input_.End();
    readable_ = input_.Readable();
}

} // namespace dz
