// The real windows behind the scripted answers of the other tests: which button of the not-saved prompt
// and of the message boxes gives which answer, and that Escape and the close box give the answer that
// changes nothing.
#include "ui/uidialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace krn {
namespace {

// How the user closes the window.
enum class TClose : std::uint8_t { Button, Escape, CloseBox };

// Describes one scripted way of closing a window. Name labels failures, Button is an object name
// searched among the window's QPushButton children, and Standard is used only when the window is a
// QMessageBox.
struct TAnswer {
    const char* Name;
    TClose Close;
    const char* Button = nullptr;                                 // the prompt's button
    QMessageBox::StandardButton Standard = QMessageBox::NoButton; // a message box's
};

// Closes the next modal window as pAnswer says once it runs; pSeen gets its title.
void AnswerNextWindow(const TAnswer& pAnswer, QString& pSeen)
{
    // A zero-delay single shot runs once control is back in an event loop, which is the modal loop
    // of the dialog the caller opens next. That is why this must be called before the blocking
    // dialog call. pSeen is captured by reference and stays valid because that call blocks in the
    // caller's scope.
    QTimer::singleShot(0, [pAnswer, &pSeen] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr) << pAnswer.Name;
        pSeen = window->windowTitle();
        switch (pAnswer.Close) {
        case TClose::Button: {
            // Message boxes are answered by their standard button; the not-saved prompt is
            // answered by the object name of its button.
            auto* box = qobject_cast<QMessageBox*>(window);
            QAbstractButton* button =
                box ? box->button(pAnswer.Standard) : window->findChild<QPushButton*>(QLatin1String(pAnswer.Button));
            ASSERT_NE(button, nullptr) << pAnswer.Name;
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
        case TClose::Escape:
            // Escape and closing the window are both expected to give the answer that changes
            // nothing, as the case tables below check.
            QTest::keyClick(window, Qt::Key_Escape);
            break;
        case TClose::CloseBox:
            window->close();
            break;
        }
    });
}

TEST(QtUiDialogs, TheNotSavedPromptAnswersWithTheButtonChosenAndCancelOtherwise)
{
    TQtUiDialogs dialogs(nullptr);
    const TSigNotSavedTexts texts{TSigSaveDialog::kDefaultCaption, TSigSaveDialog::kDefaultLabel,
                                  TSigSaveDialog::kDefaultYes, TSigSaveDialog::kDefaultNo,
                                  TSigSaveDialog::kDefaultCancel};
    const struct {
        TAnswer Answer;
        TSigPromptResult Result;
    } cases[] = {
        {{"Yes", TClose::Button, "BitBtnYes"}, TSigPromptResult::prYes},
        {{"No", TClose::Button, "BitBtnNo"}, TSigPromptResult::prNo},
        {{"Cancel", TClose::Button, "BitBtnCancel"}, TSigPromptResult::prCancel},
        {{"Escape", TClose::Escape}, TSigPromptResult::prCancel},
        {{"close box", TClose::CloseBox}, TSigPromptResult::prCancel},
    };
    for (const auto& c : cases) {
        QString title;
        AnswerNextWindow(c.Answer, title);
        // ShowNotSaved blocks until the queued lambda closes the window, so the title has already
        // been recorded when it is compared.
        EXPECT_EQ(dialogs.ShowNotSaved(texts), c.Result) << c.Answer.Name;
        EXPECT_EQ(title, QStringLiteral("File Not Saved")) << c.Answer.Name;
    }
}

TEST(QtUiDialogs, MessageBoxesAnswerWithTheButtonChosenAndTheSafeAnswerOtherwise)
{
    TQtUiDialogs dialogs(nullptr);
    const struct {
        TAnswer Answer;
        bool Yes;
    } questions[] = {
        {{"Yes", TClose::Button, nullptr, QMessageBox::Yes}, true},
        {{"No", TClose::Button, nullptr, QMessageBox::No}, false},
        {{"Escape", TClose::Escape}, false},
        {{"close box", TClose::CloseBox}, false},
    };
    for (const auto& q : questions) {
        QString title;
        // Each single shot fires once, so every case queues its own answer before asking.
        AnswerNextWindow(q.Answer, title);
        EXPECT_EQ(dialogs.AskYesNo(TMessageKind::mkConfirmation, "Continue?"), q.Yes) << q.Answer.Name;
    }

    const struct {
        TAnswer Answer;
        TAbortRetry Result;
    } retries[] = {
        {{"Retry", TClose::Button, nullptr, QMessageBox::Retry}, TAbortRetry::arRetry},
        {{"Abort", TClose::Button, nullptr, QMessageBox::Abort}, TAbortRetry::arAbort},
        {{"Escape", TClose::Escape}, TAbortRetry::arAbort},
        {{"close box", TClose::CloseBox}, TAbortRetry::arAbort},
    };
    for (const auto& r : retries) {
        QString title;
        AnswerNextWindow(r.Answer, title);
        EXPECT_EQ(dialogs.AskAbortRetry("The panel did not answer."), r.Result) << r.Answer.Name;
    }

    // A message closes with OK or Escape, under the title given.
    for (const TAnswer& answer :
         {TAnswer{"OK", TClose::Button, nullptr, QMessageBox::Ok}, TAnswer{"Escape", TClose::Escape}}) {
        QString title;
        AnswerNextWindow(answer, title);
        // ShowMessage returns no answer, so only the title, taken from its third argument, is
        // checked.
        dialogs.ShowMessage(TMessageKind::mkInformation, "Saved.", "Save");
        EXPECT_EQ(title, QStringLiteral("Save")) << answer.Name;
    }
}

} // namespace
} // namespace krn
