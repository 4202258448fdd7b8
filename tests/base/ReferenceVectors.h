/*
 * Loads the reference vector files into rows and turns their escaped cells into strings, lists and
 * doubles for the conversion tests. LoadVectors splits each line on tabs into group, call, input,
 * output and bits; Unescape, ParseList and BitsToDouble then decode whatever cells a test needs.
 * FormatList prints a list in the same count-and-brackets shape ParseList reads, so two lists can
 * be compared as strings.
 */
#pragma once
// Reading the reference vector files of tests/data/vectors (see the README there): five
// tab-separated columns, C-escaped input and output, the bits of a double input in column 5.
#include <bit>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace dz::test {

struct VectorRow {
    // Line number in the file, counting from 1, for trace messages.
    int line = 0;
    std::string group, call;
    std::string input, output; // raw cells, still escaped
    std::string bits;
};

inline std::vector<VectorRow> LoadVectors(const std::string& fileName) {
    // DIRIDEZ_TEST_DATA must expand to the test data folder as a string.
    const std::string path = std::string(DIRIDEZ_TEST_DATA) + "/vectors/" + fileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::vector<VectorRow> rows;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // Starting with one cell makes n tabs give n + 1 cells, and an empty cell between two
        // adjacent tabs is kept.
        std::vector<std::string> cells(1);
        for (char c : line) {
            if (c == '\t')
                cells.emplace_back();
            else
                cells.back() += c;
        }
        // Every line needs exactly four tabs, so a blank line fails too.
        if (cells.size() != 5) throw std::runtime_error(path + ": bad line " + std::to_string(n));
        rows.push_back({n, cells[0], cells[1], cells[2], cells[3], cells[4]});
    }
    return rows;
}

// \t \n \r \" \\ and \xNN.
inline std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash that is the last character is copied as it stands.
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        switch (c) {
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 'x':
            // \x takes exactly the next two characters as hex: \x41 gives the byte 0x41.
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

// `N ["item", "item"]` with escaped items.
inline std::vector<std::string> ParseList(const std::string& cell) {
    std::vector<std::string> items;
    // Everything before [ is the count, read back at the end by stoul, which stops at the first
    // non-digit.
    size_t i = cell.find('[');
    if (i == std::string::npos) throw std::runtime_error("not a list: " + cell);
    ++i;
    while (i < cell.size() && cell[i] != ']') {
        if (cell[i] == ' ' || cell[i] == ',') {
            ++i;
            continue;
        }
        if (cell[i] != '"') throw std::runtime_error("bad list: " + cell);
        std::string raw;
        for (++i; i < cell.size() && cell[i] != '"'; ++i) {
            raw += cell[i];
            // An escaped character, \" included, is kept with its backslash so the quote does not
            // end the item; Unescape resolves it afterwards.
            if (cell[i] == '\\' && i + 1 < cell.size()) raw += cell[++i];
        }
        // Steps over the closing quote.
        ++i;
        items.push_back(Unescape(raw));
    }
    const size_t count = std::stoul(cell);
    if (count != items.size()) throw std::runtime_error("count mismatch: " + cell);
    return items;
}

inline std::string FormatList(const std::vector<std::string>& items) {
    std::string s = std::to_string(items.size()) + " [";
    // Items are written without escaping, so the result is for comparison and messages, not for
    // parsing back.
    for (size_t i = 0; i < items.size(); ++i) s += (i ? ", \"" : "\"") + items[i] + "\"";
    return s + "]";
}

inline uint64_t ParseBits(const std::string& hex) {
    return std::stoull(hex, nullptr, 16);
}
inline double BitsToDouble(const std::string& hex) {
    return std::bit_cast<double>(ParseBits(hex));
}
inline uint64_t DoubleBits(double d) {
    return std::bit_cast<uint64_t>(d);
}

inline bool StartsWith(const std::string& s, const std::string& prefix) {
    // rfind starting at position 0 can only match at the start of s.
    return s.rfind(prefix, 0) == 0;
}

} // namespace dz::test
