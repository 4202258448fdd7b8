// placeholder, filled in later
#include "frame/Language.h"
namespace dz {
namespace { int gLanguage = LangEnglish; }
int LanguageIndex() { return gLanguage; }
void SetLanguageIndex(int index) { gLanguage = index; }
} // namespace dz
