#pragma once

#include <string>

class QLineEdit;
class QWidget;

namespace krn {

class TSiteRuleList;
class TSigBaseProperty;

// How the pages mark a value beyond the document rules (siterules.h), kept until the engineer changes
// it: as an output delay over the limit is marked, the editor's text turns red, and the rule's words
// become its tool tip.

// Marks pEditor with pProblem, or clears its mark when pProblem is empty.
void MarkValue(QWidget* pEditor, const std::string& pProblem);
// Marks pEditor with the violation of pProperty in pRules, or clears its mark.
void MarkValue(QWidget* pEditor, const TSiteRuleList& pRules, const TSigBaseProperty* pProperty);
bool IsMarked(const QWidget* pEditor);
// The text colour of an editor: red when marked or when pAlsoRed (the output delay limit), black
// otherwise.
void SetMarkColour(QWidget* pEditor, bool pAlsoRed = false);

// A text edit that takes at most pMax characters, yet shows a longer value whole (a document edited
// elsewhere): the value is neither cut nor stored cut. Once the engineer has brought the text down to
// pMax characters, the edit takes no more again. LimitText sets the edit up; SetLimitedText fills it.
void LimitText(QLineEdit* pEdit, int pMax);
void SetLimitedText(QLineEdit* pEdit, const std::string& pText);

} // namespace krn
