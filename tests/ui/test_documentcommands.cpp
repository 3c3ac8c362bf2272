#include "framework/sigtextfile.h"
#include "site/protocolbuttonsfile.h"
#include "ui/dialogs/statuswindow.h"
#include "ui/uitesting.h"

#include <QAction>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>

namespace krn {
namespace {

// The document commands of the window (New, Open, a history entry, Import, closing) and the recovery
// copy: the engineer's unsaved work is never lost and never changed unasked.
class DocumentCommands : public testing::TWindowTest {
protected:
    QAction* Action(const char* pName) { return Find<QAction>(pName); }
    std::string Caption() const { return Form->windowTitle().toStdString(); }
    // A file of the given text in the temporary folder.
    std::string WriteFile(const std::string& pName, const std::string& pText)
    {
        const std::string path = PathOf(pName);
        std::ofstream(path, std::ios::binary) << pText;
        return path;
    }
    std::string Bytes(const std::string& pPath) { return SigReadFileBytes(pPath).value_or("<missing>"); }
    // The document saved as pName with the client pClient, then edited to pEdited (not saved).
    std::string SavedAndEdited(const std::string& pName, const std::string& pClient, const std::string& pEdited)
    {
        const std::string path = PathOf(pName);
        Site().SetClientName(pClient);
        Dialogs.Files = {path};
        Form->FileSaveAs();
        EXPECT_FALSE(Site().IsDirty());
        Site().SetClientName(pEdited);
        return path;
    }
    // The marks of unsaved work: the document's, the caption's " *", the Save button.
    void ExpectUnsaved(const std::string& pName)
    {
        EXPECT_TRUE(Site().IsDirty());
        EXPECT_EQ(Caption(), "KRN Programming Tools 6.9 - " + pName + " *");
        EXPECT_TRUE(Find<QToolButton>("btnSave")->isEnabled());
    }
};

// Cancel in the not-saved prompt, or No and then no file chosen, stops Open, a history entry and Import
// with the document, its unsaved mark and its undo history as they were; the next New asks again.
TEST_F(DocumentCommands, ARefusedPromptOrNoFileChosenLeavesTheDocumentAsItWas)
{
    Start();
    const std::string saved = SavedAndEdited("hall.krn", "Riverside Hall", "Riverside Hall North");
    const std::string other = PathOf("other.krn");
    std::filesystem::copy_file(saved, other);
    const int steps = Form->UndoHistory().UndoCount();
    struct TCase {
        const char* Name;
        TSigPromptResult Answer;
        std::function<void()> Command;
    };
    const std::vector<TCase> cases = {
        {"Open, Cancel", TSigPromptResult::prCancel, [&] { Action("FileLoad")->trigger(); }},
        {"Open, No, no file", TSigPromptResult::prNo, [&] { Action("FileLoad")->trigger(); }},
        {"history entry, Cancel", TSigPromptResult::prCancel, [&] { Form->OpenFile(other); }},
        {"Import, Cancel", TSigPromptResult::prCancel, [&] { Action("ImportZYLFile")->trigger(); }},
        {"Import, No, no file", TSigPromptResult::prNo, [&] { Action("ImportZYLFile")->trigger(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const int prompts = Dialogs.Prompts;
        Dialogs.Prompt = {c.Answer};
        Dialogs.Files = {""};
        c.Command();
        EXPECT_EQ(Dialogs.Prompts, prompts + 1);
        EXPECT_EQ(Site().ClientName(), "Riverside Hall North");
        EXPECT_EQ(Site().FileName(), saved);
        ExpectUnsaved("hall.krn");
        EXPECT_EQ(Form->UndoHistory().UndoCount(), steps);
        EXPECT_TRUE(Dialogs.Messages.empty());
    }
    Dialogs.Prompt = {TSigPromptResult::prCancel};
    Form->FileNew();
    EXPECT_EQ(Site().ClientName(), "Riverside Hall North") << "the next New asks before it renews";
}

// A document without a file of its own (after New, or after the fallback from a refused VANT file) is
// never saved over the file opened before: Yes asks for a name, and Cancel there cancels the command.
TEST_F(DocumentCommands, YesOnADocumentWithoutAFileOfItsOwnAsksForAName)
{
    Start();
    const std::string opened = SavedAndEdited("opened.krn", "Opened Hall", "Opened Hall");
    const std::string before = Bytes(opened);
    Form->FileNew();
    Site().SetClientName("New work");

    Dialogs.Prompt = {TSigPromptResult::prYes};
    Dialogs.Files = {""};
    Form->FileNew();
    EXPECT_EQ(Site().ClientName(), "New work");
    ExpectUnsaved("<No Name>");
    EXPECT_EQ(Bytes(opened), before);

    Dialogs.Prompt = {TSigPromptResult::prYes};
    Dialogs.Files = {""};
    Form->close();
    EXPECT_TRUE(Form->isVisible()) << "closing was cancelled with the name";
    EXPECT_EQ(Bytes(opened), before);

    const std::string named = PathOf("named.krn");
    Dialogs.Prompt = {TSigPromptResult::prYes};
    Dialogs.Files = {named};
    Form->FileNew();
    EXPECT_EQ(Site().ClientName(), "");
    EXPECT_EQ(Bytes(opened), before);
    EXPECT_NE(Bytes(named).find("New work"), std::string::npos);
    EXPECT_EQ(Dialogs.Prompts, 3);
}

TEST_F(DocumentCommands, AfterTheFallbackFromARefusedVANTFileYesAsksForAName)
{
    TProtocolButtonsFile catalogue;
    ASSERT_TRUE(catalogue.Load(KRN_PROTOCOL_BUTTONS_FILE));
    catalogue.SetVANT_Protocol_Available(false);
    const std::string path = PathOf("Protocol_Buttons.cfg");
    ASSERT_TRUE(catalogue.SaveAs(path));
    Start(path);
    const std::string vant = PathOf("vant.krn");
    std::filesystem::copy_file(std::string(KRN_FIXTURES_DIR) + "/site/new_vant.krn", vant);
    const std::string before = Bytes(vant);
    ASSERT_TRUE(Form->OpenFile(vant));
    ASSERT_EQ(Site().SystemType(), TSystemType::stApolloLoop);
    Site().SetClientName("Apollo work");

    Dialogs.Prompt = {TSigPromptResult::prYes};
    Dialogs.Files = {""};
    Form->FileNew();
    EXPECT_EQ(Dialogs.Prompts, 1);
    EXPECT_EQ(Site().ClientName(), "Apollo work");
    EXPECT_EQ(Bytes(vant), before);
}

// The minute's recovery copy is no save: the document's mark (and every part's), the caption, the Save
// button and the undo and redo histories stay as they were, and the prompt still comes.
TEST_F(DocumentCommands, TheRecoveryCopyChangesNoMarkAndNoHistory)
{
    Start();
    SavedAndEdited("hall.krn", "Riverside Hall", "Riverside Hall North");
    Site().ZoneList()->GetZone(3)->SetName("Boiler House");
    Site().SetQuiescentString("Riverside");
    Form->EditUndo();
    const int undo = Form->UndoHistory().UndoCount();
    const int redo = Form->UndoHistory().RedoCount();
    ASSERT_EQ(redo, 1);
    ASSERT_TRUE(Site().ZoneList()->GetZone(3)->IsDirty());

    Form->WriteRecovery();
    ASSERT_TRUE(Form->Recovery().Exists());
    ExpectUnsaved("hall.krn");
    EXPECT_TRUE(Form->SaveDialog().Dirty());
    EXPECT_TRUE(Site().ZoneList()->GetZone(3)->IsDirty());
    EXPECT_EQ(Form->UndoHistory().UndoCount(), undo);
    EXPECT_EQ(Form->UndoHistory().RedoCount(), redo);
    Form->EditRedo();
    EXPECT_EQ(Site().QuiescentString(), "Riverside");

    Dialogs.Prompt = {TSigPromptResult::prCancel};
    Form->FileNew();
    EXPECT_EQ(Dialogs.Prompts, 1);
}

// A file that cannot be read (cut short) leaves the open document as it was, dirty mark and undo history
// included, and the message names the problem once.
TEST_F(DocumentCommands, AFailedOpenLeavesTheOpenDocumentAndNamesItsProblemOnce)
{
    Start();
    const std::string saved = SavedAndEdited("hall.krn", "Riverside Hall", "Riverside Hall North");
    const int steps = Form->UndoHistory().UndoCount();
    std::string text = Bytes(saved);
    text.resize(text.size() / 2);
    const std::string cut = WriteFile("cut.krn", text);

    Dialogs.Prompt = {TSigPromptResult::prNo};
    EXPECT_FALSE(Form->OpenFile(cut));
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    const std::string& message = Dialogs.Messages[0].Text;
    EXPECT_EQ(Dialogs.Messages[0].Kind, TMessageKind::mkError);
    const std::size_t first = message.find("Unexpected end of file");
    ASSERT_NE(first, std::string::npos) << message;
    EXPECT_EQ(message.find("Unexpected end of file", first + 1), std::string::npos) << message;
    EXPECT_EQ(Site().ClientName(), "Riverside Hall North");
    EXPECT_EQ(Site().FileName(), saved);
    ExpectUnsaved("hall.krn");
    EXPECT_EQ(Form->UndoHistory().UndoCount(), steps);
}

// An import that fails (not an import file, a value that is no number) leaves the document as it was,
// with one message; one that succeeds is one undo step.
TEST_F(DocumentCommands, AFailedImportLeavesTheDocumentASuccessfulOneIsOneStep)
{
    Start();
    Site().SetClientName("Riverside Hall");
    const std::string notImport = WriteFile("notes.ZYL", "[Notes]\r\nText=hello\r\n");
    const std::string badValue = WriteFile("bad.ZYL", "[ZYL Header]\r\nFileType=Prog Tools\r\nPanel Type=KRN\r\n"
                                                      "[Site Config]\r\nClient Name=Acme\r\n"
                                                      "[C_EEvent]\r\nEvent1=1/2/x/4/5/6/\r\n");
    for (const std::string& file : {notImport, badValue}) {
        SCOPED_TRACE(file);
        Dialogs.Messages.clear();
        Dialogs.Prompt = {TSigPromptResult::prNo};
        Dialogs.Files = {file};
        Action("ImportZYLFile")->trigger();
        EXPECT_EQ(Dialogs.Messages.size(), 1u) << ::testing::PrintToString(Dialogs.MessageTexts());
        EXPECT_EQ(Site().ClientName(), "Riverside Hall");
        ExpectUnsaved("<No Name>");
        EXPECT_FALSE(Form->StatusWindow().isVisible());
    }

    Dialogs.Messages.clear();
    Dialogs.Prompt = {TSigPromptResult::prNo};
    Dialogs.Files = {std::string(KRN_FIXTURES_DIR) + "/zyl/KRN_Site_Panel3.ZYL"};
    Action("ImportZYLFile")->trigger();
    // The old file holds a device in zone 33, beyond what the editors allow: kept, and told once.
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Kind, TMessageKind::mkWarning);
    EXPECT_NE(Dialogs.Messages[0].Text.find("address 1 zone: 33, allowed 0 to 32"), std::string::npos)
        << Dialogs.Messages[0].Text;
    EXPECT_EQ(Site().ClientName(), "Acme Ltd");
    EXPECT_EQ(Site().PanelNumber(), 3);
    EXPECT_EQ(Form->UndoHistory().UndoCount(), 1);
    Form->EditUndo();
    EXPECT_EQ(Site().ClientName(), "");
}

} // namespace
} // namespace krn
