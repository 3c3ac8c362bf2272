/*
 * Turns a TSerialFailure into the sentence shown to the user, either for a port that cannot be
 * opened or for a line lost while open. Both functions share the wording for permission and system
 * errors but phrase the other faults in the tense that fits the case.
 */
#include "comms/serialfailure.h"

namespace krn {

namespace {

std::string NoPermission(const TSerialFailure& Failure)
{
    // Detail holds the owning group when one is known; without it only the bare reason is given.
    if (Failure.Detail.empty())
        return "no permission";
    return "no permission (the user must be in the group that owns the device, " + Failure.Detail + ")";
}

// The system's words, without the full stop some systems end them with.
std::string SystemWords(const TSerialFailure& Failure)
{
    std::string words = Failure.Detail;
    // Trailing full stops, blanks and newlines are stripped so that the caller's own closing "."
    // is not doubled: "Input/output error." becomes "Input/output error".
    while (!words.empty() && (words.back() == '.' || words.back() == ' ' || words.back() == '\n'))
        words.pop_back();
    return words.empty() ? std::string("the system gives no reason") : words;
}

} // namespace

std::string OpenFailureText(const std::string& PortName, const TSerialFailure& Failure)
{
    std::string reason;
    switch (Failure.Fault) {
    case TSerialFault::sfNone:
        // Nothing known gives an empty string, not a sentence; the caller is left with its own
        // heading alone.
        return std::string();
    case TSerialFault::sfNoDevice:
        reason = "there is no such device";
        break;
    case TSerialFault::sfInUse:
        reason = "it is in use by another program";
        break;
    case TSerialFault::sfNoPermission:
        reason = NoPermission(Failure);
        break;
    case TSerialFault::sfHungUp:
        reason = "the line is hung up";
        break;
    case TSerialFault::sfSystemError:
        reason = SystemWords(Failure);
        break;
    }
    return "The serial port " + PortName + " cannot be opened: " + reason + ".";
}

std::string LineLostText(const std::string& PortName, const TSerialFailure& Failure)
{
    std::string reason;
    switch (Failure.Fault) {
    // Unlike an open failure, a lost line always produces a sentence, even when nothing is known
    // of the cause.
    case TSerialFault::sfNone:
        reason = "it can no longer be used";
        break;
    case TSerialFault::sfNoDevice:
        reason = "the device was removed";
        break;
    case TSerialFault::sfInUse:
        reason = "another program has taken it";
        break;
    case TSerialFault::sfNoPermission:
        reason = NoPermission(Failure);
        break;
    case TSerialFault::sfHungUp:
        reason = "the line was hung up";
        break;
    case TSerialFault::sfSystemError:
        reason = SystemWords(Failure);
        break;
    }
    return "The serial port " + PortName + " was lost: " + reason + ".";
}

} // namespace krn
