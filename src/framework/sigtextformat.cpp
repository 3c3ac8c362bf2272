/*
 * Splits one line of the settings text format into its name, optional bracketed index, comparison
 * operator, value and comment, decides whether the line is accepted, and reads and writes document
 * versions. SigSplitLine moves one cursor through a name phase, an index phase that starts at "(",
 * and a value phase. Each phase hands its characters to a TPhaseText, which keeps inner blanks but
 * drops leading and trailing ones. SigParseLine trims the line before splitting it, and turns a
 * comparison that stands outside an index into part of the name. Results go into the caller's
 * TSigParsedLine, which is reset first so that one struct can serve line after line.
 */
#include "framework/sigtextformat.h"

#include "framework/sigstrings.h"

namespace krn {

namespace {

// The four characters the line parser treats as blanks. A tab is an ordinary character.
bool IsBlank(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\a';
}

// Collects one output of a phase: blanks are held back and only added when a character that
// joins the output follows them, so an output never begins or ends with a blank.
class TPhaseText {
public:
    // fOut refers to a field of the caller's parsed line, so this object must not outlive that
    // line.
    explicit TPhaseText(std::string& out) : fOut(out) {}
    void Blank(char c) { fPending.push_back(c); }
    void Join(char c)
    {
        flush();
        fOut.push_back(c);
    }
    // Used at the closing bracket, so that blanks before ")" never reach the index.
    void Drop() { fPending.clear(); }

private:
    void flush()
    {
        // While the output is still empty, waiting blanks are discarded rather than added; that is
        // what strips leading blanks. Trailing blanks are still waiting when the phase ends and
        // are lost, so "  ab  c  " gives "ab  c".
        if (!fOut.empty())
            fOut += fPending;
        fPending.clear();
    }
    std::string& fOut;
    std::string fPending;
};

// NextIs looks one character past i without moving the cursor, and is false at the last character.
struct TLineCursor {
    std::string_view s;
    std::size_t i = 0;
    bool AtEnd() const { return i >= s.size(); }
    char Cur() const { return s[i]; }
    bool NextIs(char c) const { return i + 1 < s.size() && s[i + 1] == c; }
};

// Reads the operator that begins at the cursor ("=", "<", ">", possibly followed by a second
// character) and moves the cursor past it.
TSigLineOperator ReadOperator(TLineCursor& c)
{
    // Callers reach this only on '=', '<' or '>', so the final else handles '>'. For example, "=>"
    // gives opGreaterEq and "><" gives opNotEqual.
    const char first = c.Cur();
    TSigLineOperator op = TSigLineOperator::opEquals;
    if (first == '=') {
        op = c.NextIs('<')   ? TSigLineOperator::opLessEq
             : c.NextIs('>') ? TSigLineOperator::opGreaterEq
                             : TSigLineOperator::opEquals;
    } else if (first == '<') {
        op = c.NextIs('=')   ? TSigLineOperator::opLessEq
             : c.NextIs('>') ? TSigLineOperator::opNotEqual
                             : TSigLineOperator::opLess;
    } else {
        op = c.NextIs('=')   ? TSigLineOperator::opGreaterEq
             : c.NextIs('<') ? TSigLineOperator::opNotEqual
                             : TSigLineOperator::opGreater;
    }
    // Repeats the tests above to learn whether a second character was part of the operator: "<=5"
    // moves the cursor by 2 and "<5" moves it by 1.
    const bool two = (first == '=' && (c.NextIs('<') || c.NextIs('>'))) ||
                     (first == '<' && (c.NextIs('=') || c.NextIs('>'))) ||
                     (first == '>' && (c.NextIs('=') || c.NextIs('<')));
    c.i += two ? 2 : 1;
    return op;
}

void SkipBlanks(TLineCursor& c)
{
    while (!c.AtEnd() && IsBlank(c.Cur()))
        ++c.i;
}

// Value phase from the cursor: everything up to the first "//", then the comment.
void ReadValueAndComment(TLineCursor& c, TSigParsedLine& p)
{
    SkipBlanks(c);
    TPhaseText value(p.Value);
    while (!c.AtEnd()) {
        const char ch = c.Cur();
        // Only the first "//" ends the value. One blank after it is skipped and the rest is kept
        // as it stands, so "x = 5 // note" gives Value "5" and Comment "note".
        if (ch == '/' && c.NextIs('/')) {
            c.i += 2;
            p.HasComment = true;
            if (!c.AtEnd() && IsBlank(c.Cur()))
                ++c.i;
            p.Comment.assign(c.s.substr(c.i));
            return;
        }
        if (IsBlank(ch))
            value.Blank(ch);
        else
            value.Join(ch);
        ++c.i;
    }
}

bool LaterCloseBracket(const TLineCursor& c)
{
    // Searches from the character after the cursor to the end of the line.
    return c.s.find(')', c.i + 1) != std::string_view::npos;
}

} // namespace

void SigSplitLine(std::string_view pLine, TSigParsedLine& p)
{
    // Every field is reset, so a reused struct carries nothing over from the previous line.
    p.Name.clear();
    p.Index.clear();
    p.Value.clear();
    p.Comment.clear();
    p.Operator = TSigLineOperator::opNone;
    p.HasIndex = false;
    p.HasComment = false;

    TLineCursor c{pLine};
    SkipBlanks(c);

    // Name phase.
    TPhaseText name(p.Name);
    // Without a "(" the name phase runs to the end, and the line is a bare name with Operator
    // still opNone.
    bool toIndex = false;
    while (!c.AtEnd()) {
        const char ch = c.Cur();
        if (ch == '(') {
            ++c.i;
            toIndex = true;
            break;
        }
        if (ch == '/' && c.NextIs('/')) {
            ReadValueAndComment(c, p);
            return;
        }
        if (ch == '=' || ch == '<' || ch == '>') {
            p.Operator = ReadOperator(c);
            ReadValueAndComment(c, p);
            return;
        }
        if (IsBlank(ch))
            name.Blank(ch);
        else
            name.Join(ch);
        ++c.i;
    }
    if (!toIndex)
        return;

    // Index phase.
    p.HasIndex = true;
    SkipBlanks(c);
    // A "(" followed by nothing, or only by blanks, makes the line malformed.
    if (c.AtEnd()) {
        p.Operator = TSigLineOperator::opMalformed;
        return;
    }
    TPhaseText index(p.Index);
    int depth = 1;
    bool inside = true;
    while (!c.AtEnd()) {
        const char ch = c.Cur();
        if (ch == '(') {
            ++depth;
            index.Join(ch);
        } else if (ch == ')') {
            // Only the first ")" at depth 1 closes the index. In "a(b(c)) = 1" the inner ")"
            // lowers the depth and joins the index, the next one closes it with Index "b(c)", and
            // "=" then reads Value "1".
            if (inside && depth == 1) {
                inside = false;
                index.Drop();
            } else {
                if (depth > 1)
                    --depth;
                index.Join(ch);
            }
        } else if (ch == '/' && c.NextIs('/')) {
            ReadValueAndComment(c, p);
            return;
        } else if (ch == '/') {
            if (!inside) {
                p.Operator = TSigLineOperator::opMalformed;
                return;
            }
            index.Join(ch);
        } else if (ch == '=') {
            // An '=' inside the brackets belongs to the index only when a ")" follows later on the
            // line, so "a(x=1" is malformed and "a(x=1) = 2" keeps Index "x=1".
            if (inside) {
                if (!LaterCloseBracket(c)) {
                    p.Operator = TSigLineOperator::opMalformed;
                    return;
                }
                index.Join(ch);
            } else {
                p.Operator = ReadOperator(c);
                ReadValueAndComment(c, p);
                return;
            }
        } else if (ch == '<' || ch == '>') {
            if (inside) {
                p.Operator = TSigLineOperator::opMalformed;
                return;
            }
            p.Operator = ReadOperator(c);
            ReadValueAndComment(c, p);
            return;
        } else if (IsBlank(ch)) {
            index.Blank(ch);
        } else {
            index.Join(ch);
        }
        ++c.i;
    }
}

bool SigParseLine(std::string_view pLine, TSigParsedLine& p)
{
    const std::string_view trimmed = TrimView(pLine);
    SigSplitLine(trimmed, p);
    switch (p.Operator) {
    case TSigLineOperator::opNone:
    case TSigLineOperator::opEquals:
        return true;
    case TSigLineOperator::opMalformed:
        return false;
    default:
        break;
    }
    if (p.HasIndex)
        return false;
    // A comparison operator without index: the line is a name without value.
    static const char* const kOperatorText[] = {"", "", "", " > ", " < ", " >= ", " <= ", " <> "};
    if (p.HasComment)
        p.Name = p.Name + kOperatorText[static_cast<int>(p.Operator)] + p.Value;
    else
        p.Name.assign(trimmed);
    p.Value.clear();
    return true;
}

std::string SigOneLine(std::string pText)
{
    // Each CR and each LF is replaced on its own, so a CR LF pair becomes two blanks and the
    // length does not change.
    for (char& c : pText)
        if (c == '\r' || c == '\n')
            c = ' ';
    return pText;
}

std::string TSigFileVer::AsText() const
{
    // Version 0.0 writes as empty text, and FromText reads empty text back as 0.0.
    if (IsZero())
        return {};
    return std::to_string(Major) + "." + std::to_string(Minor);
}

TSigFileVer TSigFileVer::FromText(std::string_view pText)
{
    const std::string t = Trim(pText);
    TSigFileVer v;
    if (t.empty())
        return v;
    auto part = [](std::string_view s) -> std::uint16_t {
        const std::string p = Trim(s);
        // A part that is no number reads as 0.
        return static_cast<std::uint16_t>(StrToIntDef(p, 0));
    };
    // The split is at the first dot, and text without a dot sets only Major: "2" reads as 2.0.
    const auto dot = t.find('.');
    if (dot == std::string::npos) {
        v.Major = part(t);
        return v;
    }
    v.Major = part(std::string_view(t).substr(0, dot));
    v.Minor = part(std::string_view(t).substr(dot + 1));
    return v;
}

} // namespace krn
