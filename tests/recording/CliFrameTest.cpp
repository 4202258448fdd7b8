// The batch tool's frame, whatever the command: usage, version, exit statuses, the language.
#include "base/Language.h"
#include "support/CliRun.h"
#include "support/LanguageScope.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace dz;

TEST(CliFrame, UsageVersionAndExitStatuses) {
    struct Case {
        QStringList args;
        int status;
        bool usageOnOut, usageOnErr;
    } cases[] = {
        {{}, 1, false, true},
        {{"--help"}, 0, true, false},
        {{"-h", "--version"}, 0, true, false}, // help wins
        {{"frobnicate"}, 1, false, true},
        {{"--lang", "de"}, 1, false, true}, // a global option's value is no command
    };
    for (const auto& c : cases) {
        const test::CliResult r = test::RunCliCaptured(c.args);
        const QString shown = c.args.join(' ');
        EXPECT_EQ(r.status, c.status) << shown.toStdString();
        const std::string usage = "Usage: diridez-cli COMMAND [options] FILE...";
        EXPECT_EQ(r.out.find(usage) != std::string::npos, c.usageOnOut) << shown.toStdString();
        EXPECT_EQ(r.err.find(usage) != std::string::npos, c.usageOnErr) << shown.toStdString();
        if (c.usageOnOut || c.usageOnErr) {
            EXPECT_NE((r.out + r.err).find("'diridez-cli --version' prints the program's version."),
                      std::string::npos);
        }
    }

    const test::CliResult version = test::RunCliCaptured({"--version"});
    EXPECT_EQ(version.status, 0);
    const QRegularExpression versionLine(
        QRegularExpression::anchoredPattern(R"(diridez-cli \(DIRidez\) \d+(\.\d+)+\n)"));
    EXPECT_TRUE(versionLine.match(QString::fromStdString(version.out)).hasMatch()) << version.out;
    EXPECT_EQ(version.err, "");
}

TEST(CliFrame, LeavesTheLanguageOfItsCaller) {
    // The tool sets the language from --lang for its run only: texts of the caller that come
    // after it stay in the caller's language.
    const test::LanguageScope language(LangFrench);
    const test::CliResult german = test::RunCliCaptured({"--lang", "de", "info", "/nonexistent/log.txt"});
    EXPECT_EQ(german.status, 2);
    EXPECT_EQ(LanguageIndex(), LangFrench);
    const test::CliResult usage = test::RunCliCaptured({"info", "--lang", "xx", "/nonexistent/log.txt"});
    EXPECT_EQ(usage.status, 1);
    EXPECT_EQ(LanguageIndex(), LangFrench);
}
