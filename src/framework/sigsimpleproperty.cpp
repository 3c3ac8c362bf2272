/*
 * Writes a simple property as one indented line and reads it back through the base class's line
 * loader, always reporting success.
 */
#include "framework/sigsimpleproperty.h"

#include "framework/sigtextformat.h"

namespace krn {

void TSigSimpleProperty::Save(TSigLines& pSaveFile, bool, int pIndent)
{
    if (!SaveWithFile())
        return;
    std::string line = SigIndent(pIndent) + PropertyName();
    if (Indexed())
        line += "( " + Index() + " )";
    line += " = " + Value();
    const std::string comment = Comment();
    // The comment follows the value with no blank, as in "Width( 2 ) = 10// note".
    if (!comment.empty())
        line += "// " + comment;
    pSaveFile.push_back(SigOneLine(std::move(line)));
    MarkWritten();
}

bool TSigSimpleProperty::Load(const TSigLines& pFile, int& pLine, bool, bool pIsDirty, tErrorList*)
{
    DoLoadLine(pLine, static_cast<int>(pFile.size()));
    SetIsDirty(pIsDirty);
    return true;
}

} // namespace krn
