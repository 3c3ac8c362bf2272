#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace krn {

// Operator codes of a parsed line.
enum class TSigLineOperator : std::uint8_t {
    opNone = 0,      // no operator
    opEquals = 1,    // "="
    opMalformed = 2, // the line cannot be read
    opGreater = 3,   // ">"
    opLess = 4,      // "<"
    opGreaterEq = 5, // ">=" or "=>"
    opLessEq = 6,    // "<=" or "=<"
    opNotEqual = 7   // "<>" or "><"
};

// One line of the text format split into its parts.
struct TSigParsedLine {
    std::string Name;
    std::string Index;
    std::string Value;
    std::string Comment;
    TSigLineOperator Operator = TSigLineOperator::opNone;
    bool HasIndex = false;   // a "(" opened an index
    bool HasComment = false; // a "//" started a comment
};

// Splits one line (already trimmed) into name, index, operator, value and comment.
void SigSplitLine(std::string_view pLine, TSigParsedLine& pParsed);

// Parses one line: trims it, splits it and applies the acceptance rule (operators 0 and 1 are
// accepted; 2 never; 3 to 7 only without an index, the line then standing for a name without
// value). Returns whether the line is accepted.
bool SigParseLine(std::string_view pLine, TSigParsedLine& pParsed);

// A document version: Major.Minor, empty text for 0.0.
struct TSigFileVer {
    std::uint16_t Major = 0;
    std::uint16_t Minor = 0;

    bool IsZero() const { return Major == 0 && Minor == 0; }
    std::string AsText() const;
    static TSigFileVer FromText(std::string_view pText);

    friend auto operator<=>(const TSigFileVer&, const TSigFileVer&) = default;
};

// A line of the text format cannot hold a line break: every CR and LF of a text written into a line
// becomes a blank, so that no value (a name received from the panel, say) can add lines of its own to
// a document.
std::string SigOneLine(std::string pText);

// Indentation of n blanks.
inline std::string SigIndent(int n)
{
    return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' ');
}

} // namespace krn
