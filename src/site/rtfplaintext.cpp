#include "site/rtfplaintext.h"

#include "framework/sigstrings.h"
#include "framework/sigtextcodec.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace krn {

namespace {

// Destinations whose content is no body text.
constexpr std::string_view kSkippedDestinations[] = {"annotation", "atnauthor",    "atnid",
                                                     "author",     "buptim",       "colortbl",
                                                     "comment",    "creatim",      "datastore",
                                                     "doccomm",    "fldinst",      "filetbl",
                                                     "fonttbl",    "footer",       "footerf",
                                                     "footerl",    "footerr",      "footnote",
                                                     "generator",  "header",       "headerf",
                                                     "headerl",    "headerr",      "info",
                                                     "keywords",   "latentstyles", "listoverridetable",
                                                     "listtable",  "listtext",     "object",
                                                     "objdata",    "operator",     "pgdsctbl",
                                                     "pict",       "pntext",       "pntxta",
                                                     "pntxtb",     "printim",      "revtbl",
                                                     "revtim",     "rsidtbl",      "shp",
                                                     "stylesheet", "subject",      "tc",
                                                     "template",   "themedata",    "title",
                                                     "xe",         "xmlnstbl"};

// Control words that stand for one character of text.
struct TRtfCharWord {
    std::string_view Word;
    const char* Text;
};
constexpr TRtfCharWord kCharWords[] = {
    {"par", "\r\n"},    {"line", "\r\n"},      {"sect", "\r\n"},      {"page", "\r\n"},   {"row", "\r\n"},
    {"tab", "\t"},      {"cell", "\t"},        {"emdash", "\x97"},    {"endash", "\x96"}, {"lquote", "\x91"},
    {"rquote", "\x92"}, {"ldblquote", "\x93"}, {"rdblquote", "\x94"}, {"bullet", "\x95"}, {"emspace", " "},
    {"enspace", " "},   {"qmspace", " "},
};

// Deeper groups than this share the state of the last one kept, so that a flood of braces costs no
// memory; a real document nests a few levels.
constexpr std::size_t kMaxGroupDepth = 4096;

// Parameters are clamped to this size while their digits are read.
constexpr std::int64_t kMaxParameter = 1'000'000'000;

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

class TRtfReader {
public:
    explicit TRtfReader(std::string_view pBytes) : fIn(pBytes) { fOut.reserve(pBytes.size()); }

    std::string Run();

private:
    struct TGroupState {
        bool Skip = false;   // inside a destination that is no body text
        int UnicodeSkip = 1; // \ucN: fallback characters after \uN
    };

    void OpenGroup();
    // False when the outermost group closed.
    bool CloseGroup();
    void ControlWord();
    void ControlSymbol(char c);
    void HexByte();
    void Word(std::string_view pWord, bool pHasParameter, std::int64_t pParameter);
    void Unicode(std::int64_t pParameter);
    // One character (or the CR LF of a line end) of body text; counted against the fallback to skip.
    void Text(std::string_view pText);
    // Whether the unit just read is a fallback character to be skipped.
    bool SkipFallback();

    std::string_view fIn;
    std::size_t fPos = 0;
    std::string fOut;
    TGroupState fState;
    std::vector<TGroupState> fSaved;
    std::size_t fExtraDepth = 0;
    int fFallbackLeft = 0;
};

std::string TRtfReader::Run()
{
    while (fPos < fIn.size()) {
        const char c = fIn[fPos];
        if (c == '{') {
            ++fPos;
            OpenGroup();
        } else if (c == '}') {
            ++fPos;
            if (!CloseGroup())
                break;
        } else if (c == '\\') {
            if (fPos + 1 >= fIn.size())
                break;
            const char next = fIn[fPos + 1];
            if (IsLetter(next)) {
                ++fPos;
                ControlWord();
            } else if (next == '\'') {
                fPos += 2;
                HexByte();
            } else {
                fPos += 2;
                ControlSymbol(next);
            }
        } else {
            ++fPos;
            // Line ends in the source only lay the file out.
            if (c != '\r' && c != '\n')
                Text(std::string_view(&c, 1));
        }
    }
    return std::move(fOut);
}

void TRtfReader::OpenGroup()
{
    fFallbackLeft = 0;
    if (fSaved.size() >= kMaxGroupDepth) {
        ++fExtraDepth;
        return;
    }
    fSaved.push_back(fState);
}

bool TRtfReader::CloseGroup()
{
    fFallbackLeft = 0;
    if (fExtraDepth > 0) {
        --fExtraDepth;
        return true;
    }
    if (fSaved.empty())
        return false;
    fState = fSaved.back();
    fSaved.pop_back();
    // The group that closed was the document itself.
    return !fSaved.empty();
}

void TRtfReader::ControlWord()
{
    const std::size_t start = fPos;
    while (fPos < fIn.size() && IsLetter(fIn[fPos]))
        ++fPos;
    const std::string_view word = fIn.substr(start, fPos - start);

    bool hasParameter = false;
    std::int64_t parameter = 0;
    bool negative = false;
    if (fPos + 1 < fIn.size() && fIn[fPos] == '-' && IsDigit(fIn[fPos + 1])) {
        negative = true;
        ++fPos;
    }
    while (fPos < fIn.size() && IsDigit(fIn[fPos])) {
        hasParameter = true;
        parameter = std::min(parameter * 10 + (fIn[fPos] - '0'), kMaxParameter);
        ++fPos;
    }
    if (negative)
        parameter = -parameter;
    // One blank after a control word is its delimiter, not text.
    if (fPos < fIn.size() && fIn[fPos] == ' ')
        ++fPos;

    // Binary data is skipped wherever it stands, so that its bytes are never read as RTF.
    if (word == "bin") {
        const std::size_t count = hasParameter && parameter > 0 ? static_cast<std::size_t>(parameter) : 0;
        fPos += std::min(count, fIn.size() - fPos);
        SkipFallback();
        return;
    }
    if (SkipFallback())
        return;
    Word(word, hasParameter, parameter);
}

void TRtfReader::Word(std::string_view pWord, bool pHasParameter, std::int64_t pParameter)
{
    if (std::find(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), pWord) !=
        std::end(kSkippedDestinations)) {
        fState.Skip = true;
        return;
    }
    if (pWord == "uc") {
        fState.UnicodeSkip = pHasParameter ? static_cast<int>(std::clamp<std::int64_t>(pParameter, 0, 255)) : 1;
        return;
    }
    if (pWord == "u") {
        if (pHasParameter)
            Unicode(pParameter);
        return;
    }
    for (const TRtfCharWord& w : kCharWords) {
        if (w.Word == pWord) {
            if (!fState.Skip)
                fOut += w.Text;
            return;
        }
    }
    // Every other word formats, and gives no text.
}

void TRtfReader::Unicode(std::int64_t pParameter)
{
    // Characters above 32767 are written as negative numbers.
    const std::int64_t code = pParameter < 0 ? pParameter + 65536 : pParameter;
    if (!fState.Skip) {
        if (code >= 0xD800 && code <= 0xDBFF) {
            // The first half of a pair: the second half writes the one character.
        } else if (code < 0 || code > 0x10FFFF || (code >= 0xDC00 && code <= 0xDFFF)) {
            fOut += kSigReplacementChar;
        } else {
            const auto byte = SigUnicodeToCp1252(static_cast<char32_t>(code));
            const char c = byte ? static_cast<char>(*byte) : kSigReplacementChar;
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                fOut += c;
        }
    }
    fFallbackLeft = fState.UnicodeSkip;
}

void TRtfReader::ControlSymbol(char c)
{
    // A backslash before a line end is a paragraph mark.
    if (c == '\r' || c == '\n') {
        if (!SkipFallback() && !fState.Skip)
            fOut += "\r\n";
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        Text(std::string_view(&c, 1));
        return;
    case '~':
        Text("\xA0");
        return;
    case '_':
        Text("-");
        return;
    case '*':
        // An optional destination: none of them is body text.
        if (!SkipFallback())
            fState.Skip = true;
        return;
    default:
        // "\-" (optional hyphen), "\|", "\:" and unknown symbols give no text.
        SkipFallback();
        return;
    }
}

void TRtfReader::HexByte()
{
    if (fPos + 2 > fIn.size() || HexDigitValue(fIn[fPos]) < 0 || HexDigitValue(fIn[fPos + 1]) < 0) {
        // A broken escape gives no text.
        SkipFallback();
        return;
    }
    const char byte = static_cast<char>(HexDigitValue(fIn[fPos]) * 16 + HexDigitValue(fIn[fPos + 1]));
    fPos += 2;
    Text(std::string_view(&byte, 1));
}

void TRtfReader::Text(std::string_view pText)
{
    if (SkipFallback() || fState.Skip)
        return;
    for (const char c : pText) {
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
            fOut += c;
    }
}

bool TRtfReader::SkipFallback()
{
    if (fFallbackLeft <= 0)
        return false;
    --fFallbackLeft;
    return true;
}

} // namespace

std::string RtfToPlainText(std::string_view pBytes)
{
    if (!pBytes.starts_with("{\\rtf"))
        return SigDecodeTextBytes(pBytes);
    return TRtfReader(pBytes).Run();
}

} // namespace krn
