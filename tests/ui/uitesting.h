#pragma once

// The main window under test: scripted answers for every question it asks, an in-memory settings
// store, the catalogue the build installs, no serial port on the machine (the simulated panel is the
// port), and a temporary folder for files.
#include "framework/sigregistry.h"
#include "framework/sigstrings.h"
#include "memorystore.h"
#include "site/sitefile.h"
#include "ui/mainform.h"
#include "ui/uidialogs.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace krn::testing {

// Every modal window the main window opens, answered from scripts and recorded.
class TScriptedDialogs : public IUiDialogs {
public:
    struct TShown {
        TMessageKind Kind;
        std::string Text;
        std::string Title;
    };
    std::vector<TShown> Messages;
    std::vector<std::string> Questions;
    std::deque<bool> YesNo;              // then No
    std::deque<TAbortRetry> AbortRetry;  // then Abort
    std::deque<std::string> Files;       // open and save choosers; "" cancels; then cancelled
    std::deque<TSigPromptResult> Prompt; // the not-saved prompt; then Cancel
    std::optional<std::string> Port;     // the port dialog's answer
    // Runs while a yes/no question is open (as the event loop of a modal question does), before the answer.
    std::function<void(const std::string&)> WhileAsked;
    int Prompts = 0;
    int Beeps = 0;

    void ShowMessage(TMessageKind Kind, const std::string& Text, const std::string& Title) override
    {
        Messages.push_back({Kind, Text, Title});
    }
    bool AskYesNo(TMessageKind, const std::string& Text) override
    {
        Questions.push_back(Text);
        if (WhileAsked) {
            const auto run = std::exchange(WhileAsked, nullptr);
            run(Text);
        }
        if (YesNo.empty())
            return false;
        const bool yes = YesNo.front();
        YesNo.pop_front();
        return yes;
    }
    TAbortRetry AskAbortRetry(const std::string& Text) override
    {
        Questions.push_back(Text);
        if (AbortRetry.empty())
            return TAbortRetry::arAbort;
        const TAbortRetry a = AbortRetry.front();
        AbortRetry.pop_front();
        return a;
    }
    void Beep() override { ++Beeps; }
    // With OnPortDialog set, the real port dialog is shown and OnPortDialog runs on it while it is open
    // (typing, clicking); its answer is the answer. Otherwise the answer is Port.
    std::function<void(QDialog&)> OnPortDialog;
    std::optional<std::string> ChoosePort(const std::function<std::vector<TPortChoice>()>& ListPorts,
                                          const std::string& Current) override
    {
        if (!OnPortDialog)
            return Port;
        QTimer::singleShot(0, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                OnPortDialog(*dialog);
        });
        return TQtUiDialogs(nullptr).ChoosePort(ListPorts, Current);
    }
    // The question before a save of everything is answered from YesNo too; its text is its changes line.
    std::vector<TSaveQuestion> SaveQuestions;
    bool AskSaveChanges(const TSaveQuestion& Question) override
    {
        SaveQuestions.push_back(Question);
        return AskYesNo(TMessageKind::mkConfirmation, Question.Changes);
    }
    bool ExecuteSave(TSigFileChoice& c) override { return Choose(c); }
    bool ExecuteOpen(TSigFileChoice& c) override { return Choose(c); }
    TSigPromptResult ShowNotSaved(const TSigNotSavedTexts&) override
    {
        ++Prompts;
        if (Prompt.empty())
            return TSigPromptResult::prCancel;
        const TSigPromptResult r = Prompt.front();
        Prompt.pop_front();
        return r;
    }

    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const TShown& m : Messages)
            texts.push_back(m.Text);
        return texts;
    }

private:
    bool Choose(TSigFileChoice& c)
    {
        if (Files.empty())
            return false;
        c.FileName = Files.front();
        Files.pop_front();
        return !c.FileName.empty();
    }
};

// A started main window.
class TWindowTest : public ::testing::Test {
protected:
    TScriptedDialogs Dialogs;
    TMemoryStore Store;
    QTemporaryDir Dir;
    std::unique_ptr<TMainForm> Form;

    // Builds and shows the window with the given catalogue (the installed one by default).
    void Start(const std::string& pCatalogue = KRN_PROTOCOL_BUTTONS_FILE)
    {
        TMainFormOptions options;
        options.Dialogs = &Dialogs;
        options.Settings = &Store;
        options.ProtocolButtonsPath = pCatalogue;
        options.SerialPorts = [] { return std::vector<TSerialPortEntry>(); };
        options.RecoveryFolder = PathOf("recovery");
#ifdef KRN_MANUAL_FILE
        options.Help.ManualFile = KRN_MANUAL_FILE;
#endif
        options.Help.CollectionFolder = PathOf("help");
        options.PanelBackupFolder = PathOf("backups");
        Form = std::make_unique<TMainForm>(options);
        Form->FormInitialise();
        Form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (Form) {
            Form->SiteFile().SetIsDirty(false);
            Form.reset();
        }
    }

    // Makes the window the active one, so that the keyboard focus moves as it does on a desktop.
    bool Activate()
    {
        Form->activateWindow();
        return QTest::qWaitForWindowActive(Form.get());
    }
    TSiteFile& Site() { return Form->SiteFile(); }
    // The document as its file would read, leaving its dirty mark as it was.
    std::string FileText()
    {
        const bool dirty = Site().IsDirty();
        std::string text;
        for (const std::string& line : Site().SaveToLines())
            text += line + "\r\n";
        Site().SetIsDirty(dirty);
        return text;
    }
    std::string PathOf(const std::string& pName) const
    {
        return (Dir.path() + "/" + QString::fromStdString(pName)).toStdString();
    }
    template <class T> T* Find(const char* pName) const
    {
        T* w = Form->findChild<T*>(QString::fromLatin1(pName));
        EXPECT_NE(w, nullptr) << pName;
        return w;
    }
    // Runs the event loop until the transfer has ended (a minute at most).
    bool WaitForTransfer()
    {
        QElapsedTimer timer;
        timer.start();
        while (Form->TransferRunning() && timer.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return !Form->TransferRunning();
    }
};

} // namespace krn::testing
