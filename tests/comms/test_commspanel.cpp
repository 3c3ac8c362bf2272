/*
 * Checks the serial panel control on its own: how received bytes are rendered printable, the
 * defaults and the derived time-outs, and the text form of the line settings in both directions. A
 * fixture joins a panel to an in-memory serial pair to check the character events, the tick count
 * and what sending puts on the line. Settings are read back through the panel's getters. In the
 * line tests, reception happens only when the test polls the port after the peer end has sent.
 */
#include "comms/commspanel.h"
#include "comms/krnpanelcomms.h"
#include "comms/memoryserialpair.h"
#include "comms/printabletext.h"
#include "comms/virtualtime.h"
#include "framework/sigerror.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace krn;

TEST(PrintableText, ControlsDeleteAndHighBytesAreNamed)
{
    // Each pair is an input and its expected text. The second input is built with an explicit
    // length because it starts with NUL, which would end a plain C string at once. "a\x7F" "b" is
    // split because a hex escape would otherwise take the following b as one more hex digit. As
    // the cases show, each byte below 0x20 becomes its ASCII name in angle brackets, and each byte
    // from 0x80 up becomes <#hex> in capitals.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ABC xyz~", "ABC xyz~"},
        {std::string("\x00\x01\x06\x0D\x15\x1F", 6), "<NUL><SOH><ACK><CR><NAK><US>"},
        {"\x02\x03\x04\x05\x07\x08\x09\x0A\x0B\x0C", "<STX><ETX><EOT><ENQ><BEL><BS><HT><LF><VT><FF>"},
        {"\x0E\x0F\x10\x11\x12\x13\x14", "<SO><SI><DLE><DC1><DC2><DC3><DC4>"},
        {"\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E", "<SYN><ETB><CAN><EM><SUB><ESC><FS><GS><RS>"},
        {"a\x7F"
         "b",
         "a<DELb"},
        {"\x80\xA9\xFF", "<#80><#A9><#FF>"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(PrintableText(in), out);
}

TEST(CommsPanelSettings, DefaultsOfThePanelControl)
{
    // A freshly constructed panel. InputTimeOut is TimeOut ticks times TickInterval milliseconds:
    // 30 × 100 = 3000.
    TCommsPanel panel;
    EXPECT_EQ(panel.Port(), 1);
    EXPECT_EQ(panel.ComPort(), TComPortNumber::pnCOM1);
    EXPECT_EQ(panel.BaudRate(), TBaudRate::br9600);
    EXPECT_EQ(panel.Parity(), TParity::ptEVEN);
    EXPECT_EQ(panel.DataBits(), TDataBits::db7BITS);
    EXPECT_EQ(panel.StopBits(), TStopBits::sb1BITS);
    EXPECT_EQ(panel.TickInterval(), 100);
    EXPECT_EQ(panel.TimeOut(), 30u);
    EXPECT_EQ(panel.InputTimeOut(), 3000u);
    EXPECT_FALSE(panel.CharMode());
    // SetupString joins the port, the baud rate, the first letter of the parity, the data bits and
    // the stop bits.
    EXPECT_EQ(panel.SetupString(), "COM1: 9600, E, 7, 1");
    EXPECT_EQ(panel.Status(), "Open"); // nothing has failed yet
}

TEST(CommsPanelSettings, TimeOutAndTickIntervalAreViewsOfTheInputTimeout)
{
    // InputTimeOut is kept as TimeOut ticks times TickInterval. Changing the interval keeps the
    // tick count (30 × 200 = 6000), and changing TimeOut keeps the interval (20 × 200 = 4000).
    // SetInputTimeOut divides by the interval and drops the remainder, so 4100 / 200 = 20.5 is
    // read as 20. An interval of 0 counts as one millisecond.
    TCommsPanel panel;
    panel.SetTickInterval(200); // keeps 30 ticks
    EXPECT_EQ(panel.InputTimeOut(), 6000u);
    panel.SetTimeOut(20);
    EXPECT_EQ(panel.InputTimeOut(), 4000u);
    panel.SetInputTimeOut(4100);
    EXPECT_EQ(panel.TimeOut(), 20u); // 4100 / 200
    panel.SetTickInterval(0);        // keeps 20 ticks, now of one millisecond
    EXPECT_EQ(panel.InputTimeOut(), 20u);
    panel.SetInputTimeOut(4100);
    EXPECT_EQ(panel.TimeOut(), 4100u);
    panel.SetTimeOut(250);
    EXPECT_EQ(panel.InputTimeOut(), 250u);
}

TEST(CommsPanelSettings, TheDesktopConfigurationOfTheLink)
{
    // ConfigureKRNPanelLink sets 20 ticks of 200 ms, which is 4000 ms, and gives the port's own
    // InputTimeout the same value. The line becomes 9600 baud, no parity, 8 data bits and 1 stop
    // bit.
    TKRNPanelComms link;
    ConfigureKRNPanelLink(link);
    EXPECT_EQ(link.TickInterval(), 200);
    EXPECT_EQ(link.TimeOut(), 20u);
    EXPECT_EQ(link.InputTimeOut(), 4000u);
    EXPECT_EQ(link.ComPort1().InputTimeout(), 4000u);
    EXPECT_EQ(link.SetupString(), "COM1: 9600, N, 8, 1");
}

TEST(CommsPanelSetupString, TheTextShowsEveryField)
{
    // Port, rate, parity and data bits are fixed so only the stop-bit text varies. Space parity
    // shows as S, and 5 data bits shows as 7.
    TCommsPanel panel;
    const std::vector<std::pair<TStopBits, std::string>> stops = {{TStopBits::sbNone, "0"},
                                                                  {TStopBits::sb1BITS, "1"},
                                                                  {TStopBits::sb1HALFBITS, "1.5"},
                                                                  {TStopBits::sb2BITS, "2"}};
    panel.SetPort(12);
    panel.SetBaudRate(TBaudRate::br115200);
    panel.SetParity(TParity::ptSPACE);
    panel.SetDataBits(TDataBits::db5BITS); // any value but 8 reads as 7
    for (const auto& [stop, text] : stops) {
        panel.SetStopBits(stop);
        EXPECT_EQ(panel.SetupString(), "COM12: 115200, S, 7, " + text);
    }
}

TEST(CommsPanelSetupString, AValidTextSetsEveryField)
{
    TCommsPanel panel;
    // Lower case is accepted, and the fields read back in the normalised form.
    panel.SetSetupString("com3: 19200, e, 7, 2");
    EXPECT_EQ(panel.Port(), 3);
    EXPECT_EQ(panel.BaudRate(), TBaudRate::br19200);
    EXPECT_EQ(panel.Parity(), TParity::ptEVEN);
    EXPECT_EQ(panel.DataBits(), TDataBits::db7BITS);
    EXPECT_EQ(panel.StopBits(), TStopBits::sb2BITS);

    // Spaces around the fields, and between COM and its number, are ignored. Parity may be a whole
    // word, which is read by its first letter.
    panel.SetSetupString("  COM 12 :110,Odd,8,1.5  ");
    EXPECT_EQ(panel.SetupString(), "COM12: 110, O, 8, 1.5");
    panel.SetSetupString("COM1: 56000, mark, 8, 0");
    EXPECT_EQ(panel.SetupString(), "COM1: 56000, M, 8, 0");
}

TEST(CommsPanelSetupString, ABadTextFailsWithItsMessageKeepingTheFieldsBefore)
{
    // Text is the input, Error the exact message, and Port and Rate what the panel holds after the
    // failure.
    struct Case {
        std::string Text;
        std::string Error;
        int Port;
        TBaudRate Rate;
    };
    // Fields are parsed left to right and each is stored as soon as it is read, so a failure keeps
    // every field before it. For example, 9601 fails after port 4 is stored, and X fails after
    // 19200 is stored. Each case uses a fresh panel, so 1 and 9600 are the untouched defaults. The
    // messages differ in capitalisation and are compared exactly.
    const std::vector<Case> cases = {
        {"COM: 9600, N, 8, 1", "illegal Setup string", 1, TBaudRate::br9600},
        {"CON1: 9600, N, 8, 1", "illegal Setup string", 1, TBaudRate::br9600},
        {"CO", "illegal Setup string", 1, TBaudRate::br9600},
        {"COM4 9600, N, 8, 1", "illegal Setup string", 1, TBaudRate::br9600},
        {"COM0: 9600, N, 8, 1", "Illegal port number", 1, TBaudRate::br9600},
        {"COM4: 9601, N, 8, 1", "Illegal setup string", 4, TBaudRate::br9600},
        {"COM4: 19200", "illegal Setup string", 4, TBaudRate::br9600},
        {"COM4: , N, 8, 1", "illegal Setup string", 4, TBaudRate::br9600},
        {"COM4: 19200, X, 8, 1", "Illegal parity string - \" X\"", 4, TBaudRate::br19200},
        {"COM4: 19200,  , 8, 1", "Illegal parity string - \"  \"", 4, TBaudRate::br19200},
        {"COM4: 19200,, 8, 1", "illegal Setup string", 4, TBaudRate::br19200},
        {"COM4: 19200, N, 9, 1", "Illegal Setup String", 4, TBaudRate::br19200},
        {"COM4: 19200, N, 8", "illegal Setup string", 4, TBaudRate::br19200},
        {"COM4: 19200, N, 8, 3", "Illegal Setup String", 4, TBaudRate::br19200},
    };
    for (const Case& c : cases) {
        TCommsPanel panel;
        try {
            panel.SetSetupString(c.Text);
            ADD_FAILURE() << c.Text;
        } catch (const ESigError& e) {
            EXPECT_EQ(std::string(e.what()), c.Error) << c.Text;
        }
        EXPECT_EQ(panel.Port(), c.Port) << c.Text;
        EXPECT_EQ(panel.BaudRate(), c.Rate) << c.Text;
    }
    TCommsPanel panel;
    // A port number that is not a number fails in the conversion itself, with EConvertError rather
    // than ESigError.
    EXPECT_THROW(panel.SetSetupString("COMx: 9600, N, 8, 1"), EConvertError);
}

TEST(CommsPanelSetupString, ParityAndDataBitsOnTheirOwn)
{
    TCommsPanel panel;
    // Parity text is trimmed and read by its first letter. The error message quotes the text as
    // given, which here is empty.
    panel.SetParityAsString(" n ");
    EXPECT_EQ(panel.Parity(), TParity::ptNONE);
    panel.SetParityAsString("odd");
    EXPECT_EQ(panel.Parity(), TParity::ptODD);
    try {
        panel.SetParityAsString("");
        FAIL();
    } catch (const ESigError& e) {
        EXPECT_STREQ(e.what(), "Illegal parity string - \"\"");
    }
    panel.SetDataBitsAsInt(8);
    EXPECT_EQ(panel.DataBitsAsInt(), 8);
    panel.SetDataBitsAsInt(7);
    EXPECT_EQ(panel.DataBitsAsInt(), 7);
    // Only 7 and 8 are accepted; 6, 9 and 0 all fail with the same message.
    for (const int bad : {6, 9, 0}) {
        try {
            panel.SetDataBitsAsInt(bad);
            FAIL() << bad;
        } catch (const ESigError& e) {
            EXPECT_STREQ(e.what(), "illegal word size (must be 7 or 8 bits)");
        }
    }
}

namespace {

class CommsPanelTest : public ::testing::Test {
protected:
    // The panel works on end A with the virtual clock. End B is opened so the test can play the
    // peer and send to the panel.
    CommsPanelTest()
    {
        panel.SetDevice(&pair.A());
        panel.SetClock(&time);
        pair.B().Open("peer");
    }

    TVirtualTime time;
    TMemorySerialPair pair{&time};
    TCommsPanel panel;
    // Event names in the order they fire, so a whole sequence can be compared at once.
    std::vector<std::string> log;
};

} // namespace

TEST_F(CommsPanelTest, CharacterEventsAndTheLineAtEachTerminator)
{
    panel.SetOnAck([this] { log.push_back("ack"); });
    panel.SetOnNak([this] { log.push_back("nak"); });
    panel.SetOnCR([this] { log.push_back("cr"); });
    panel.SetOnInput([this](const std::string& s) { log.push_back("input:" + s); });
    // Each ACK, NAK or CR first raises its own event. It then passes OnInput the line so far, with
    // the terminator rendered printable, and the line starts afresh.
    ASSERT_TRUE(panel.OpenComms());
    pair.B().Send(std::string("AB\x06"
                              "C\x15"
                              "D\r",
                              8));
    panel.ComPort1().Poll();
    EXPECT_EQ(log, (std::vector<std::string>{"ack", "input:AB<ACK>", "nak", "input:C<NAK>", "cr", "input:D<CR>"}));

    // Without OnInput the line is dropped at each terminator; CharMode drops it at every character.
    panel.SetOnInput(nullptr);
    pair.B().Send("xy\rz");
    panel.ComPort1().Poll();
    // z has no terminator after it, so it stays in the port's received text.
    EXPECT_EQ(panel.ComPort1().ReceivedText(), "z");
    panel.SetCharMode(true);
    pair.B().Send("w");
    panel.ComPort1().Poll();
    EXPECT_EQ(panel.ComPort1().ReceivedText(), "");
}

TEST_F(CommsPanelTest, ABarePanelTicksOnceEveryTickIntervalPortTicks)
{
    int ticks = 0;
    panel.SetOnTick([&] { ++ticks; });
    // With TickInterval 3, OnTick fires on every third Poll, so 9 polls give 3 ticks.
    panel.SetTickInterval(3);
    ASSERT_TRUE(panel.OpenComms());
    for (int i = 0; i < 9; ++i)
        panel.ComPort1().Poll();
    EXPECT_EQ(ticks, 3);
}

TEST_F(CommsPanelTest, TextAndBufferShowWhatIsSent)
{
    panel.SetOnOutput([this](const std::string& s) { log.push_back("out:" + s); });
    ASSERT_TRUE(panel.OpenComms());
    // OnOutput shows SetText's text as given and SetBuffer's text with its appended CR. ReceiveAll
    // shows that the wire carries a CR after both.
    panel.SetAutoAppendCR(true);
    panel.SetText("AT");
    panel.SetBuffer("B");
    EXPECT_EQ(log, (std::vector<std::string>{"out:AT", "out:B<CR>"}));
    EXPECT_EQ(pair.B().ReceiveAll(), "AT\rB\r");
}
