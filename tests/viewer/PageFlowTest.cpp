// Blocks flowed onto pages: breaks, headings kept with what follows, table headers repeated.
#include "viewer/PageFlow.h"

#include <gtest/gtest.h>

using namespace dz;

namespace {

// Pages as "block@top" lists, e.g. {{"0@0", "1@12"}, {"2@0"}}.
std::vector<std::vector<std::string>> Flow(const std::vector<FlowBlock>& blocks, double pageHeight) {
    std::vector<std::vector<std::string>> out;
    for (const auto& page : FlowIntoPages(blocks, pageHeight)) {
        out.emplace_back();
        // Tops are truncated to int, so the expected strings carry whole numbers only.
        for (const PlacedBlock& b : page)
            out.back().push_back(std::to_string(b.Block) + "@" + std::to_string(static_cast<int>(b.Top)));
    }
    return out;
}

} // namespace

TEST(PageFlow, PlacesBlocksAndBreaksPages) {
    using Pages = std::vector<std::vector<std::string>>;
    // Worked heading cases: after a 70-high block, the heading (5 before plus 10) and its 30-high
    // block would end at 115, past the page height of 100, so both move to a new page. After a
    // 50-high block they end at 95 and stay.
    const struct {
        const char* what;
        std::vector<FlowBlock> blocks;
        Pages pages;
    } cases[] = {
        {"nothing", {}, {}},
        {"all on one page, spaces between", {{30, 5}, {30, 5}, {30, 5}}, {{"0@0", "1@35", "2@70"}}},
        {"exactly full", {{50, 0}, {50, 0}}, {{"0@0", "1@50"}}},
        {"the space before is dropped at a page's top",
         {{60, 0}, {30, 20}, {30, 20}},
         {{"0@0"}, {"1@0", "2@50"}}},
        {"a heading goes with its block", {{70, 0}, {10, 5, true}, {30, 0}}, {{"0@0"}, {"1@0", "2@10"}}},
        {"a heading that fits with its block stays",
         {{50, 0}, {10, 5, true}, {30, 0}},
         {{"0@0", "1@55", "2@65"}}},
        {"a block higher than a page gets a page of its own",
         {{20, 0}, {150, 0}, {20, 0}},
         {{"0@0"}, {"1@0"}, {"2@0"}}},
        {"table rows continue under a repeated header",
         {{10, 0, true}, {40, 0, false, 0}, {40, 0, false, 0}, {40, 0, false, 0}},
         {{"0@0", "1@10", "2@50"}, {"0@0", "3@10"}}},
    };
    // Every case uses pages 100 high. In the table case, the header of 10 and two rows of 40 reach
    // 90, so the third row starts a new page that first repeats header block 0 at top 0.
    for (const auto& c : cases) EXPECT_EQ(Flow(c.blocks, 100), c.pages) << c.what;
}
