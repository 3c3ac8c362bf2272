// The headless command line: krntools new, check and import, run in process with their output
// captured.
#include "e2etesthelpers.h"

#include "app/cli.h"
#include "framework/errorlist.h"
#include "framework/sigtextcodec.h"
#include "site/sitefile.h"
#include "site/sitetesting.h"
#include "site/zylimport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace krn {
namespace {

using namespace krn::testing;
using krn::test::TRun;

// Passes no extra sub-commands, so only the headless ones (new, check, import) are reachable here;
// the panel commands need their own list.
TRun RunKrntools(const std::vector<std::string>& pArgs)
{
    return test::RunCaptured(pArgs);
}

// Binary mode keeps the CR LF line ends of the documents byte for byte, and the default open mode
// truncates, so an existing file is replaced whole.
void WriteFile(const std::string& pName, const std::string& pBytes)
{
    std::ofstream(pName, std::ios::binary) << pBytes;
}

// Protocol is the text given after --protocol; Fixture names the document under SiteFixture that
// the command must write byte for byte.
struct TNewCase {
    const char* Protocol;
    const char* Fixture;
};

class CliNew : public ::testing::TestWithParam<TNewCase> {};

// A new document must equal its fixture exactly and then pass check with exit code 0 and no
// output, so what new writes never breaks the rules check applies.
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

// One run of the parameterised test per protocol; adding a protocol means adding its fixture and a
// pair here.
INSTANTIATE_TEST_SUITE_P(Protocols, CliNew,
                         ::testing::Values(TNewCase{"apollo", "new_apollo.krn"}, TNewCase{"hochiki", "new_hochiki.krn"},
                                           TNewCase{"syssensor", "new_syssensor.krn"},
                                           TNewCase{"nittan", "new_nittan.krn"}, TNewCase{"VANT", "new_vant.krn"}));

// The option order is reversed and both options use the NAME=VALUE form; comparing the whole file
// with the fixture proves none of "old content" survives.
TEST(CliNew, AcceptsTheLongFormsAndReplacesAnExistingFile)
{
    TScratchDir dir;
    const std::string file = dir.File("site.krn");
    WriteFile(file, "old content");
    const TRun run = RunKrntools({"new", "--output=" + file, "--protocol=hochiki"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(FileBytes(file), FileBytes(SiteFixture("new_hochiki.krn")));
}

// Every case must end with exit code 2, its message on standard error and nothing on standard
// output.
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
    // Checked once after all cases: the file is expected to hold no bytes, so none of the refused
    // command lines may have written it.
    EXPECT_TRUE(FileBytes(file).empty());
}

// The folder does not exist, so writing fails; that is exit code 1, kept apart from the 2 of a
// wrong command line.
TEST(CliNew, ReportsAFileThatCannotBeWritten)
{
    TScratchDir dir;
    const TRun run = RunKrntools({"new", "--protocol", "apollo", "-o", dir.File("no such folder/site.krn")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_NE(run.Err.find("krntools new: "), std::string::npos);
}

// Four inputs are built from the Apollo fixture: unchanged, with two problems that still let it be
// read, with one that stops the read, and a file of the wrong kind.
TEST(CliCheck, ListsEachProblemAndAnswersWithItsExitCode)
{
    TScratchDir dir;
    std::string text = FileBytes(SiteFixture("new_apollo.krn"));
    const std::string good = dir.File("good.krn");
    WriteFile(good, text);

    std::string problems = text;
    // 26 is the length of "System Type = stApolloLoop" (14 + 12); the replacement value is
    // reported as "Illegal Value".
    problems.replace(problems.find("System Type = stApolloLoop"), 26, "System Type = stSmokeLoop");
    // A line no record declares, inside a zone: reported, and the rest is read.
    problems.replace(problems.find("      Name = Zone 1\r\n"), 21, "      Name = Zone 1\r\n      Bogus = 1\r\n");
    const std::string withProblems = dir.File("problems.krn");
    WriteFile(withProblems, problems);

    // An undeclared line at the top level makes the whole read fail.
    std::string topLevel = text;
    // Also 21 characters ("  DateEnabled = FALSE" is 2 + 19); the Bogus line goes in just before
    // it, at the top level of the document.
    topLevel.replace(topLevel.find("  DateEnabled = FALSE"), 21, "  Bogus = 1\r\n  DateEnabled = FALSE");
    const std::string failing = dir.File("failing.krn");
    WriteFile(failing, topLevel);

    const std::string wrong = dir.File("wrong.krn");
    WriteFile(wrong, "File Catalogue\r\nEnd File\r\n");

    EXPECT_EQ(RunKrntools({"check", good}).Code, 0);

    const TRun run = RunKrntools({"check", withProblems});
    // Exit code 1 means the document was read but has problems; they are listed in line order. The
    // line numbers depend on the fixture's layout and must change with it.
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "Line 288:          Unexpected \"Bogus\"\n"
                       "Line 3962:         Illegal Value\n");

    const TRun topLevelRun = RunKrntools({"check", failing});
    // Exit code 2 means the read failed, yet the problem that stopped it is still listed.
    EXPECT_EQ(topLevelRun.Code, 2);
    EXPECT_EQ(topLevelRun.Out, "Line 17749:        Unexpected \"Bogus\"\n");

    const TRun failed = RunKrntools({"check", wrong});
    EXPECT_EQ(failed.Code, 2);
    EXPECT_EQ(failed.Out, "Error - wrong file\n");

    // A missing file is reported on both streams: "Empty File" on standard output and the reason
    // on standard error.
    const TRun missing = RunKrntools({"check", dir.File("missing.krn")});
    EXPECT_EQ(missing.Code, 2);
    EXPECT_EQ(missing.Out, "Empty File\n");
    EXPECT_NE(missing.Err.find("cannot read"), std::string::npos);
}

// A document edited outside the tool: each value beyond the rules is listed after the reading
// problems, with the line it was read from; binary junk in a line is a reading problem of its own.
TEST(CliCheck, ListsTheValuesBeyondTheRulesWithTheirLines)
{
    // After anchors the search, so the delay case changes zone 3's sounder delay rather than the
    // first one in the file; an empty After makes find return 0, so the search starts at the top.
    struct TCase {
        const char* What;
        std::string From; // the text of the fixture replaced (its first occurrence after After)
        std::string To;
        std::string After;
        std::vector<std::string> Reading; // reading problems, before the rules
        std::string Rule;
    };
    const std::vector<TCase> cases = {
        {"zone name",
         "Name = Zone 3\r\n",
         "Name = " + std::string(120, 'x') + "\r\n",
         "",
         {},
         "Zone 3 name: 120 characters, at most 14"},
        {"delay",
         "Sounder Delay = 0\r\n",
         "Sounder Delay = 99999\r\n",
         "Name = Zone 3\r\n",
         {},
         "Zone 3 sounder delay: 27:46:39, allowed 00:00 to 10:00 in steps of 00:30"},
        {"device type",
         "Device Type = 254",
         "Device Type = 250",
         "      Object Item( 11 )\r\n",
         {},
         "Loop 1, address 12: device type 250 is not an Apollo device"},
        {"cause and effect action",
         "Item( 1 ) = 50",
         "Item( 1 ) = 55",
         "",
         {},
         "Event 1 action: code 55 is no action code (the page shows it as \"Sounder Evac\")"},
        {"time of day",
         "NightEnd = 00:00",
         "NightEnd = 25:61",
         "",
         {},
         "Occupied (Day) begins at: 25:61 is no time of day, allowed hours 00 to 23, minutes 00 to 59"},
        {"binary junk",
         "Name = Zone 3\r\n",
         std::string("Name = Zo\x01\x02ne 3\r\n"),
         "",
         {"Warning - The line holds control characters (binary data), which no text of the document may hold"},
         "Zone 3 name: holds the control character 1, which no editor takes"},
    };
    const std::string fixture = FileBytes(SiteFixture("new_apollo.krn"));
    TScratchDir dir;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::string text = fixture;
        // When After is not found, find returns npos, the From search starts past the end and the
        // ASSERT below stops the case.
        const std::size_t at = text.find(c.From, text.find(c.After));
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.From.size(), c.To);
        // The count of line breaks before the replaced text is the line number the check is
        // expected to give (for the delay case, 99999 is shown as 27:46:39: 27*3600 + 46*60 + 39).
        const int line = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
        const std::string file = dir.File("edited.krn");
        WriteFile(file, text);

        // As the reading problems are written: "Line 460:          ...".
        tErrorList expected;
        for (const std::string& problem : c.Reading)
            expected.Add(tErrorSeverity::es_Warning, line, problem.substr(std::string("Warning - ").size()));
        // The rule's line comes after the reading problems, so expected.Assign gives them in that
        // order, with the same column layout as the command's output.
        expected.Add(line, c.Rule);
        std::string out;
        for (const std::string& l : expected.Assign())
            out += SigCp1252ToUtf8(l) + "\n";
        const TRun run = RunKrntools({"check", file});
        // Values beyond the rules never stop the read, so every case answers 1, not 2.
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Out, out);
    }
}

// No file, two files and an unknown option each give exit code 2 and the usage text on standard
// error.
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

// Import fixtures live in the zyl folder under KRN_FIXTURES_DIR.
std::string ZylFixture(const std::string& pName)
{
    return (std::filesystem::path(KRN_FIXTURES_DIR) / "zyl" / pName).string();
}

std::unique_ptr<TSiteFile> OpenSite(const std::string& pFileName)
{
    // A failed load is only an EXPECT failure; the site is returned anyway so the calling test
    // goes on and reports its own mismatches.
    auto site = NewRoot<TSiteFile>();
    EXPECT_TRUE(site->Load(pFileName)) << pFileName;
    return site;
}

// The expected document comes from running the import in process with a host whose Confirm answers
// false and whose choose-file call refuses, so the command line must answer the import's questions
// in the same way.
TEST(CliImport, WritesTheDocumentTheImportFills)
{
    // The document the desktop tool would save after the same import.
    struct TQuietHost : IZYLImportHost {
        bool ChooseImportFile(TSigFileChoice&) override { return false; }
        void ShowStatus(const std::string&) override {}
        void CloseStatus() override {}
        bool Confirm(const std::string&) override { return false; }
        void ShowError(const std::string&) override {}
    } host;
    TScratchDir dir;
    auto site = NewRoot<TSiteFile>();
    site->New();
    TZYLImport(*site, host).ImportFile(ZylFixture("KRN_Site_Panel3.ZYL"));
    // ASSERT because every later byte comparison needs this file.
    ASSERT_TRUE(site->SaveAs(dir.File("expected.krn")));

    const std::string file = dir.File("site.krn");
    WriteFile(file, "old content");
    const TRun run = RunKrntools({"import", ZylFixture("KRN_Site_Panel3.ZYL"), "-o", file});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(FileBytes(file), FileBytes(dir.File("expected.krn")));

    // Reading the written file back checks values the byte comparison alone would not name on
    // failure.
    const auto written = OpenSite(file);
    EXPECT_EQ(written->PanelNumber(), 3);
    EXPECT_EQ(written->ClientName(), "Acme Ltd");
    EXPECT_EQ(written->ZYLLoop1()->GetDevice(3)->GetSubName(2), "Damper");
    EXPECT_EQ(written->Comments()->LineCount(), 2);
    // The old file holds values the editors do not allow (a detector in zone 33, delays off the steps):
    // the import keeps them as they are, and check lists them.
    const TRun check = RunKrntools({"check", file});
    EXPECT_EQ(check.Code, 1);
    EXPECT_NE(check.Out.find("Loop 2, address 1 zone: 33, allowed 0 to 32\n"), std::string::npos) << check.Out;
    EXPECT_NE(check.Out.find("Zone 1 outputs delay: 00:40, allowed 00:00 to 10:00 in steps of 00:30\n"),
              std::string::npos)
        << check.Out;
}

TEST(CliImport, ConversionQuestionIsAnsweredByTheFlag)
{
    // Noted says whether the note about a file imported without conversion is printed; Protocol
    // and FirstType are what loop 1, device 1 holds afterwards.
    const struct {
        std::vector<std::string> Flags;
        bool Noted;
        TSystemType Protocol;
        int FirstType;
    } cases[] = {
        {{}, true, TSystemType::stSysSensorLoop, 3},
        {{"--no-convert"}, false, TSystemType::stSysSensorLoop, 3},
        {{"--convert"}, false, TSystemType::stApolloLoop, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Flags.empty() ? "no flag" : c.Flags.front());
        TScratchDir dir;
        const std::string file = dir.File("old.krn");
        std::vector<std::string> args = {"import", ZylFixture("Old_ZYL.ZYL")};
        args.insert(args.end(), c.Flags.begin(), c.Flags.end());
        args.insert(args.end(), {"--output", file});
        const TRun run = RunKrntools(args);
        EXPECT_EQ(run.Code, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        EXPECT_EQ(run.Out, c.Noted ? "krntools import: a ZYL-family file, imported without conversion "
                                     "(--convert converts it)\n"
                                   : "");
        const auto written = OpenSite(file);
        EXPECT_EQ(written->SystemType(), c.Protocol);
        EXPECT_EQ(written->ZYLLoop1()->GetDevice(1)->DevType(), c.FirstType);
    }
}

// A header whose FileType is not the import's own is refused with exit code 2 and no document is
// created.
TEST(CliImport, FileThatIsNoImportFileWritesNothing)
{
    TScratchDir dir;
    const std::string wrong = dir.File("wrong.ZYL");
    WriteFile(wrong, "[ZYL Header]\r\nFileType=Something else\r\n");
    const std::string file = dir.File("site.krn");

    const TRun run = RunKrntools({"import", wrong, "-o", file});
    EXPECT_EQ(run.Code, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "krntools import: The selected file is not a valid KRN Programming Tools file\n");
    EXPECT_FALSE(std::filesystem::exists(file));

    // A missing source gives both the read error and the same "not a valid" message, and still
    // writes nothing.
    const TRun missing = RunKrntools({"import", dir.File("missing.ZYL"), "-o", file});
    EXPECT_EQ(missing.Code, 2);
    EXPECT_NE(missing.Err.find("cannot read"), std::string::npos);
    EXPECT_NE(missing.Err.find("The selected file is not a valid KRN Programming Tools file"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Event2 holds "two" where a number belongs: the import stops there, answers 1 rather than 2, and
// still writes what it read.
TEST(CliImport, ImportEndedByAConversionErrorWritesWhatWasRead)
{
    TScratchDir dir;
    const std::string source = dir.File("Site.ZYL");
    WriteFile(source, "[ZYL Header]\r\nFileType=Prog Tools\r\nPanel Type=KRN\r\n[Site Config]\r\nClient Name=Acme\r\n"
                      "[C_EEvent]\r\nEvent1=1/2/3/4/5/6/\r\nEvent2=1/two/\r\n");
    const std::string file = dir.File("site.krn");
    const TRun run = RunKrntools({"import", source, "-o", file});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "krntools import: 'two' is not a valid integer value (the import ended there; the document "
                       "holds what was read before)\n");
    const auto written = OpenSite(file);
    EXPECT_EQ(written->ClientName(), "Acme");
    // The sixth value of Event1 was read in full, and the first value of Event2, read before
    // "two", is kept as well.
    EXPECT_EQ(written->C_ETable()->GetC_ETable(1)->GetC_EArray(6), 6);
    EXPECT_EQ(written->C_ETable()->GetC_ETable(2)->GetC_EArray(1), 1);
}

TEST(CliImport, RefusesAWrongCommandLine)
{
    TScratchDir dir;
    const std::string source = ZylFixture("SysSensor.ZYL");
    const std::string file = dir.File("site.krn");
    const struct {
        std::vector<std::string> Args;
        const char* Error;
    } cases[] = {
        {{"import"}, "a FILE.ZYL is required"},
        {{"import", source}, "-o FILE.krn is required"},
        {{"import", source, "--output="}, "-o FILE.krn is required"},
        {{"import", source, "-o"}, "-o needs a value"},
        {{"import", source, source, "-o", file}, "only one FILE.ZYL may be given"},
        {{"import", source, "-o", file, "--convert", "--no-convert"}, "give only one of --convert and --no-convert"},
        {{"import", source, "-o", file, "--bogus"}, "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        const TRun run = RunKrntools(c.Args);
        EXPECT_EQ(run.Code, 2);
        // Each message carries the "krntools import: " prefix and is followed by the usage text.
        EXPECT_NE(run.Err.find(std::string("krntools import: ") + c.Error), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("Usage: krntools import"), std::string::npos);
        EXPECT_EQ(run.Out, "");
    }
    // Checked after all cases: no refused command line may have created the output file.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(Cli, HelpVersionAndUnknownCommands)
{
    // With no arguments the command line returns kStartDesktop instead of running a command,
    // leaving it to the caller to open the desktop tool.
    EXPECT_EQ(RunKrntools({}).Code, cli::kStartDesktop);
    const TRun help = RunKrntools({"--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_NE(help.Out.find("new"), std::string::npos);
    EXPECT_NE(help.Out.find("check"), std::string::npos);
    EXPECT_NE(help.Out.find("import"), std::string::npos);
    // rfind with position 0 tests that the output starts with "krntools ".
    EXPECT_EQ(RunKrntools({"--version"}).Out.rfind("krntools ", 0), 0u);
    for (const char* command : {"new", "check", "import"}) {
        const TRun run = RunKrntools({command, "--help"});
        EXPECT_EQ(run.Code, 0);
        EXPECT_EQ(run.Out.rfind(std::string("Usage: krntools ") + command, 0), 0u);
    }
    const TRun unknown = RunKrntools({"frobnicate"});
    EXPECT_EQ(unknown.Code, 2);
    EXPECT_NE(unknown.Err.find("unknown command 'frobnicate'"), std::string::npos);
    // An unknown option before any command is refused like an unknown command, with exit code 2.
    EXPECT_EQ(RunKrntools({"--bogus"}).Code, 2);
}

} // namespace
} // namespace krn
