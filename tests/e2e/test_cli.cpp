// The headless command line: krntools new and krntools check, run in process with their output
// captured.
#include "app/cli.h"
#include "site/sitetesting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace krn {
namespace {

using namespace krn::testing;

struct TRun {
    int Code;
    std::string Out;
    std::string Err;
};

TRun RunKrntools(const std::vector<std::string>& pArgs)
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::RunCommandLine(pArgs, out, err);
    return {code, out.str(), err.str()};
}

void WriteFile(const std::string& pName, const std::string& pBytes)
{
    std::ofstream(pName, std::ios::binary) << pBytes;
}

struct TNewCase {
    const char* Protocol;
    const char* Fixture;
};

class CliNew : public ::testing::TestWithParam<TNewCase> {};

TEST_P(CliNew, WritesTheNewDocumentOfTheProtocol)
{
    TScratchDir dir;
    const std::string file = dir.File("site.krn");
    const TRun run = RunKrntools({"new", "--protocol", GetParam().Protocol, "-o", file});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(FileBytes(file), FileBytes(SiteFixture(GetParam().Fixture)));

    const TRun check = RunKrntools({"check", file});
    EXPECT_EQ(check.Code, 0);
    EXPECT_EQ(check.Out, "");
}

INSTANTIATE_TEST_SUITE_P(Protocols, CliNew,
                         ::testing::Values(TNewCase{"apollo", "new_apollo.krn"}, TNewCase{"hochiki", "new_hochiki.krn"},
                                           TNewCase{"syssensor", "new_syssensor.krn"},
                                           TNewCase{"nittan", "new_nittan.krn"}, TNewCase{"VANT", "new_vant.krn"}));

TEST(CliNew, AcceptsTheLongFormsAndReplacesAnExistingFile)
{
    TScratchDir dir;
    const std::string file = dir.File("site.krn");
    WriteFile(file, "old content");
    const TRun run = RunKrntools({"new", "--output=" + file, "--protocol=hochiki"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(FileBytes(file), FileBytes(SiteFixture("new_hochiki.krn")));
}

TEST(CliNew, RefusesAWrongCommandLine)
{
    TScratchDir dir;
    const std::string file = dir.File("site.krn");
    const struct {
        std::vector<std::string> Args;
        const char* Error;
    } cases[] = {
        {{"new"}, "--protocol is required"},
        {{"new", "--protocol", "apollo"}, "-o FILE is required"},
        {{"new", "-o", file}, "--protocol is required"},
        {{"new", "--protocol", "notis", "-o", file}, "unknown protocol 'notis'"},
        {{"new", "--protocol"}, "--protocol needs a value"},
        {{"new", "--protocol", "apollo", "-o", file, "extra"}, "unexpected argument 'extra'"},
    };
    for (const auto& c : cases) {
        const TRun run = RunKrntools(c.Args);
        EXPECT_EQ(run.Code, 2);
        EXPECT_NE(run.Err.find(c.Error), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
    EXPECT_TRUE(FileBytes(file).empty());
}

TEST(CliNew, ReportsAFileThatCannotBeWritten)
{
    TScratchDir dir;
    const TRun run = RunKrntools({"new", "--protocol", "apollo", "-o", dir.File("no such folder/site.krn")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_NE(run.Err.find("krntools new: "), std::string::npos);
}

TEST(CliCheck, ListsEachProblemAndAnswersWithItsExitCode)
{
    TScratchDir dir;
    std::string text = FileBytes(SiteFixture("new_apollo.krn"));
    const std::string good = dir.File("good.krn");
    WriteFile(good, text);

    std::string problems = text;
    problems.replace(problems.find("System Type = stApolloLoop"), 26, "System Type = stSmokeLoop");
    // A line no record declares, inside a zone: reported, and the rest is read.
    problems.replace(problems.find("      Name = Zone 1\r\n"), 21, "      Name = Zone 1\r\n      Bogus = 1\r\n");
    const std::string withProblems = dir.File("problems.krn");
    WriteFile(withProblems, problems);

    // An undeclared line at the top level makes the whole read fail.
    std::string topLevel = text;
    topLevel.replace(topLevel.find("  DateEnabled = FALSE"), 21, "  Bogus = 1\r\n  DateEnabled = FALSE");
    const std::string failing = dir.File("failing.krn");
    WriteFile(failing, topLevel);

    const std::string wrong = dir.File("wrong.krn");
    WriteFile(wrong, "File Catalogue\r\nEnd File\r\n");

    EXPECT_EQ(RunKrntools({"check", good}).Code, 0);

    const TRun run = RunKrntools({"check", withProblems});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "Line 288:          Unexpected \"Bogus\"\n"
                       "Line 3962:         Illegal Value\n");

    const TRun topLevelRun = RunKrntools({"check", failing});
    EXPECT_EQ(topLevelRun.Code, 2);
    EXPECT_EQ(topLevelRun.Out, "Line 17749:        Unexpected \"Bogus\"\n");

    const TRun failed = RunKrntools({"check", wrong});
    EXPECT_EQ(failed.Code, 2);
    EXPECT_EQ(failed.Out, "Error - wrong file\n");

    const TRun missing = RunKrntools({"check", dir.File("missing.krn")});
    EXPECT_EQ(missing.Code, 2);
    EXPECT_EQ(missing.Out, "Empty File\n");
    EXPECT_NE(missing.Err.find("cannot read"), std::string::npos);
}

TEST(CliCheck, RefusesAWrongCommandLine)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check"}, std::vector<std::string>{"check", "a.krn", "b.krn"},
          std::vector<std::string>{"check", "--strict", "a.krn"}}) {
        const TRun run = RunKrntools(args);
        EXPECT_EQ(run.Code, 2);
        EXPECT_NE(run.Err.find("Usage: krntools check FILE"), std::string::npos);
    }
}

TEST(Cli, HelpVersionAndUnknownCommands)
{
    EXPECT_EQ(RunKrntools({}).Code, cli::kStartDesktop);
    const TRun help = RunKrntools({"--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_NE(help.Out.find("new"), std::string::npos);
    EXPECT_NE(help.Out.find("check"), std::string::npos);
    EXPECT_EQ(RunKrntools({"--version"}).Out.rfind("krntools ", 0), 0u);
    for (const char* command : {"new", "check"}) {
        const TRun run = RunKrntools({command, "--help"});
        EXPECT_EQ(run.Code, 0);
        EXPECT_EQ(run.Out.rfind(std::string("Usage: krntools ") + command, 0), 0u);
    }
    const TRun unknown = RunKrntools({"frobnicate"});
    EXPECT_EQ(unknown.Code, 2);
    EXPECT_NE(unknown.Err.find("unknown command 'frobnicate'"), std::string::npos);
    EXPECT_EQ(RunKrntools({"--bogus"}).Code, 2);
}

} // namespace
} // namespace krn
