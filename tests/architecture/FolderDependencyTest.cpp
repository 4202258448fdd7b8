// The folders of src/ depend on each other without a cycle, so each can be read, built and
// tested with only the folders below it. (The layers inside them are kept by the build: every
// layer compiles against a header tree that holds nothing above it.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Graph = std::map<std::string, std::set<std::string>>;

Graph FolderIncludes(const fs::path& src) {
    Graph g;
    const std::regex include(R"re(^\s*#\s*include\s+"([A-Za-z_]+)/)re");
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string folder = fs::relative(entry.path(), src).begin()->string();
        g[folder];
        std::ifstream in(entry.path());
        std::smatch m;
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, m, include) && m[1] != folder) g[folder].insert(m[1]);
    }
    return g;
}

// A cycle as "a -> b -> a", or empty.
std::string FindCycle(const Graph& g) {
    std::map<std::string, int> state; // 1 on the path, 2 done
    std::vector<std::string> path;
    std::string found;
    auto visit = [&](auto&& self, const std::string& n) -> void {
        state[n] = 1;
        path.push_back(n);
        if (auto it = g.find(n); it != g.end())
            for (const auto& m : it->second) {
                if (!found.empty()) break;
                if (state[m] == 1) {
                    for (auto p = std::find(path.begin(), path.end(), m); p != path.end(); ++p) found += *p + " -> ";
                    found += m;
                } else if (state[m] == 0) {
                    self(self, m);
                }
            }
        path.pop_back();
        state[n] = 2;
    };
    for (const auto& [n, _] : g)
        if (found.empty() && state[n] == 0) visit(visit, n);
    return found;
}

TEST(FolderDependencies, FindCycleSeesOne) {
    EXPECT_EQ(FindCycle({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}), "a -> b -> c -> a");
    EXPECT_EQ(FindCycle({{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {}}}), "");
}

TEST(FolderDependencies, SourceFoldersFormNoCycle) {
    const Graph g = FolderIncludes(fs::path(DIRIDEZ_SOURCE_DIR) / "src");
    ASSERT_TRUE(g.count("base"));
    EXPECT_TRUE(g.at("base").empty()) << "base includes another folder";
    EXPECT_EQ(FindCycle(g), "");
}

} // namespace
