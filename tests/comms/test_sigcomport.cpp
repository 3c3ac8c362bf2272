/*
 * These tests drive TSigComPort against an in-memory serial pair and a virtual clock. The port
 * sits on end A and the test plays the peer on end B, so received bytes, purges and applied
 * settings can be checked on the device. Advancing virtual time runs the poll timer and the
 * timeouts, so their times are checked to the millisecond. Record hooks every port event into a
 * string log, and the tests compare that log with the expected order of events. Further tests
 * cover the status texts, the defaults, port numbers, send limits, the texts for a lost line, and
 * a bare device that cannot report why it failed.
 */
#include "comms/memoryserialpair.h"
#include "comms/sigcomport.h"
#include "comms/virtualtime.h"
#include "framework/sigerror.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace krn;

namespace {

// A port on end A of an in-memory line in virtual time; the test plays the other side on end B.
class ComPortTest : public ::testing::Test {
protected:
    // The device and the clock are set before any Connect. The peer end is opened here, so the
    // test can send from it and read what the port writes.
    ComPortTest()
    {
        port.SetDevice(&pair.A());
        port.SetClock(&time);
        pair.B().Open("peer");
    }

    // Only tests that call this get polls from the timer as virtual time runs; the others call
    // Poll themselves.
    void UsePollTimer() { port.SetPollTimer(timer.get()); }

    // Records every event of the port in order.
    void Record()
    {
        // Each handler adds a tagged string; the two timeout entries carry the virtual time in ms,
        // so the log shows when they fired.
        port.SetOnReceiveData([this](const char* p, std::size_t n) { log.push_back("data:" + std::string(p, n)); });
        port.SetOnChar([this](char c) { log.push_back(std::string("char:") + c); });
        port.SetOnTick([this] { log.push_back("tick"); });
        port.SetOnOpen([this] { log.push_back("open"); });
        port.SetOnClose([this] { log.push_back("close"); });
        port.SetOnInputTimeout([this] { log.push_back("timeout@" + std::to_string(time.NowMs())); });
        port.SetOnOutputTimeout([this] { log.push_back("output-timeout@" + std::to_string(time.NowMs())); });
    }

    // Members are built in the order they are declared, and pair and timer take &time, so time
    // must come first. Destruction runs in reverse, so the port goes before the timer and the pair
    // it points to.
    TVirtualTime time;
    TMemorySerialPair pair{&time};
    std::unique_ptr<TVirtualPollTimer> timer = time.CreatePollTimer();
    TSigComPort port;
    std::vector<std::string> log;
};

} // namespace

TEST(SigComPortStatus, EveryCodeHasItsText)
{
    // Codes 0 to -7 have fixed texts; any other code, negative or positive, gives "Unknown Error"
    // followed by the code.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Open"},
        {-1, "Not Open"},
        {-2, "Comms Error"},
        {-3, "Input Buffer not empty"},
        {-4, "Output Buffer not empty"},
        {-5, "Comms Time Out"},
        {-6, "Buffer Overflow"},
        {-7, "Comms Error Reply"},
        {-8, "Unknown Error -8"},
        {87, "Unknown Error 87"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(TSigComPort::StatusText(code), text) << code;
}

TEST(SigComPortSettings, DefaultsAndTheComPortView)
{
    TSigComPort port;
    // The defaults are COM2 at 9600 baud with 8 data bits, 1 stop bit and no parity, 2048-byte
    // buffers, polls every 50 ms, 4000 ms timeouts, and DTR raised on open.
    EXPECT_EQ(port.Port(), 2);
    EXPECT_EQ(port.ComPort(), TComPortNumber::pnCOM2);
    EXPECT_EQ(port.BaudRate(), TBaudRate::br9600);
    EXPECT_EQ(port.BaudRateAsString(), "9600");
    EXPECT_EQ(port.DataBits(), TDataBits::db8BITS);
    EXPECT_EQ(port.StopBits(), TStopBits::sb1BITS);
    EXPECT_EQ(port.Parity(), TParity::ptNONE);
    EXPECT_EQ(port.ComPortInBufSize(), 2048);
    EXPECT_EQ(port.ComPortOutBufSize(), 2048);
    EXPECT_EQ(port.ComPortPollingDelay(), 50);
    EXPECT_TRUE(port.EnableDTROnOpen());
    EXPECT_EQ(port.OutputTimeout(), 4000u);
    EXPECT_EQ(port.InputTimeout(), 4000u);
    EXPECT_FALSE(port.AutoOpen());
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.DeviceName(), "COM2");

    // ComPort only shows the number: 1 to 8 map to pnCOM1 to pnCOM8, and anything above 8 maps to
    // pnOther.
    const std::vector<std::pair<int, TComPortNumber>> views = {{1, TComPortNumber::pnCOM1},
                                                               {8, TComPortNumber::pnCOM8},
                                                               {9, TComPortNumber::pnOther},
                                                               {300, TComPortNumber::pnOther}};
    for (const auto& [number, view] : views) {
        port.SetPort(number);
        EXPECT_EQ(port.ComPort(), view) << number;
    }
    // pnOther stands for no particular number, so the stored 300 stays.
    port.SetComPort(TComPortNumber::pnOther); // ignored
    EXPECT_EQ(port.Port(), 300);
    port.SetComPort(TComPortNumber::pnCOM5);
    EXPECT_EQ(port.Port(), 5);
    EXPECT_EQ(port.DeviceName(), "COM5");
    // A set port name replaces the COMn name the number would give.
    port.SetPortName("/dev/pts/7");
    EXPECT_EQ(port.DeviceName(), "/dev/pts/7");
}

TEST_F(ComPortTest, AnIllegalPortNumberIsRefusedAndTheOldOneKept)
{
    // Both 0 and -1 throw ESigError with this text, and the port keeps its number 2.
    for (const int bad : {0, -1}) {
        try {
            port.SetPort(bad);
            FAIL() << bad;
        } catch (const ESigError& e) {
            EXPECT_STREQ(e.what(), "Illegal port number");
        }
        EXPECT_EQ(port.Port(), 2);
    }
}

TEST_F(ComPortTest, APortThatCannotBeOpenedStaysClosedWithoutEvents)
{
    Record();
    // The device accepts only "COM7", so opening COM2 fails; Connect returns false and no open or
    // close event is raised. A port with no device at all fails the same way.
    pair.A().SetAcceptedName("COM7");
    EXPECT_FALSE(port.Connect());
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(log.empty());

    TSigComPort noDevice;
    EXPECT_FALSE(noDevice.Connect());
}

TEST_F(ComPortTest, ChangingThePortReopensOnlyAnOpenPort)
{
    Record();
    port.SetPort(3); // closed, AutoOpen off: not opened
    EXPECT_FALSE(port.IsOpen());
    ASSERT_TRUE(port.Connect());
    EXPECT_EQ(pair.A().LastOpenName(), "COM3");
    // Setting the number the port already has does nothing; OpenCount 2 shows that only the change
    // to 4 reopened the port, with a close and then an open.
    port.SetPort(3); // the same number changes nothing
    port.SetPort(4);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(pair.A().LastOpenName(), "COM4");
    EXPECT_EQ(pair.A().OpenCount(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"open", "close", "open"}));

    port.Disconnect();
    port.SetAutoOpen(true);
    port.SetPort(5); // closed with AutoOpen: opened
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(pair.A().LastOpenName(), "COM5");
}

TEST_F(ComPortTest, OpeningAppliesTheSettingsAndEveryLineSettingChangeReappliesAndPurges)
{
    port.SetParity(TParity::ptODD);
    port.SetDataBits(TDataBits::db7BITS);
    port.SetStopBits(TStopBits::sb2BITS);
    port.SetBaudRate(TBaudRate::br19200);
    port.SetHwHandshaking(THwHandshaking::hhRTSCTS);
    // While the port is closed the setters only store. Connect applies all of them at once, purges
    // both queues once and raises DTR.
    EXPECT_EQ(pair.A().ApplyCount(), 0); // closed: only stored
    ASSERT_TRUE(port.Connect());
    TSerialLineSettings expected;
    expected.BaudRate = 19200;
    expected.DataBits = 7;
    expected.StopBits = TStopBits::sb2BITS;
    expected.Parity = TParity::ptODD;
    expected.HwHandshaking = THwHandshaking::hhRTSCTS;
    EXPECT_EQ(pair.A().LineSettings(), expected);
    EXPECT_TRUE(pair.A().DTR());
    EXPECT_EQ(pair.A().ApplyCount(), 1);
    EXPECT_EQ(pair.A().InputPurges(), 1);
    EXPECT_EQ(pair.A().OutputPurges(), 1);

    // Any line setting changed while the port is open is applied again and purges both queues, so
    // the bytes the peer sent before are thrown away.
    pair.B().Send("pending");
    port.SetParity(TParity::ptEVEN);
    EXPECT_EQ(pair.A().LineSettings().Parity, TParity::ptEVEN);
    EXPECT_EQ(pair.A().ApplyCount(), 2);
    EXPECT_EQ(pair.A().InputPurges(), 2);
    EXPECT_EQ(pair.A().OutputPurges(), 2);
    EXPECT_EQ(pair.A().BytesAvailable(), 0u); // the received bytes were thrown away

    port.SetSwHandshaking(TSwHandshaking::shXONXOFF);
    port.SetDataBits(TDataBits::db8BITS);
    port.SetStopBits(TStopBits::sb1BITS);
    port.SetBaudRate(TBaudRate::br9600);
    port.SetHwHandshaking(THwHandshaking::hhNONE);
    // The five calls after the second apply make 7 in all: each call applies the settings again,
    // SwHandshaking too.
    EXPECT_EQ(pair.A().ApplyCount(), 7);
    EXPECT_EQ(pair.A().LineSettings().SwHandshaking, TSwHandshaking::shXONXOFF);
}

TEST_F(ComPortTest, StopBitsNoneIsRefusedWhenApplied)
{
    ASSERT_TRUE(port.Connect());
    // When applying sbNone throws, the stored value stays sb1BITS on the port and on the device.
    // Stored while closed, sbNone makes Connect throw, and the device is left closed.
    EXPECT_THROW(port.SetStopBits(TStopBits::sbNone), ESigError);
    EXPECT_EQ(port.StopBits(), TStopBits::sb1BITS);
    EXPECT_EQ(pair.A().LineSettings().StopBits, TStopBits::sb1BITS);

    port.Disconnect();
    port.SetStopBits(TStopBits::sbNone); // stored while closed
    EXPECT_THROW(port.Connect(), ESigError);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(pair.A().IsOpen());
}

TEST_F(ComPortTest, AFailedSettingsCallLeavesThePortOpenWithTheSystemCode)
{
    // 87 comes back from applying the settings: Connect still returns true and the port is open,
    // but IsOK is false and Status shows the code. The next apply that returns 0 clears it.
    pair.A().SetApplyResult(87);
    ASSERT_TRUE(port.Connect());
    EXPECT_TRUE(port.IsOpen());
    EXPECT_FALSE(port.IsOK());
    EXPECT_EQ(port.Status(), "Unknown Error 87");
    pair.A().SetApplyResult(0);
    port.SetParity(TParity::ptEVEN);
    EXPECT_TRUE(port.IsOK());
    EXPECT_EQ(port.StatusAsString(), "Open");
}

TEST_F(ComPortTest, APollRaisesTheChunkThenEachCharacterThenTheTick)
{
    Record();
    ASSERT_TRUE(port.Connect());
    log.clear();
    pair.B().Send("ab");
    // One poll raises the whole chunk through OnReceiveData, then OnChar for each byte, then
    // OnTick. Text hands back what was read and clears it.
    port.Poll();
    EXPECT_EQ(log, (std::vector<std::string>{"data:ab", "char:a", "char:b", "tick"}));
    EXPECT_EQ(port.LastReadCount(), 2u);
    EXPECT_EQ(port.Text(), "ab");
    EXPECT_EQ(port.Text(), ""); // reading took the text

    log.clear();
    port.Poll(); // nothing arrived: only the tick
    EXPECT_EQ(log, (std::vector<std::string>{"tick"}));

    port.Disconnect();
    log.clear();
    port.Poll(); // closed: nothing at all
    EXPECT_TRUE(log.empty());
}

TEST_F(ComPortTest, APollRequestedDuringAPollWaitsForTheNextOne)
{
    Record();
    ASSERT_TRUE(port.Connect());
    // A Poll called from inside a handler is refused. The "z" sent there waits in the device
    // queue, and the next poll delivers it, with no data entry because that handler is then
    // cleared.
    port.SetOnReceiveData([this](const char* p, std::size_t n) {
        log.push_back("data:" + std::string(p, n));
        pair.B().Send("z");
        port.Poll(); // re-entered: does nothing, the byte stays queued
    });
    log.clear();
    pair.B().Send("ab");
    port.Poll();
    EXPECT_EQ(log, (std::vector<std::string>{"data:ab", "char:a", "char:b", "tick"}));
    log.clear();
    port.SetOnReceiveData(nullptr);
    port.Poll();
    EXPECT_EQ(log, (std::vector<std::string>{"char:z", "tick"}));
}

TEST_F(ComPortTest, AHandlerThatClosesThePortStillGetsTheRestOfThePoll)
{
    Record();
    ASSERT_TRUE(port.Connect());
    // Disconnecting from the chunk handler logs the close at once, but the bytes already read
    // still raise their OnChar events and the tick.
    port.SetOnReceiveData([this](const char*, std::size_t) {
        log.push_back("data");
        port.Disconnect();
    });
    log.clear();
    pair.B().Send("xy");
    port.Poll();
    EXPECT_EQ(log, (std::vector<std::string>{"data", "close", "char:x", "char:y", "tick"}));
}

TEST_F(ComPortTest, TheInputTimeoutFiresOnceAfter80EmptyPollsFollowingASend)
{
    // The timer polls every 50 ms, and the send happens on the poll at 100 ms. The timeout comes
    // at 4100 = 100 + 4000, on the 80th poll after the send (4000 / 50). It then disarms itself,
    // and IsTimedOut stays true.
    UsePollTimer();
    Record();
    int emptyPolls = -1; // counting starts with the poll that sends
    int pollsAtTimeout = 0;
    port.SetOnTick([&] {
        if (emptyPolls >= 0)
            ++emptyPolls;
        else if (time.NowMs() == 100) { // send from a poll, as the link does
            EXPECT_TRUE(port.SendString("request"));
            emptyPolls = 0;
        }
    });
    port.SetOnInputTimeout([&] {
        log.push_back("timeout@" + std::to_string(time.NowMs()));
        pollsAtTimeout = emptyPolls + 1; // raised before the tick of the same poll
    });
    ASSERT_TRUE(port.Connect());
    time.RunFor(20000);
    EXPECT_EQ(log, (std::vector<std::string>{"open", "timeout@4100"}));
    EXPECT_EQ(pollsAtTimeout, 80);
    EXPECT_FALSE(port.EnableTimeout()); // fired once, then disarmed
    EXPECT_TRUE(port.IsTimedOut());
}

TEST_F(ComPortTest, AReceivedByteRestartsTheInputTimeout)
{
    UsePollTimer();
    Record();
    port.SetOnTick(nullptr);
    port.SetOnReceiveData(nullptr);
    port.SetOnChar(nullptr);
    ASSERT_TRUE(port.Connect());
    time.RunFor(100);
    port.SendString("request"); // at 100, between polls
    // A byte from the peer at 3000 ms restarts the count, so the timeout comes at 3000 + 4000 =
    // 7000 instead of 4100.
    time.At(3000, [this] { pair.B().Send("r"); });
    time.RunFor(20000);
    EXPECT_EQ(log.back(), "timeout@7000");
    // Counting from the send, not from the poll before it: 4000 ms of silence, never less.
    log.clear();
    // Polls fall on multiples of 50 ms, so sendAt ends in 10: sendAt + 4000 lies 10 ms past a
    // poll, and the first poll after it is at sendAt + 4040.
    const std::uint64_t sendAt = time.NowMs() + 10; // between two polls
    time.At(sendAt, [this] { port.SendString("again"); });
    time.RunFor(5000);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "timeout@" + std::to_string(sendAt + 4040)); // the first poll after 4000 ms
}

TEST_F(ComPortTest, AnEmptySendWritesNothingButArmsTheInputTimeout)
{
    pair.A().SetLogWrites(true);
    ASSERT_TRUE(port.Connect());
    // Sending an empty string returns true and arms the input timeout, though no byte reaches the
    // device or the peer.
    EXPECT_FALSE(port.EnableTimeout());
    EXPECT_TRUE(port.SendString(""));
    EXPECT_TRUE(port.EnableTimeout());
    EXPECT_TRUE(pair.A().WriteLog().empty());
    EXPECT_EQ(pair.B().BytesAvailable(), 0u);
}

TEST_F(ComPortTest, SendingWritesTheBytesAndRefusesWhatDoesNotFitTheBuffer)
{
    // While the port is closed SendData returns 0 and SendString false. Once open, NUL and high
    // bytes pass unchanged, and 2049 bytes are more than the 2048-byte output buffer, so
    // SendString refuses and writes none of them.
    EXPECT_EQ(port.SendData("abc", 3), 0); // closed
    EXPECT_FALSE(port.SendString("abc"));
    ASSERT_TRUE(port.Connect());
    EXPECT_TRUE(port.SendString(std::string("\x00\xFF\x80", 3)));
    EXPECT_EQ(pair.B().ReceiveAll(), std::string("\x00\xFF\x80", 3));
    EXPECT_FALSE(port.SendString(std::string(2049, 'x')));
    EXPECT_EQ(pair.B().BytesAvailable(), 0u);

    // With AutoAppendCR every SetText gets a CR added, even a text that ends in CR and an empty
    // text: "AB", "CD\r" and "" give "AB\r", "CD\r\r" and "\r". SetBuffer sends "EF" as it is.
    port.SetAutoAppendCR(true);
    port.SetText("AB");
    port.SetText("CD\r");
    port.SetText("");
    port.SetBuffer("EF");
    EXPECT_EQ(pair.B().ReceiveAll(), "AB\rCD\r\rEF");
}

TEST_F(ComPortTest, AStalledOutputQueueEndsTheSendWithTheOutputTimeout)
{
    Record();
    ASSERT_TRUE(port.Connect());
    pair.A().SetTransmitHeld(true);
    // With transmit held, 2000 bytes fit and leave 48 of 2048 free. The 100-byte send waits for
    // room and ends when the 4000 ms output timeout fires (raised at start + 4001), returning -48.
    // The free space drops to 0, and once released the peer gets 2000 + 48 = 2048 bytes, so the 48
    // that fit were written.
    EXPECT_EQ(port.SendData(std::string(2000, 'a').data(), 2000), 2000);
    EXPECT_EQ(port.OutFreeSpace(), 48);
    const std::uint64_t start = time.NowMs();
    EXPECT_EQ(port.SendData(std::string(100, 'b').data(), 100), -48);
    EXPECT_EQ(log.back(), "output-timeout@" + std::to_string(start + 4001));
    EXPECT_EQ(port.OutFreeSpace(), 0);

    pair.A().SetTransmitHeld(false);
    EXPECT_EQ(port.OutFreeSpace(), 2048);
    EXPECT_EQ(pair.B().BytesAvailable(), 2048u);
}

TEST_F(ComPortTest, ThePollingDelayRestartsThePollWhileOpen)
{
    UsePollTimer();
    ASSERT_TRUE(port.Connect());
    // The timer runs only while the port is open, with a period equal to the polling delay. A new
    // delay set while open changes the period at once, and Disconnect stops the timer.
    EXPECT_TRUE(timer->Active());
    EXPECT_EQ(timer->PeriodMs(), 50u);
    port.SetComPortPollingDelay(100);
    EXPECT_EQ(timer->PeriodMs(), 100u);
    port.Disconnect();
    EXPECT_FALSE(timer->Active());
}

TEST_F(ComPortTest, BufferSizesChangeOnlyWhileClosed)
{
    // The input size set while closed takes effect. The sizes set while open are ignored, and with
    // the size at 4 one poll reads only "abcd" of "abcdef".
    port.SetComPortInBufSize(4);
    ASSERT_TRUE(port.Connect());
    port.SetComPortInBufSize(100);
    port.SetComPortOutBufSize(100);
    EXPECT_EQ(port.ComPortInBufSize(), 4);
    EXPECT_EQ(port.ComPortOutBufSize(), 2048);
    pair.B().Send("abcdef");
    port.Poll();
    EXPECT_EQ(port.Text(), "abcd"); // one read takes at most ComPortInBufSize bytes
}

TEST_F(ComPortTest, TheReceivedTextStaysBoundedWhenNobodyTakesIt)
{
    ASSERT_TRUE(port.Connect());
    const std::string block(2048, 'q');
    // A hundred 2048-byte blocks arrive and nobody takes the text. ReceivedText never goes past
    // kMaxReceivedText, and at least half of that is kept, so trimming does not empty it.
    for (int i = 0; i < 100; ++i) {
        pair.B().Send(block);
        port.Poll();
        ASSERT_LE(port.ReceivedText().size(), TSigComPort::kMaxReceivedText);
    }
    EXPECT_GE(port.ReceivedText().size(), TSigComPort::kMaxReceivedText / 2);
}

TEST_F(ComPortTest, DTRAndRTSFollowTheToggles)
{
    // A DTR toggle while closed does nothing; while open, DTR and RTS follow each toggle.
    port.ToggleDTR(true); // closed: nothing
    ASSERT_TRUE(port.Connect());
    port.ToggleDTR(false);
    port.ToggleRTS(true);
    EXPECT_FALSE(pair.A().DTR());
    EXPECT_TRUE(pair.A().RTS());
    port.ToggleDTR(true);
    EXPECT_TRUE(pair.A().DTR());
}

// ---- a lost line ------------------------------------------------------------------------------------

TEST(SerialFailureTexts, NameThePortAndTheReason)
{
    // Each fault gives one text for a failed open and one for a lost line, both naming the port.
    // The detail adds the group name for a permission fault or gives the reason for a system
    // error; an empty detail gives the shorter text, or "the system gives no reason". sfNone has
    // no open text.
    const struct {
        TSerialFailure Failure;
        const char* Open;
        const char* Lost;
    } cases[] = {
        {{TSerialFault::sfNone, ""}, "", "The serial port /dev/ttyUSB0 was lost: it can no longer be used."},
        {{TSerialFault::sfNoDevice, ""},
         "The serial port /dev/ttyUSB0 cannot be opened: there is no such device.",
         "The serial port /dev/ttyUSB0 was lost: the device was removed."},
        {{TSerialFault::sfInUse, ""},
         "The serial port /dev/ttyUSB0 cannot be opened: it is in use by another program.",
         "The serial port /dev/ttyUSB0 was lost: another program has taken it."},
        {{TSerialFault::sfNoPermission, "dialout"},
         "The serial port /dev/ttyUSB0 cannot be opened: no permission (the user must be in the group that owns "
         "the device, dialout).",
         "The serial port /dev/ttyUSB0 was lost: no permission (the user must be in the group that owns the "
         "device, dialout)."},
        {{TSerialFault::sfNoPermission, ""},
         "The serial port /dev/ttyUSB0 cannot be opened: no permission.",
         "The serial port /dev/ttyUSB0 was lost: no permission."},
        {{TSerialFault::sfHungUp, ""},
         "The serial port /dev/ttyUSB0 cannot be opened: the line is hung up.",
         "The serial port /dev/ttyUSB0 was lost: the line was hung up."},
        {{TSerialFault::sfSystemError, "Input/output error."},
         "The serial port /dev/ttyUSB0 cannot be opened: Input/output error.",
         "The serial port /dev/ttyUSB0 was lost: Input/output error."},
        {{TSerialFault::sfSystemError, ""},
         "The serial port /dev/ttyUSB0 cannot be opened: the system gives no reason.",
         "The serial port /dev/ttyUSB0 was lost: the system gives no reason."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpenFailureText("/dev/ttyUSB0", c.Failure), c.Open);
        EXPECT_EQ(LineLostText("/dev/ttyUSB0", c.Failure), c.Lost);
    }
}

TEST_F(ComPortTest, ALostLineIsClosedAndReportedOnceAndThenNothingPollsIt)
{
    Record();
    // The handler reads LastErrorText, so the text is already set when OnLineLost is raised.
    port.SetOnLineLost([this] { log.push_back("lost:" + port.LastErrorText()); });
    UsePollTimer();
    port.SetPortName("/dev/ttyUSB0");
    ASSERT_TRUE(port.Connect());
    pair.B().Send("ab");
    time.RunFor(50);
    ASSERT_EQ(log, (std::vector<std::string>{"open", "data:ab", "char:a", "char:b", "tick"}));
    log.clear();

    pair.B().Send("cd"); // never arrives: the line is gone
    // "cd" sits at the peer when the line goes, and the next poll reads no data. It closes the
    // port and the device, raises the loss once and stops the timer, so 60 more seconds add no
    // events.
    pair.A().MakeUnavailable({TSerialFault::sfNoDevice, ""});
    time.RunFor(50);
    EXPECT_EQ(log, (std::vector<std::string>{"close",
                                             "lost:The serial port /dev/ttyUSB0 was lost: the device was removed."}));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(pair.A().IsOpen());
    EXPECT_FALSE(timer->Active());
    time.RunFor(60000);
    EXPECT_EQ(log.size(), 2u);

    // Until the adapter is back the port does not open, and says why; then it opens as before.
    EXPECT_FALSE(port.Connect());
    EXPECT_EQ(port.LastErrorText(), "The serial port /dev/ttyUSB0 cannot be opened: there is no such device.");
    pair.A().MakeAvailable();
    ASSERT_TRUE(port.Connect());
    EXPECT_EQ(port.LastErrorText(), "");
    EXPECT_TRUE(timer->Active());
    pair.B().Send("ef");
    time.RunFor(50);
    EXPECT_EQ(log.back(), "tick");
    // "ab" from before the loss is still held after reconnecting, joined by "ef"; "cd" never
    // arrived.
    EXPECT_EQ(port.TakeReceivedText(), "abef");
}

TEST_F(ComPortTest, ASendOnALostLineEndsAtOnceWithoutTheOutputTimeoutAndThePollReportsIt)
{
    Record();
    port.SetOnLineLost([this] { log.push_back("lost"); });
    ASSERT_TRUE(port.Connect());
    pair.A().SetTransmitHeld(true);
    // The held transmit queue is full, and then the line hangs up.
    ASSERT_EQ(port.SendData(std::string(2048, 'a').data(), 2048), 2048); // the transmit queue is full
    log.clear();
    pair.A().MakeUnavailable({TSerialFault::sfHungUp, ""});
    const std::uint64_t start = time.NowMs();
    // On a lost line SendData returns 0 at once, with no virtual time passing and no output
    // timeout, and SendString returns false. The port stays open with no event until the next Poll
    // closes it and reports the loss, under the default name COM2.
    EXPECT_EQ(port.SendData("xyz", 3), 0);
    EXPECT_EQ(time.NowMs(), start); // no wait for room that will never come
    EXPECT_FALSE(port.SendString("abc"));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(port.IsOpen());
    port.Poll();
    EXPECT_EQ(log, (std::vector<std::string>{"close", "lost"}));
    EXPECT_EQ(port.LastErrorText(), "The serial port COM2 was lost: the line was hung up.");
}

namespace {

// A serial device that cannot tell a lost line: the failure members keep their defaults.
class TPlainDevice final : public TSerialDevice {
public:
    // Read returns -1 while ReadFails is set and 0 otherwise; Write accepts every byte and nothing
    // is ever waiting to be written.
    bool Open(const std::string&) override { return fOpen = true; }
    void Close() override { fOpen = false; }
    bool IsOpen() const override { return fOpen; }
    int ApplySettings(const TSerialLineSettings&) override { return 0; }
    int SetQueueSizes(std::uint32_t, std::uint32_t) override { return 0; }
    void Purge(bool, bool) override {}
    std::int64_t Read(char*, std::size_t) override { return ReadFails ? -1 : 0; }
    std::int64_t Write(const char*, std::size_t Size) override { return static_cast<std::int64_t>(Size); }
    std::size_t BytesToWrite() override { return 0; }
    void SetDTR(bool) override {}
    void SetRTS(bool) override {}

    bool ReadFails = false;

private:
    bool fOpen = false;
};

} // namespace

TEST(SigComPortLostLine, AReadThatFailsIsALostLineAlsoOnADeviceThatCannotTell)
{
    TPlainDevice device;
    TSigComPort port;
    port.SetDevice(&device);
    int lost = 0;
    int ticks = 0;
    port.SetOnLineLost([&] { ++lost; });
    port.SetOnTick([&] { ++ticks; });
    ASSERT_TRUE(port.Connect());
    port.Poll();
    EXPECT_EQ(ticks, 1);
    device.ReadFails = true;
    // The first failing read counts as a lost line: the device is closed, the loss is raised once
    // and no tick follows. The second poll finds the port closed and does nothing. The device
    // gives no reason, so the text is the one for sfNone.
    port.Poll();
    port.Poll();
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(port.LastErrorText(), "The serial port COM2 was lost: it can no longer be used.");
}
