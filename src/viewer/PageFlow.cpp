/*
 * Places blocks onto pages in one pass, with y as the bottom of the last block placed. A block
 * that overflows a page already holding something opens a new page. A block with RepeatHeader that
 * opens a page gets that header placed above it.
 */
#include "viewer/PageFlow.h"

#include <cstddef>

namespace dz {

std::vector<std::vector<PlacedBlock>> FlowIntoPages(const std::vector<FlowBlock>& blocks, double pageHeight) {
    std::vector<std::vector<PlacedBlock>> pages;
    double y = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const FlowBlock& b = blocks[i];
        if (pages.empty()) pages.emplace_back();
        // Space before is skipped on an empty page. Example: page height 100, y 90, a block of 20
        // with 5 before ends at 115, so it moves to a fresh page at top 0.
        double end = y + (pages.back().empty() ? 0 : b.SpaceBefore) + b.Height;
        // A heading needs its next block on the same page.
        if (b.KeepWithNext && i + 1 < blocks.size()) end += blocks[i + 1].SpaceBefore + blocks[i + 1].Height;
        if (!pages.back().empty() && end > pageHeight) {
            pages.emplace_back();
            y = 0;
        }
        const bool repeat = b.RepeatHeader >= 0 && static_cast<size_t>(b.RepeatHeader) < blocks.size() &&
                            static_cast<size_t>(b.RepeatHeader) != i;
        if (pages.back().empty() && repeat) {
            pages.back().push_back({b.RepeatHeader, 0});
            y = blocks[static_cast<size_t>(b.RepeatHeader)].Height;
        }
        const double top = y + (pages.back().empty() ? 0 : b.SpaceBefore);
        pages.back().push_back({static_cast<int>(i), top});
        y = top + b.Height;
    }
    return pages;
}

} // namespace dz
