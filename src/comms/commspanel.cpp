/*
 * Wraps one TSigComPort for the panel link. The constructor sets the link defaults and routes the
 * port's character and tick callbacks into CharacterReceived and PortTick. Those raise the
 * character-level events and a divided tick. Time-outs are kept only as the port's milliseconds,
 * and TimeOut and TickInterval convert to and from them. The setup string is built from and parsed
 * back into the port settings field by field.
 */
#include "comms/commspanel.h"

#include "comms/printabletext.h"
#include "comms/raiseevent.h"
#include "framework/sigerror.h"
#include "framework/sigstrings.h"

namespace krn {

TCommsPanel::TCommsPanel() : fComPort1(std::make_unique<TSigComPort>())
{
    fComPort1->SetPort(1);
    fComPort1->SetParity(TParity::ptEVEN);
    fComPort1->SetDataBits(TDataBits::db7BITS);
    fComPort1->SetInputTimeout(3000);
    // The port calls back for every received byte and every poll tick; both lambdas hold this, and
    // the port is owned here and dies with the panel.
    fComPort1->SetOnChar([this](char c) { CharacterReceived(c); });
    fComPort1->SetOnTick([this] { PortTick(); });
}

TCommsPanel::~TCommsPanel() = default;

// ---- time-out views -------------------------------------------------------------------------------

std::uint32_t TCommsPanel::TimeOut() const
{
    const std::uint32_t ms = fComPort1->InputTimeout();
    // Integer division truncates: 3000 ms at the default interval of 100 reads as 30 ticks, and
    // 3050 ms also reads as 30.
    return fTickInterval == 0 ? ms : ms / fTickInterval;
}

void TCommsPanel::SetTimeOut(std::uint32_t Value)
{
    fComPort1->SetInputTimeout(fTickInterval == 0 ? Value : Value * fTickInterval);
}

void TCommsPanel::SetTickInterval(std::uint16_t Value)
{
    // The tick count is read before the interval changes, so it is kept and the milliseconds
    // follow. With 30 ticks, moving the interval from 100 to 50 sets the port to 1500 ms.
    const std::uint32_t ticks = TimeOut();
    fTickInterval = Value;
    SetTimeOut(ticks);
}

// ---- setup string ---------------------------------------------------------------------------------

namespace {

const char* ParityLetter(TParity p)
{
    switch (p) {
    case TParity::ptNONE:
        return "N";
    case TParity::ptODD:
        return "O";
    case TParity::ptEVEN:
        return "E";
    case TParity::ptMARK:
        return "M";
    case TParity::ptSPACE:
        return "S";
    }
    return "N";
}

const char* StopBitsText(TStopBits s)
{
    switch (s) {
    case TStopBits::sbNone:
        return "0";
    case TStopBits::sb1BITS:
        return "1";
    case TStopBits::sb1HALFBITS:
        return "1.5";
    case TStopBits::sb2BITS:
        return "2";
    }
    return "1";
}

// Splits Rest at its first comma: the field before it is returned and Rest becomes the text after it.
// A missing comma, or one that is the first character, is "illegal Setup string".
std::string NextField(std::string& Rest)
{
    // A comma at position 0 would mean an empty field, so it is rejected like a missing comma.
    const std::size_t p = Rest.find(',');
    if (p == std::string::npos || p == 0)
        throw ESigError("illegal Setup string");
    std::string field = Rest.substr(0, p);
    Rest.erase(0, p + 1);
    return field;
}

} // namespace

std::string TCommsPanel::SetupString() const
{
    // Fields are joined by ", "; SetSetupString trims around each field, so this text parses back
    // to the same settings.
    return "COM" + IntToStr(Port()) + ": " + fComPort1->BaudRateAsString() + ", " + ParityLetter(Parity()) + ", " +
           IntToStr(DataBitsAsInt()) + ", " + StopBitsText(StopBits());
}

void TCommsPanel::SetSetupString(const std::string& Value)
{
    const std::string s = Trim(Value);
    if (s.size() < 3 || !SameText(s.substr(0, 3), "COM"))
        throw ESigError("illegal Setup string");
    const std::size_t colon = s.find(':');
    // A colon before index 4 leaves no room for a port number between "COM" and the colon.
    if (colon == std::string::npos || colon < 4)
        throw ESigError("illegal Setup string");
    SetPort(StrToInt(Trim(s.substr(3, colon - 3))));

    // Example "COM3: 19200, E, 7, 2": port 3. The rest, "19200, E, 7, 2", yields the bit rate,
    // parity and data bits through three NextField calls. What is left after the third comma is
    // the stop bits.
    std::string rest = Trim(s.substr(colon + 1));
    TBaudRate rate;
    if (!TryTextToBaudRate(Trim(NextField(rest)), rate))
        throw ESigError("Illegal setup string");
    SetBaudRate(rate);

    SetParityAsString(NextField(rest));

    const std::optional<int> bits = TryStrToInt(Trim(NextField(rest)));
    if (!bits || (*bits != 7 && *bits != 8))
        throw ESigError("Illegal Setup String");
    SetDataBits(*bits == 8 ? TDataBits::db8BITS : TDataBits::db7BITS);

    // The stop-bits field is the remainder and needs no trailing comma; it must match one of four
    // texts exactly after trimming.
    const std::string stop = Trim(rest);
    if (stop == "0")
        SetStopBits(TStopBits::sbNone);
    else if (stop == "1")
        SetStopBits(TStopBits::sb1BITS);
    else if (stop == "1.5")
        SetStopBits(TStopBits::sb1HALFBITS);
    else if (stop == "2")
        SetStopBits(TStopBits::sb2BITS);
    else
        throw ESigError("Illegal Setup String");
}

void TCommsPanel::SetParityAsString(const std::string& Value)
{
    const std::string v = UpperCase(Trim(Value));
    // An empty or blank value maps to '\0' and falls through to the error.
    switch (v.empty() ? '\0' : v[0]) {
    case 'E':
        SetParity(TParity::ptEVEN);
        break;
    case 'M':
        SetParity(TParity::ptMARK);
        break;
    case 'N':
        SetParity(TParity::ptNONE);
        break;
    case 'O':
        SetParity(TParity::ptODD);
        break;
    case 'S':
        SetParity(TParity::ptSPACE);
        break;
    default:
        throw ESigError("Illegal parity string - \"" + Value + "\"");
    }
}

int TCommsPanel::DataBitsAsInt() const
{
    return DataBits() == TDataBits::db8BITS ? 8 : 7;
}

void TCommsPanel::SetDataBitsAsInt(int Value)
{
    if (Value == 7)
        SetDataBits(TDataBits::db7BITS);
    else if (Value == 8)
        SetDataBits(TDataBits::db8BITS);
    else
        throw ESigError("illegal word size (must be 7 or 8 bits)");
}

// ---- sending --------------------------------------------------------------------------------------

void TCommsPanel::SetText(const std::string& s)
{
    RaiseEvent(fOnOutput, PrintableText(s));
    fComPort1->SetText(s);
}

void TCommsPanel::SetBuffer(const std::string& s)
{
    std::string data = s;
    // A carriage return is added to an empty buffer too, and never to one that already ends in
    // one, so no line is sent with two.
    if (AutoAppendCR() && (data.empty() || data.back() != CR))
        data += CR;
    RaiseEvent(fOnOutput, PrintableText(data));
    fComPort1->SetBuffer(data);
}

// ---- events ---------------------------------------------------------------------------------------

void TCommsPanel::SetOnTimeOut(TNotifyEvent Event)
{
    fComPort1->SetOnInputTimeout(std::move(Event));
}

void TCommsPanel::PortTick()
{
    // Without a handler the counter is not advanced, so installing one starts from wherever the
    // count was left.
    if (!fOnTick)
        return;
    // With an interval of 0 the comparison is always true, so OnTick fires on every port tick.
    if (++fTickValue >= fTickInterval) {
        fTickValue = 0;
        RaiseEvent(fOnTick);
    }
}

void TCommsPanel::CharacterReceived(char c)
{
    RaiseEvent(fOnCharacter, c);
    // In character mode the port's buffer is emptied after every byte, so no text collects for
    // OnInput.
    if (fCharMode)
        fComPort1->ClearBuffer();
    if (c != ACK && c != CR && c != NAK)
        return;
    if (c == ACK)
        RaiseEvent(fOnAck);
    else if (c == CR)
        RaiseEvent(fOnCR);
    else
        RaiseEvent(fOnNak);
    // The buffered line is handed out with the terminator that ended it; without an input handler
    // it is discarded, so the next line starts empty.
    if (fOnInput)
        RaiseEvent(fOnInput, PrintableText(fComPort1->TakeReceivedText()));
    else
        fComPort1->ClearBuffer();
}

} // namespace krn
