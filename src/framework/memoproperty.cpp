/*
 * Keeps a memo's lines in a vector and converts them to and from one CR LF text, which serves as
 * the undo payload. Each recorded change stores the whole previous Text(), and Undo and Redo split
 * such a payload back into lines. Save writes a header, then each line as a "// " comment, then
 * the terminator. Load collects the comment part of each parsed line until it reaches the
 * terminator.
 */
#include "framework/memoproperty.h"

#include "framework/errorlist.h"
#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "framework/sigtextformat.h"

namespace krn {

std::string TMemoProperty::Text() const
{
    std::string text;
    // Every line, the last included, ends in CR LF: lines "a" and "" give "a\r\n\r\n", which
    // SplitText turns back into exactly "a" and "".
    for (const auto& line : fStrings)
        text += line + "\r\n";
    return text;
}

std::vector<std::string> TMemoProperty::SplitText(const std::string& pText)
{
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < pText.size(); ++i) {
        const char c = pText[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            // CR LF is one break, while a lone CR or LF is a break of its own. "a\r\n\r\nb" gives
            // "a", "", "b".
            if (c == '\r' && i + 1 < pText.size() && pText[i + 1] == '\n')
                ++i;
        } else {
            current.push_back(c);
        }
    }
    // Text after the last break is kept. A text that ends in a break adds no empty line, and an
    // empty text gives no lines.
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

void TMemoProperty::SetText(const std::string& pText)
{
    auto lines = SplitText(pText);
    // An unchanged text leaves the dirty flag alone.
    if (lines == fStrings)
        return;
    fStrings = std::move(lines);
    SetIsDirty(true);
}

void TMemoProperty::RecordOld(const std::string& pOldText)
{
    // While undoing, the old text goes to the redo side; otherwise it goes to the undo side.
    if (AmUndoing())
        ExecuteRedoableAction(this, TSigFileUndoAction::undoValue, pOldText);
    else
        ExecuteUndoableAction(this, TSigFileUndoAction::undoValue, pOldText);
}

void TMemoProperty::Add(const std::string& pValue)
{
    // The text is recorded before appending, so undo restores it without the new line.
    ExecuteUndoableAction(this, TSigFileUndoAction::undoValue, Text());
    fStrings.push_back(pValue);
    SetIsDirty(true);
}

const std::string& TMemoProperty::Line(int i) const
{
    if (i < 0 || i >= LineCount())
        throw ESigError("List index out of bounds (" + IntToStr(i) + ")");
    return fStrings[static_cast<std::size_t>(i)];
}

void TMemoProperty::SetLine(int i, const std::string& pValue)
{
    // Line throws ESigError for an index outside 0..LineCount-1 before anything is recorded.
    if (Line(i) == pValue)
        return;
    ExecuteUndoableAction(this, TSigFileUndoAction::undoValue, Text());
    fStrings[static_cast<std::size_t>(i)] = pValue;
    SetIsDirty(true);
}

void TMemoProperty::AssignFrom(const std::vector<std::string>& pFrom)
{
    if (pFrom == fStrings)
        return;
    const std::string oldText = Text();
    const bool undoing = AmUndoing();
    // Changes made while creating or loading from a file are not recorded. While undoing, only the
    // redo record is made.
    const bool recorded = !undoing && !IsCreating() && !LoadingFromFile();
    if (undoing) {
        ExecuteRedoableAction(this, TSigFileUndoAction::undoValue, oldText);
    } else if (recorded) {
        // The prepare, undoable and complete calls bracket the change; the complete call gets the
        // new text, after Changed has run.
        ExecutePrepareUndoableAction(this, TSigFileUndoAction::undoValue, oldText);
        ExecuteUndoableAction(this, TSigFileUndoAction::undoValue, oldText);
    }
    fStrings = pFrom;
    SetIsDirty(true);
    Changed(this, undoing, AmRedoing());
    if (recorded)
        ExecuteCompleteUndoableAction(this, TSigFileUndoAction::undoValue, Text());
}

void TMemoProperty::AddTo(std::vector<std::string>& pTo) const
{
    if (fStrings.empty())
        return;
    for (const auto& line : fStrings)
        pTo.push_back("  " + Trim(line));
    pTo.emplace_back();
}

void TMemoProperty::Clear()
{
    // The property's value is reset to empty along with the lines.
    SetValueSilently(std::string());
    fStrings.clear();
    SetIsDirty(true);
}

void TMemoProperty::Save(TSigLines& pSaveFile, bool pShortFormat, int pIndent)
{
    if (!SaveWithFile())
        return;
    std::string header = SigIndent(pIndent);
    if (!pShortFormat)
        header += ClassType() + " ";
    header += PropertyName();
    if (Indexed())
        header += "( " + Index() + " )";
    // " = value" is added only when the value is not empty.
    if (!Value().empty())
        header += " = " + Value();
    pSaveFile.push_back(SigOneLine(std::move(header)));
    const std::string indent = SigIndent(pIndent + 2);
    for (const auto& line : fStrings)
        pSaveFile.push_back(SigOneLine(indent + "// " + line));
    pSaveFile.push_back(SigIndent(pIndent) + TerminationString());
    MarkWritten();
}

bool TMemoProperty::Load(const TSigLines& pFile, int& pLine, bool, bool pIsDirty, tErrorList* pErrors)
{
    const int lineCount = static_cast<int>(pFile.size());
    DoLoadLine(pLine, lineCount);
    SetIsDirty(pIsDirty);
    fStrings.clear();
    const std::string terminator = TerminationString();
    bool ok = true;
    TSigParsedLine parsed;
    for (;;) {
        // Reaching the end before the terminator is reported at the last line count and returns
        // false, keeping the lines read so far.
        if (pLine >= lineCount) {
            if (pErrors)
                pErrors->Add(tErrorSeverity::es_Error, lineCount, Translate("Unexpected end of file"));
            return false;
        }
        const std::string& raw = pFile[static_cast<std::size_t>(pLine)];
        // Blank file lines are skipped. An empty memo line still survives, since Save writes it as
        // a "// " line.
        if (raw.empty()) {
            ++pLine;
            continue;
        }
        // An unparsable line is reported and skipped. Reading goes on, but the result becomes
        // false even if the terminator is found.
        if (!SigParseLine(raw, parsed)) {
            if (pErrors)
                pErrors->Add(pLine, Translate("Syntax error"));
            ++pLine;
            ok = false;
            continue;
        }
        ++pLine;
        if (SameText(parsed.Name, terminator))
            return ok;
        // Any other line contributes only its comment part; its name is not used.
        fStrings.push_back(parsed.Comment);
    }
}

void TMemoProperty::Undo(TSigFileUndoAction pUndoAction, const std::string& pUndoString)
{
    if (pUndoAction != TSigFileUndoAction::undoValue)
        return;
    TSigDepthGuard guard(this, true, false);
    // The current text is recorded before replacement so the step can be reversed again; RecordOld
    // picks the redo side while AmUndoing holds.
    RecordOld(Text());
    fStrings = SplitText(pUndoString);
    SetIsDirty(true);
}

void TMemoProperty::Redo(TSigFileUndoAction pUndoAction, const std::string& pUndoString)
{
    if (pUndoAction != TSigFileUndoAction::undoValue)
        return;
    // The current text is recorded as undoable, so the redone change can be undone again.
    ExecuteUndoableAction(this, TSigFileUndoAction::undoValue, Text());
    fStrings = SplitText(pUndoString);
    SetIsDirty(true);
}

} // namespace krn
