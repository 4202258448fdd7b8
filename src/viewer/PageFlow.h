#pragma once
// Blocks of known height flowed onto pages of a document, top to bottom: a block that does not fit
// goes to the next page, a heading stays with the block after it, and a table's column header is
// repeated above rows that continue on a new page.
#include <vector>

namespace dz {

struct FlowBlock {
    double Height = 0;
    double SpaceBefore = 0;    // dropped at the top of a page
    bool KeepWithNext = false; // moves to the next page unless the next block fits beside it
    int RepeatHeader = -1;     // a block drawn again above this one when it starts a page
};

struct PlacedBlock {
    int Block = 0;  // index into the blocks
    double Top = 0; // from the top of the page's area
};

// The pages, each with its blocks in order. A block higher than a page gets a page of its own.
// No blocks give no pages.
std::vector<std::vector<PlacedBlock>> FlowIntoPages(const std::vector<FlowBlock>& blocks, double pageHeight);

} // namespace dz
