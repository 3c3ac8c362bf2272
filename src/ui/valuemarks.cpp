/*
 * Keeps a rule mark on an editor as dynamic Qt properties, so all of its state lives on the widget
 * itself. MarkValue stores the problem text, swaps the tool tip and then recolours through
 * SetMarkColour, which reads the mark back through IsMarked. LimitText records a character limit
 * in a property that SetLimitedText reads later. A longer value loaded from a document can then be
 * shown whole, and the edit's maximum length drops back to the limit once the user types the text
 * short enough.
 */
#include "ui/valuemarks.h"

#include "platform/qstringconv.h"
#include "site/siterules.h"

#include <QLineEdit>
#include <QPalette>
#include <QVariant>

#include <algorithm>

namespace krn {

namespace {

constexpr const char* kProblemProperty = "ruleProblem";  // the mark's words
constexpr const char* kToolTipProperty = "plainToolTip"; // the tool tip before the first mark
constexpr const char* kLimitProperty = "textLimit";      // the characters the edit takes

} // namespace

void SetMarkColour(QWidget* pEditor, bool pAlsoRed)
{
    // Checking IsMarked first keeps a marked editor red even when pAlsoRed is false.
    const QColor colour = IsMarked(pEditor) || pAlsoRed ? QColor(Qt::red) : QColor(Qt::black);
    // Text for editors, WindowText for labels.
    QPalette palette = pEditor->palette();
    // Returns early when both roles already hold the colour, so repeated calls leave the palette
    // untouched.
    if (palette.color(QPalette::Text) == colour && palette.color(QPalette::WindowText) == colour)
        return;
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::WindowText, colour);
    pEditor->setPalette(palette);
}

void MarkValue(QWidget* pEditor, const std::string& pProblem)
{
    const QString problem = ToQString(pProblem);
    // An unchanged problem returns before anything is touched; a never-marked editor reads an
    // empty string here, so clearing it does nothing.
    if (pEditor->property(kProblemProperty).toString() == problem)
        return;
    // The plain tool tip is captured only before the first mark, so a later problem text never
    // replaces it.
    if (!pEditor->property(kToolTipProperty).isValid())
        pEditor->setProperty(kToolTipProperty, pEditor->toolTip());
    pEditor->setProperty(kProblemProperty, problem);
    // An empty problem puts the saved plain tool tip back.
    pEditor->setToolTip(problem.isEmpty() ? pEditor->property(kToolTipProperty).toString() : problem);
    SetMarkColour(pEditor);
}

void MarkValue(QWidget* pEditor, const TSiteRuleList& pRules, const TSigBaseProperty* pProperty)
{
    const TRuleViolation* violation = pRules.For(pProperty);
    MarkValue(pEditor, violation ? violation->Text : std::string());
}

bool IsMarked(const QWidget* pEditor)
{
    return !pEditor->property(kProblemProperty).toString().isEmpty();
}

void LimitText(QLineEdit* pEdit, int pMax)
{
    pEdit->setProperty(kLimitProperty, pMax);
    pEdit->setMaxLength(pMax);
    // A widened maximum from SetLimitedText returns to pMax once an edit brings the text within
    // pMax; with pMax 8 and a 12-character value, the edit takes 12 until the user deletes down to
    // 8.
    QObject::connect(pEdit, &QLineEdit::textEdited, pEdit, [pEdit, pMax](const QString& pText) {
        if (pText.size() <= pMax && pEdit->maxLength() != pMax)
            pEdit->setMaxLength(pMax);
    });
}

void SetLimitedText(QLineEdit* pEdit, const std::string& pText)
{
    const QString text = ToQString(pText);
    // An edit never set up by LimitText uses its current maximum length as the limit.
    const int limit =
        pEdit->property(kLimitProperty).isValid() ? pEdit->property(kLimitProperty).toInt() : pEdit->maxLength();
    // Widening to the text's length keeps setMaxLength from cutting a longer value; a shorter text
    // restores the limit.
    pEdit->setMaxLength(std::max(limit, static_cast<int>(text.size())));
    if (pEdit->text() != text)
        pEdit->setText(text);
}

} // namespace krn
