// Documents bound to files: open, save, the save dialog's prompt, history, caption, safe saves.
#include "memorystore.h"
#include "testtree.h"

#include "framework/sigcfgfile.h"
#include "framework/sigerror.h"
#include "framework/sigregistry.h"
#include "framework/sigsavedialog.h"
#include "framework/sigtextfile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <filesystem>
#include <map>
#include <sys/resource.h>

using namespace krn;
using namespace krn::testing;
namespace fs = std::filesystem;

namespace {

// A folder of its own for each test, removed afterwards unless the test failed.
class TempFolder {
public:
    // The folder is named after the suite and test in the system temp directory, and emptied first
    // so files kept by an earlier failed run cannot affect this one.
    TempFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fPath = fs::temp_directory_path() / ("krn-" + std::string(info->test_suite_name()) + "-" + info->name());
        fs::remove_all(fPath);
        fs::create_directories(fPath);
    }
    // A failing test keeps its folder so its files can be inspected.
    ~TempFolder()
    {
        if (!::testing::Test::HasFailure())
            fs::remove_all(fPath);
    }
    std::string File(const std::string& pName) const { return (fPath / pName).string(); }
    // Sorted so the result compares equal regardless of the order the directory lists its entries.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(fPath))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path fPath;
};

// Scripted answers for the file choosers and the prompt.
class ScriptedUI : public ISigSaveDialogUI {
public:
    // Each chooser call takes the next queued name; an empty name or an empty queue counts as
    // Cancel.
    std::deque<std::string> saveAnswers; // "" cancels
    std::deque<TSigPromptResult> promptAnswers;
    int prompts = 0;
    TSigNotSavedTexts lastTexts;
    bool ExecuteSave(TSigFileChoice& c) override
    {
        if (saveAnswers.empty())
            return false;
        c.FileName = saveAnswers.front();
        saveAnswers.pop_front();
        return !c.FileName.empty();
    }
    // The open chooser draws from the same queue as the save chooser.
    bool ExecuteOpen(TSigFileChoice& c) override { return ExecuteSave(c); }
    // Counts each prompt and keeps its texts; with no answer queued the prompt answers Cancel.
    TSigPromptResult ShowNotSaved(const TSigNotSavedTexts& t) override
    {
        ++prompts;
        lastTexts = t;
        if (promptAnswers.empty())
            return TSigPromptResult::prCancel;
        auto a = promptAnswers.front();
        promptAnswers.pop_front();
        return a;
    }
};

// Stands in for the editor window, so a test can read the caption the document sets.
class CaptionWindow : public ISigDocumentEditor {
public:
    std::string caption = "KRN Tools";
    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& c) override { caption = c; }
};

// An absent file reads as "<missing>", which no file the tests write contains, so comparisons stay
// plain strings.
std::string Bytes(const std::string& pFile)
{
    return SigReadFileBytes(pFile).value_or("<missing>");
}

// Ten entries, newest first. After f0 to f9, f9 is entry 0 and f0 entry 9. Reopening f5 (entry 4)
// lifts it to the top: f9 to f6 each move down one, f4 to f0 stay put. Adding "new" then pushes
// out f0, leaving f1 as entry 9. The store stays empty until reg is destroyed at the block's end.
TEST(Registry, HistoryOrderAndLength)
{
    krn::testing::TMemoryStore store;
    {
        TSigRegistry reg(store);
        for (int i = 0; i < 10; ++i)
            reg.SetHistory("f" + std::to_string(i));
        EXPECT_EQ(reg.GetHistory(0), "f9");
        EXPECT_EQ(reg.GetHistory(9), "f0");
        reg.SetHistory("f9");
        EXPECT_EQ(reg.GetHistory(0), "f9") << "reopening the first entry changes nothing";
        EXPECT_EQ(reg.GetHistory(1), "f8");
        reg.SetHistory("f5"); // the fifth entry
        EXPECT_EQ(reg.GetHistory(0), "f5");
        EXPECT_EQ(reg.GetHistory(1), "f9");
        EXPECT_EQ(reg.GetHistory(4), "f6");
        EXPECT_EQ(reg.GetHistory(5), "f4") << "no duplicate: the entries below the old place stay";
        reg.SetHistory("new");
        EXPECT_EQ(reg.GetHistory(0), "new");
        EXPECT_EQ(reg.GetHistory(9), "f1") << "the oldest entry falls off";
        EXPECT_TRUE(store.Values.empty()) << "the history is written back at the end";
    }
    EXPECT_EQ(store.Key, "Software\\Vesk\\KRNTools");
    EXPECT_EQ(store.Values["History 0"], "new");
    EXPECT_EQ(store.Values["History 9"], "f1");

    // A second registry reads the stored history back; ReadInteger returns its default for a
    // missing key, and ReadString on a missing key throws.
    TSigRegistry again(store);
    EXPECT_EQ(again.GetHistory(1), "f5");
    EXPECT_EQ(again.ReadInteger("Port", 1), 1);
    again.WriteInteger("Port", 3);
    EXPECT_EQ(again.ReadInteger("Port"), 3);
    try {
        again.ReadString("Missing");
        FAIL();
    } catch (const ESigError& e) {
        EXPECT_STREQ(e.what(), "Invalid data type for 'Missing'");
    }
}

class DocumentFiles : public ::testing::Test {
protected:
    TempFolder folder;
    std::unique_ptr<TTestDocument> doc = NewRoot<TTestDocument>();
};

// SaveAs takes the name and clears dirtiness; the file starts with CRLF-ended, indented lines.
// Loading it into a fresh document gives the same value and name, not dirty.
TEST_F(DocumentFiles, SaveAndOpenWithoutDialog)
{
    const std::string file = folder.File("site.krn");
    doc->LoopCount->SetValueAsInt(2);
    ASSERT_TRUE(doc->SaveAs(file)) << doc->LastSaveError();
    EXPECT_EQ(doc->FileName(), file);
    EXPECT_FALSE(doc->IsDirty());
    EXPECT_EQ(Bytes(file).substr(0, 37), "File KRNTools\r\n  Array Zone List\r\n   ");

    auto back = NewRoot<TTestDocument>();
    ASSERT_TRUE(back->Load(file));
    EXPECT_EQ(back->LoopCount->ValueAsInt(), 2);
    EXPECT_EQ(back->FileName(), file);
    EXPECT_FALSE(back->IsDirty());
}

// A missing file fails as "Empty File" and leaves the document unnamed.
TEST_F(DocumentFiles, MissingFileIsAnEmptyFile)
{
    EXPECT_FALSE(doc->Load(folder.File("nothing.krn")));
    EXPECT_EQ(doc->ErrorList().Assign(), std::vector<std::string>{"Empty File"});
    EXPECT_EQ(doc->FileName(), "") << "the document stays new";
}

// Three headers: the short form loads with a warning and version 1.2; a different file name fails
// and leaves the document empty and clean; a broken header still loads but lists a syntax error.
TEST_F(DocumentFiles, HeaderChecks)
{
    const std::string file = folder.File("short.krn");
    TSigLines lines = WorkedExampleLines();
    lines[0] = "KRNTools( 1.2 )";
    ASSERT_EQ(SigWriteFileAtomic(file, SigJoinLines(lines)), "");
    ASSERT_TRUE(doc->Load(file));
    EXPECT_EQ(doc->ErrorList().Assign(),
              std::vector<std::string>{"Warning - Short format. May not be backwards compatible"});
    EXPECT_EQ(doc->LoadVersion(), (TSigFileVer{1, 2}));
    EXPECT_TRUE(doc->DateEnabled->ValueAsBool());

    lines[0] = "File Other";
    ASSERT_EQ(SigWriteFileAtomic(file, SigJoinLines(lines)), "");
    EXPECT_FALSE(doc->Load(file));
    EXPECT_EQ(doc->ErrorList().Assign(), std::vector<std::string>{"Error - wrong file"});
    EXPECT_FALSE(doc->DateEnabled->ValueAsBool()) << "the document is left empty";
    EXPECT_FALSE(doc->IsDirty());

    lines[0] = "File KRNTools(";
    ASSERT_EQ(SigWriteFileAtomic(file, SigJoinLines(lines)), "");
    EXPECT_TRUE(doc->Load(file));
    EXPECT_EQ(doc->ErrorList().Assign(), std::vector<std::string>{"Syntax Error"});
}

// With the UTF-8 byte order mark, the two-byte UTF-8 sequence comes back as the single
// Windows-1252 byte.
TEST_F(DocumentFiles, ByteOrderMarksAreHonoured)
{
    const std::string file = folder.File("utf8.krn");
    TSigLines lines = WorkedExampleLines();
    lines[4] = "      Name = Caf\xC3\xA9"; // UTF-8
    ASSERT_EQ(SigWriteFileAtomic(file, "\xEF\xBB\xBF" + SigJoinLines(lines)), "");
    ASSERT_TRUE(doc->Load(file));
    EXPECT_EQ(doc->ZoneList->Zone(0)->Name->Value(), "Caf\xE9") << "kept as Windows-1252";
}

// Bytes no text of a document holds (a damaged or binary file) are reported with their line, and the
// reading goes on; every value read knows its line.
TEST_F(DocumentFiles, BinaryDataInALineIsReportedWithItsLine)
{
    const std::string file = folder.File("damaged.krn");
    TSigLines lines = WorkedExampleLines();
    const char damaged[] = "      Name = Rec\x00\x01ption";
    lines[4] = std::string(damaged, sizeof damaged - 1);
    ASSERT_EQ(SigWriteFileAtomic(file, SigJoinLines(lines)), "");
    ASSERT_TRUE(doc->Load(file));
    EXPECT_EQ(doc->ErrorList().Assign(),
              std::vector<std::string>{"Warning - Line 4:  The line holds control characters (binary data), which no "
                                       "text of the document may hold"});
    EXPECT_EQ(doc->ZoneList->Zone(0)->Name->LoadLine(), 4);
    EXPECT_EQ(doc->LoopCount->LoadLine(), 7);

    lines[4] = "      Name\tof\tzone = Reception"; // a tab is an ordinary character
    ASSERT_EQ(SigWriteFileAtomic(file, SigJoinLines(lines)), "");
    doc->Load(file);
    for (const std::string& problem : doc->ErrorList().Assign())
        EXPECT_EQ(problem.find("binary data"), std::string::npos) << problem;
}

TEST_F(DocumentFiles, FailedSaveKeepsThePreviousFileWhole)
{
    const std::string file = folder.File("site.krn");
    ASSERT_TRUE(doc->SaveAs(file));
    const std::string before = Bytes(file);

    // 200 zones make the document far larger than the old file plus the 100 bytes the limit allows
    // below.
    doc->ZoneList->SetMax(200);
    // A file size limit makes writing the larger document fail half-way, as a full disk would.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored so passing the size limit fails the write instead of ending the test
    // process; the limit and handler are restored straight after Save so nothing later is limited.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = before.size() + 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = doc->Save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_NE(doc->LastSaveError().find("Cannot write"), std::string::npos) << doc->LastSaveError();
    // The old file is byte for byte unchanged and only it remains in the folder, so the new text
    // was written to another file that was removed on failure.
    EXPECT_EQ(Bytes(file), before);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"site.krn"}) << "the temporary file is removed";
    EXPECT_TRUE(doc->IsDirty()) << "the changes are still unsaved";

    // A name in a folder that does not exist fails at creation with its own message.
    EXPECT_FALSE(doc->SaveAs(folder.File("no/such/folder/site.krn")));
    EXPECT_NE(doc->LastSaveError().find("Cannot create"), std::string::npos) << doc->LastSaveError();
}

class DocumentWithDialog : public ::testing::Test {
protected:
    // The dialog keeps the history in the registry; the document reaches the prompts through the
    // dialog and sets its caption on the window.
    void SetUp() override
    {
        dialog.SetSigRegistry(&registry);
        doc->SetSaveDialog(&dialog);
        doc->SetEditor(&window);
    }
    TempFolder folder;
    krn::testing::TMemoryStore store;
    TSigRegistry registry{store};
    ScriptedUI ui;
    TSigSaveDialog dialog{&ui};
    CaptionWindow window;
    std::unique_ptr<TTestDocument> doc = NewRoot<TTestDocument>();
};

// A new document starts dirty, so New prompts; No discards and the star goes. The first Save
// without a name asks the chooser, then the caption shows the bare file name while the history
// gets the full path.
TEST_F(DocumentWithDialog, CaptionFollowsNameAndDirtiness)
{
    EXPECT_EQ(window.caption, "KRN Tools - <No Name> *") << "a new document is dirty until cleared";
    ui.promptAnswers = {TSigPromptResult::prNo};
    ASSERT_TRUE(doc->New());
    EXPECT_EQ(window.caption, "KRN Tools - <No Name>");
    doc->LoopCount->SetValue("4");
    EXPECT_TRUE(dialog.Dirty());
    ui.saveAnswers = {folder.File("hall.krn")};
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(window.caption, "KRN Tools - hall.krn");
    EXPECT_FALSE(dialog.Dirty());
    EXPECT_EQ(registry.GetHistory(0), folder.File("hall.krn"));
}

// Yes on a document without a file of its own asks for a name; Cancel there cancels the command. A save
// that fails asks again; No goes ahead and leaves the changes marked unsaved until the command replaces
// them.
TEST_F(DocumentWithDialog, PromptYesAsksForANameCancelThereCancelsAFailedSaveAsksAgain)
{
    // Prompt count traced: New asks once, Yes, the chooser cancels, so New fails (1). Next New:
    // Yes, the save into a missing folder fails, so it asks again (2), Yes, the second name saves
    // (3). Load("") with No asks (4), the chooser cancels and the document stays dirty. The last
    // New asks again (5).
    doc->LoopCount->SetValue("4");
    ui.promptAnswers = {TSigPromptResult::prYes};
    ui.saveAnswers = {""}; // the name chooser is cancelled
    EXPECT_FALSE(doc->New());
    EXPECT_EQ(ui.prompts, 1);
    EXPECT_EQ(ui.lastTexts.Caption, "File Not Saved");
    EXPECT_EQ(ui.lastTexts.Label, "The file has not been saved. Save Now?");
    EXPECT_EQ(ui.lastTexts.Yes, "&Yes");
    EXPECT_EQ(ui.lastTexts.No, "&No");
    EXPECT_EQ(ui.lastTexts.Cancel, "Cancel");
    EXPECT_EQ(doc->LoopCount->Value(), "4") << "Cancel changes nothing";
    EXPECT_TRUE(dialog.Dirty());

    ui.promptAnswers = {TSigPromptResult::prYes, TSigPromptResult::prYes};
    ui.saveAnswers = {folder.File("no/such/folder/site.krn"), folder.File("site.krn")};
    EXPECT_TRUE(doc->New());
    EXPECT_EQ(ui.prompts, 3);
    EXPECT_NE(Bytes(folder.File("site.krn")), "<missing>");
    EXPECT_EQ(doc->LoopCount->Value(), "0");

    doc->LoopCount->SetValue("5");
    ui.promptAnswers = {TSigPromptResult::prNo};
    ui.saveAnswers = {""}; // no file chosen to open
    EXPECT_FALSE(doc->Load(""));
    EXPECT_TRUE(doc->IsDirty());
    EXPECT_TRUE(dialog.Dirty());
    EXPECT_EQ(window.caption, "KRN Tools - <No Name> *");
    ui.promptAnswers = {TSigPromptResult::prNo};
    EXPECT_TRUE(doc->New());
    EXPECT_EQ(ui.prompts, 5) << "the prompt comes again as long as the changes are unsaved";
    EXPECT_EQ(doc->LoopCount->Value(), "0");
}

TEST_F(DocumentWithDialog, FailingOnSaveStillWritesButStaysOutOfTheHistory)
{
    // OnSave reporting failure makes SaveAs return false although the file was written, and keeps
    // the name out of the history.
    doc->SetOnSave([](TSigFileProperty*, bool& ok, const std::string&) { ok = false; });
    ui.saveAnswers = {folder.File("kept.krn")};
    EXPECT_FALSE(doc->SaveAs(""));
    EXPECT_NE(Bytes(folder.File("kept.krn")), "<missing>");
    EXPECT_EQ(registry.GetHistory(0), "");
}

// A document that can make an empty one of its kind tries a file on it first.
class TTrialDocument : public TTestDocument {
public:
    // Lets Load read a file into a fresh empty document before touching this one.
    std::unique_ptr<TSigFileProperty> NewEmptyDocument() const override { return NewRoot<TTrialDocument>(); }
};

// A file that cannot be read leaves the open document as it was, its name, dirty mark and undo history
// included, and its problem is listed once (a file cut short ends every nested block at once).
TEST_F(DocumentWithDialog, AFileThatCannotBeReadLeavesTheDocumentAsItWas)
{
    // The good file is loaded and one change records one undo event; the cut file ends inside the
    // first zone item, so its load fails with a single end-of-file error while the value 7, the
    // zone name, the file name, dirtiness and the undo list stay as they were.
    auto trial = NewRoot<TTrialDocument>();
    trial->SetSaveDialog(&dialog);
    trial->SetIsDirty(false);
    const std::string good = folder.File("good.krn");
    ASSERT_EQ(SigWriteFileAtomic(good, SigJoinLines(WorkedExampleLines())), "");
    ASSERT_TRUE(trial->Load(good));
    std::vector<std::string> records;
    trial->SetOnUndoableAction(
        [&](TSigBaseProperty*, TSigFileUndoAction, const std::string&) { records.push_back("x"); });
    trial->LoopCount->SetValue("7");
    ASSERT_EQ(records.size(), 1u);

    const std::string cut = folder.File("cut.krn");
    TSigLines lines = WorkedExampleLines();
    lines.resize(5); // ends inside the zone list's first item
    ASSERT_EQ(SigWriteFileAtomic(cut, SigJoinLines(lines)), "");
    ui.promptAnswers = {TSigPromptResult::prNo};
    EXPECT_FALSE(trial->Load(cut));
    EXPECT_EQ(trial->ErrorList().Count(), 1) << ::testing::PrintToString(trial->ErrorList().Assign());
    EXPECT_NE(trial->ErrorList()[0].fErrorText.find("Unexpected end of file"), std::string::npos);
    EXPECT_EQ(trial->LoopCount->Value(), "7");
    EXPECT_EQ(trial->ZoneList->Zone(0)->Name->Value(), "Reception");
    EXPECT_EQ(trial->FileName(), good);
    EXPECT_TRUE(trial->IsDirty());
    EXPECT_EQ(records.size(), 1u) << "no clearing of the undo list was sent";
}

// A successful open raises OnLoad once with the file name, enters the history and sets the
// caption.
TEST_F(DocumentWithDialog, OpeningEntersTheHistoryAndRaisesOnLoad)
{
    const std::string file = folder.File("a.krn");
    ASSERT_EQ(SigWriteFileAtomic(file, SigJoinLines(WorkedExampleLines())), "");
    int loads = 0;
    doc->SetOnLoad([&](TSigFileProperty*, bool&, const std::string& f) {
        ++loads;
        EXPECT_EQ(f, file);
    });
    doc->SetIsDirty(false);
    ASSERT_TRUE(doc->Load(file));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(registry.GetHistory(0), file);
    EXPECT_EQ(window.caption, "KRN Tools - a.krn");

    EXPECT_FALSE(doc->Load(folder.File("missing.krn")));
    EXPECT_EQ(registry.GetHistory(0), file) << "a failed open does not enter the history";
}

// An empty name resolves to the program path plus ".cfg"; a missing file loads as an empty, clean
// configuration, and its save writes the "File Cfg" block. The program path is reset at the end so
// other tests see none.
TEST(ConfigurationFile, MissingFileLoadsEmptyAndSavesBesideTheProgram)
{
    TempFolder folder;
    TSigCfgFile::SetProgramPath(folder.File("krntools"));
    auto cfg = NewRoot<TSigCfgFile>();
    NewProperty<TSigTextProperty>("Help File", cfg.get());
    ASSERT_TRUE(cfg->Load(""));
    EXPECT_FALSE(cfg->IsDirty());
    EXPECT_EQ(cfg->FileName(), folder.File("krntools.cfg"));
    cfg->GetEntry(0)->SetValue("x.chm");
    ASSERT_TRUE(cfg->Save());
    EXPECT_EQ(Bytes(folder.File("krntools.cfg")), "File Cfg\r\n  Help File = x.chm\r\nEnd File\r\n");
    TSigCfgFile::SetProgramPath("");
}

} // namespace
