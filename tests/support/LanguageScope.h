#pragma once
// Sets the program's language for the scope of a test and restores the one before.
#include "base/Language.h"

namespace dz::test {

class LanguageScope {
public:
    explicit LanguageScope(int language) : saved_(LanguageIndex()) { SetLanguageIndex(language); }
    ~LanguageScope() { SetLanguageIndex(saved_); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    int saved_;
};

} // namespace dz::test
