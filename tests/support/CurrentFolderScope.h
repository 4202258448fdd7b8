#pragma once
// Changes the working folder for the scope of a test and goes back afterwards.
#include <filesystem>
#include <string>
#include <system_error>

namespace dz::test {

class CurrentFolderScope {
public:
    explicit CurrentFolderScope(const std::string& folder) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolderScope() {
        std::error_code ec;
        std::filesystem::current_path(saved_, ec);
    }
    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

private:
    std::filesystem::path saved_;
};

} // namespace dz::test
