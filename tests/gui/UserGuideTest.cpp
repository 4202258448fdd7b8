// The user guide: which page Help opens, and the pages themselves - whole, self-contained, and
// quoting the program's texts as the program shows them.
#include "base/Language.h"
#include "gui/UserGuide.h"
#include "gui/UserGuidePage.h"
#include "support/LanguageScope.h"
#include "support/TempDir.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <optional>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace dz {
namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "<html></html>";
}

TEST(UserGuide, PageOfTheChosenLanguageInTheFirstFolderThatHasIt) {
    test::TempDir dir;
    ASSERT_TRUE(dir.valid());
    const fs::path installed = dir.path() / "installed", source = dir.path() / "source",
                   englishOnly = dir.path() / "english-only", missing = dir.path() / "missing";
    for (const char* lang : {"en", "de"}) {
        Touch(installed / lang / "index.html");
        Touch(source / lang / "index.html");
    }
    Touch(englishOnly / "en" / "index.html");
    // A folder where the page should be is no page.
    fs::create_directories(dir.path() / "folder-page" / "en" / "index.html");

    struct Case {
        int language;
        std::vector<fs::path> folders;
        std::optional<fs::path> page;
    };
    const std::vector<Case> cases = {
        {LangGerman, {installed, source}, installed / "de" / "index.html"},
        {LangEnglish, {installed, source}, installed / "en" / "index.html"},
        // French and Spanish readers get the English guide.
        {LangFrench, {installed, source}, installed / "en" / "index.html"},
        {LangSpanish, {installed, source}, installed / "en" / "index.html"},
        // Not installed: the source tree's copy.
        {LangGerman, {missing, {}, source}, source / "de" / "index.html"},
        // The chosen language wherever it is, before English anywhere.
        {LangGerman, {englishOnly, source}, source / "de" / "index.html"},
        {LangGerman, {englishOnly, missing}, englishOnly / "en" / "index.html"},
        {LangEnglish, {dir.path() / "folder-page", englishOnly}, englishOnly / "en" / "index.html"},
        {LangGerman, {missing, dir.path() / "folder-page"}, std::nullopt},
        {LangEnglish, {}, std::nullopt},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(FindUserGuidePage(c.language, c.folders), c.page) << "case " << i;
    }
}

// Records the addresses the program hands to the desktop instead of starting a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    std::vector<QUrl> Urls;
public slots:
    void Open(const QUrl& url) { Urls.push_back(url); }
};

// From the build folder (nothing installed there) Help opens the source tree's page.
TEST(UserGuide, OpensThePageOfTheLanguageInTheBrowser) {
    for (const auto& [language, page] : {std::pair{LangGerman, "de/index.html"}, {LangEnglish, "en/index.html"},
                                         {LangFrench, "en/index.html"}}) {
        test::LanguageScope scope(language);
        UrlCatcher catcher;
        OpenUserGuide(nullptr);
        ASSERT_EQ(catcher.Urls.size(), 1u) << page;
        ASSERT_TRUE(catcher.Urls[0].isLocalFile());
        const fs::path opened = catcher.Urls[0].toLocalFile().toStdString();
        EXPECT_TRUE(fs::is_regular_file(opened)) << opened;
        EXPECT_TRUE(opened.string().ends_with(page)) << opened;
    }
}

// --- the guide in docs/guide ---------------------------------------------------------------

const fs::path kGuide = fs::path(DIRIDEZ_SOURCE_DIR) / "docs" / "guide";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> Matches(const std::string& text, const std::regex& re, int group = 1) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[group].str());
    return found;
}

// A text as a menu, a button or a label shows it, reduced to its words: no mnemonic mark, no
// trailing dots or colon, and (as a browser shows it) one blank for a line break.
std::string Plain(std::string t) {
    std::erase(t, '&');
    t = std::regex_replace(t, std::regex(R"(\s+)"), " ");
    while (!t.empty() && (t.back() == '.' || t.back() == ':' || t.back() == ' ')) t.pop_back();
    return t;
}

std::string Unescape(std::string t) {
    for (const auto& [entity, c] : {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}})
        for (size_t at; (at = t.find(entity)) != std::string::npos;) t.replace(at, std::string(entity).size(), c);
    return t;
}

struct Page {
    const char* language;
    int column; // of the language table
};
constexpr Page kPages[] = {{"en", LangEnglish}, {"de", LangGerman}};

TEST(UserGuide, PagesAreWholeAndNeedNothingFromElsewhere) {
    for (const Page& p : kPages) {
        const fs::path file = kGuide / p.language / "index.html";
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        const std::string html = ReadFile(file);
        SCOPED_TRACE(file.string());

        EXPECT_EQ(html.find("<script"), std::string::npos) << "no JavaScript";
        const std::set<std::string> ids = [&] {
            const auto v = Matches(html, std::regex(R"re(\sid="([^"]+)")re"));
            return std::set<std::string>(v.begin(), v.end());
        }();
        for (const std::string& ref : Matches(html, std::regex(R"re(\s(?:src|href)="([^"]*)")re"))) {
            ASSERT_FALSE(ref.empty());
            EXPECT_EQ(ref.find("//"), std::string::npos) << ref << ": the guide works offline";
            EXPECT_EQ(ref.find(':'), std::string::npos) << ref << ": the guide works offline";
            const size_t hash = ref.find('#');
            const std::string target = ref.substr(0, hash);
            if (!target.empty())
                EXPECT_TRUE(fs::is_regular_file(file.parent_path() / target)) << ref << " is missing";
            else
                EXPECT_TRUE(ids.contains(ref.substr(hash + 1))) << ref << " points nowhere";
        }
        // Every picture of the page is one of its own language.
        for (const std::string& img : Matches(html, std::regex(R"re(<img src="([^"]+)")re")))
            EXPECT_EQ(img.rfind(std::string("../images/") + p.language + "/", 0), 0u) << img;
    }
}

// Menu items, buttons and labels the guide names (class "ui") are the program's texts in the
// page's language, so that a reader finds them on the screen.
TEST(UserGuide, QuotesTheProgramsOwnTexts) {
    // Texts the program shows that the language table does not hold: the start picture's two
    // buttons and the KML dialog's confirmation.
    const std::set<std::string> fixed = {"see", "set", "Ok"};
    for (const Page& p : kPages) {
        std::set<std::string> shown = fixed;
        for (int id = 0; id < text::Count; ++id) shown.insert(Plain(TextCell(static_cast<text::Id>(id), p.column)));
        const std::string html = ReadFile(kGuide / p.language / "index.html");
        const auto quoted = Matches(html, std::regex(R"re(<span class="ui">([^<]*)</span>)re"));
        ASSERT_FALSE(quoted.empty()) << p.language;
        for (const std::string& q : quoted) {
            const std::string text = Plain(Unescape(q));
            EXPECT_TRUE(shown.contains(text)) << p.language << ": \"" << q << "\" is no text of the program";
        }
    }
}

} // namespace
} // namespace dz

#include "UserGuideTest.moc"
