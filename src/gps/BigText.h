#pragma once
// Append-only storage for large texts: the coordinate lines of a KML export, a hundred megabytes
// and more. The memory comes in large blocks that the kernel may back with huge pages, so that
// writing the text costs a few hundred page faults instead of tens of thousands. Texts never
// move once they are finished, and a text never spans two blocks.
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace dz {

class BigTextStore {
public:
    static constexpr size_t BlockBytes = 32u << 20;

    BigTextStore() = default;
    ~BigTextStore();
    BigTextStore(const BigTextStore&) = delete;
    BigTextStore& operator=(const BigTextStore&) = delete;

    // Starts a new text, expected to take at most about `expectedBytes`; a longer text is still
    // taken, at the cost of a copy.
    void BeginText(size_t expectedBytes);
    void Append(const char* data, size_t size) {
        if (used_ + size > capacity_) MakeRoom(size);
        std::memcpy(block_ + used_, data, size);
        used_ += size;
    }
    size_t TextSize() const { return used_ - start_; }
    // The finished text; it stays valid as long as the store lives.
    std::string_view EndText();

private:
    struct Block {
        char* data;
        size_t size;
    };
    void MakeRoom(size_t size);
    char* NewBlock(size_t size);

    std::vector<Block> blocks_;
    char* block_ = nullptr; // the current block
    size_t capacity_ = 0;
    size_t start_ = 0; // start of the current text
    size_t used_ = 0;
};

} // namespace dz
