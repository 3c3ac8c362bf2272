/*
 * Turns a transfer's user-interface callbacks into text on standard error. Each override first
 * calls the base class, so the base keeps the status, progress and message state that DrawBar
 * reads back. Then, with a bar, progress and status changes redraw one line in place; without one,
 * a status line is printed only when the kind of step changes. Messages and questions first clear
 * any bar, so they start on a clean line. Questions are answered from the fixed flags given at
 * construction.
 */
#include "app/consolehost.h"

#include "framework/sigstrings.h"
#include "framework/sigtextcodec.h"

#include <algorithm>
#include <cctype>
#include <ostream>

namespace krn::cli {

TConsoleHost::TConsoleHost(TSiteFile& Site, std::ostream& Err, bool Bar, bool Yes, std::string YesOption)
    : TModelTransferHost(Site), fErr(Err), fBar(Bar), fYes(Yes), fYesOption(std::move(YesOption))
{
}

TConsoleHost::~TConsoleHost()
{
    // Clears a bar that is still drawn, so the terminal is not left with a half line.
    EndBar();
}

void TConsoleHost::HideStatus()
{
    TModelTransferHost::HideStatus();
    EndBar();
}

void TConsoleHost::SetStatusText(const std::string& Text)
{
    TModelTransferHost::SetStatusText(Text);
    if (fBar) {
        DrawBar();
        return;
    }
    // One line for each kind of step: the text without the number of the item at its end ("Point 12",
    // "Point M3", "event #4").
    std::string kind = Text;
    // Strips the item number from the end: "Point 12" and "event #4" become "Point " and "event ",
    // while "Point M3" becomes "Point M".
    while (!kind.empty() && (std::isdigit(static_cast<unsigned char>(kind.back())) || kind.back() == '#'))
        kind.pop_back();
    // Drops a single S or M left after a space, so "Point M" also becomes "Point " and counts as
    // the same kind as "Point 12".
    if (kind.size() >= 2 && (kind.back() == 'S' || kind.back() == 'M') && kind[kind.size() - 2] == ' ')
        kind.pop_back();
    // With "Point 1" and then "Point 2", only "Point 1" is printed; the next line appears when the
    // kind changes.
    if (kind == fLastKind)
        return;
    fLastKind = kind;
    fErr << SigCp1252ToUtf8(Text) << std::endl;
}

void TConsoleHost::SetProgressPosition(int Position)
{
    TModelTransferHost::SetProgressPosition(Position);
    if (fBar)
        DrawBar();
}

void TConsoleHost::SetProgressMax(int Max)
{
    TModelTransferHost::SetProgressMax(Max);
    if (fBar)
        DrawBar();
}

void TConsoleHost::ShowMessage(TMessageKind Kind, const std::string& Text)
{
    TModelTransferHost::ShowMessage(Kind, Text);
    EndBar();
    static constexpr const char* kPrefix[] = {"", "error: ", "warning: ", "information: ", ""};
    // Picks the prefix by the enum's integer value of Kind.
    fErr << kPrefix[static_cast<int>(Kind)] << SigCp1252ToUtf8(Text) << std::endl;
    if (Kind == TMessageKind::mkError)
        fErrorShown = true;
}

bool TConsoleHost::AskYesNo(TMessageKind Kind, const std::string& Text)
{
    TModelTransferHost::AskYesNo(Kind, Text);
    EndBar();
    // The answer is printed after the question; a No also names the option that would have made it
    // Yes.
    fErr << SigCp1252ToUtf8(Text) << (fYes ? " Yes" : " No (give " + fYesOption + " to answer Yes)") << std::endl;
    return fYes;
}

TAbortRetry TConsoleHost::AskAbortRetry(const std::string& Text)
{
    TModelTransferHost::AskAbortRetry(Text);
    EndBar();
    fErr << "warning: " << SigCp1252ToUtf8(Text) << " Abort" << std::endl;
    return TAbortRetry::arAbort;
}

void TConsoleHost::DrawBar()
{
    constexpr int kWidth = 30;
    // A maximum of zero or less counts as 1, so the divisions below never divide by zero; the
    // position is clamped to 0..max. With max 200 and position 50: filled = 50*30/200 = 7 marks
    // and 50*100/200 = 25%.
    const int max = ProgressMax() > 0 ? ProgressMax() : 1;
    const int position = std::min(std::max(ProgressPosition(), 0), max);
    const int filled = position * kWidth / max;
    std::string line = "\r[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(kWidth - filled), '.') + "] " +
                       IntToStr(position * 100 / max) + "% " + SigCp1252ToUtf8(StatusText());
    if (line.size() > 100)
        line.resize(100);
    // The carriage return starts the line again, and ESC[K erases what is left of a longer earlier
    // drawing.
    fErr << line << "\x1b[K" << std::flush;
    fBarShown = true;
}

void TConsoleHost::EndBar()
{
    // Only a drawn bar is erased; the cursor is left at column 0 for the next text.
    if (fBarShown)
        fErr << "\r\x1b[K" << std::flush;
    fBarShown = false;
}

} // namespace krn::cli
