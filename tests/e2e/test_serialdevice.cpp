/*
 * Tests TQtSerialDevice end to end against a pseudo-terminal, with the test driving the master end
 * and the device opened on the slave path. The fixture opens both ends before each test, and its
 * helpers read through the Qt event loop until enough bytes arrive or the guard time runs out. The
 * tests check byte transparency, purging, and the parity flags, which are read back from termios.
 * They also cover open failures, a lost line, port listing, and how TQtPollTimer fires on
 * ready-read and stops.
 */
#include "e2etesthelpers.h"

#include "platform/pseudoterminal.h"
#include "platform/qstringconv.h"
#include "platform/qtpolltimer.h"
#include "platform/qtserialdevice.h"
#include "platform/serialportlist.h"

#include <gtest/gtest.h>

#include <termios.h>

#include <memory>
#include <string>
#include <vector>

using namespace krn;
using krn::test::RunEventsUntil;

namespace {

class SerialDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.Create()) << pty.ErrorText();
        ASSERT_TRUE(pty.Open(""));
        // The device opens the slave side only after the master side is open. A failed ASSERT in
        // SetUp skips the test body.
        ASSERT_TRUE(device.Open(pty.SlavePath())) << device.LastErrorText().toStdString();
    }

    // Reads what arrives at the device within the guard time until Count bytes are there.
    std::string ReadAtDevice(std::size_t Count)
    {
        std::string got;
        // The predicate runs over and over while events are processed, reading up to 256 bytes
        // each time. If the guard time expires, fewer bytes come back, and the caller's comparison
        // then fails.
        RunEventsUntil([&] {
            char buf[256];
            const std::int64_t n = device.Read(buf, sizeof buf);
            if (n > 0)
                got.append(buf, static_cast<std::size_t>(n));
            return got.size() >= Count;
        });
        return got;
    }

    std::string ReadAtMaster(std::size_t Count)
    {
        std::string got;
        RunEventsUntil([&] {
            char buf[256];
            const std::int64_t n = pty.Read(buf, sizeof buf);
            if (n > 0)
                got.append(buf, static_cast<std::size_t>(n));
            return got.size() >= Count;
        });
        return got;
    }

    TPseudoTerminal pty;
    TQtSerialDevice device;
};

// Default line settings with only the parity replaced.
TSerialLineSettings Line(TParity Parity)
{
    TSerialLineSettings s;
    s.Parity = Parity;
    return s;
}

} // namespace

TEST_F(SerialDeviceTest, EveryByteValueCrossesThePseudoTerminalUnchangedBothWays)
{
    ASSERT_EQ(device.ApplySettings(Line(TParity::ptNONE)), 0);
    std::string all;
    // Every value from 0 to 255 is sent, including CR, LF and flow-control characters, so any
    // translation by the line discipline would show up as a mismatch.
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    ASSERT_EQ(device.Write(all.data(), all.size()), 256);
    EXPECT_EQ(ReadAtMaster(256), all);
    ASSERT_EQ(pty.Write(all.data(), all.size()), 256);
    EXPECT_EQ(ReadAtDevice(256), all);
    EXPECT_EQ(device.BytesToWrite(), 0u);
}

TEST_F(SerialDeviceTest, PurgingTheInputDropsWhatHasArrived)
{
    pty.Write("old", 3);
    // Waits up to 2000 ms for "old" to reach the port's buffer, so the purge acts on bytes that
    // have really arrived. Only "new" may be read afterwards.
    RunEventsUntil([&] { return device.SerialPort().bytesAvailable() >= 3; }, 2000);
    device.Purge(true, true);
    pty.Write("new", 3);
    EXPECT_EQ(ReadAtDevice(3), "new");
}

// A pseudo-terminal keeps the mark/space and odd flags of its settings (it drops the parity-enable bit,
// so Qt reports even and odd parity as refused there), so the flags the device leaves on the line can be
// read back.
TEST_F(SerialDeviceTest, EveryParityChangeReallyChangesTheLine)
{
    struct Step {
        TParity Parity;
        bool MarkSpace;
        bool Odd;
    };
    // Each step changes at least one of the two flags from the step before, so a setting that is
    // not applied shows as a wrong flag. For example, MARK to SPACE changes only PARODD.
    const std::vector<Step> steps = {
        {TParity::ptMARK, true, true}, {TParity::ptEVEN, false, false}, {TParity::ptSPACE, true, false},
        {TParity::ptODD, false, true}, {TParity::ptSPACE, true, false}, {TParity::ptNONE, false, false},
        {TParity::ptMARK, true, true}, {TParity::ptSPACE, true, false}, {TParity::ptEVEN, false, false},
    };
    for (const Step& step : steps) {
        const int result = device.ApplySettings(Line(step.Parity));
        // For ptEVEN and ptODD the return code is not checked, only the flags left on the line.
        if (step.MarkSpace || step.Parity == TParity::ptNONE) {
            EXPECT_EQ(result, 0);
        }
        termios tio;
        // Reads the line's termios through the descriptor of the underlying QSerialPort.
        ASSERT_EQ(::tcgetattr(device.SerialPort().handle(), &tio), 0);
        EXPECT_EQ((tio.c_cflag & CMSPAR) != 0, step.MarkSpace) << static_cast<int>(step.Parity);
        EXPECT_EQ((tio.c_cflag & PARODD) != 0, step.Odd) << static_cast<int>(step.Parity);
    }
}

TEST(SerialDevice, APortThatDoesNotExistDoesNotOpen)
{
    TQtSerialDevice device;
    EXPECT_FALSE(device.Open("/dev/krn-no-such-port"));
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(device.LastErrorText().isEmpty());
    // A failed open is classified as sfNoDevice, and reads and writes on the unopened device
    // return -1.
    EXPECT_EQ(device.LastFailure().Fault, TSerialFault::sfNoDevice);
    char buf[4];
    EXPECT_EQ(device.Read(buf, sizeof buf), -1);
    EXPECT_EQ(device.Write("x", 1), -1);
}

TEST(SerialDevice, APortInUseByAnotherDeviceDoesNotOpenAndSaysSo)
{
    TPseudoTerminal pty;
    ASSERT_TRUE(pty.Create()) << pty.ErrorText();
    TQtSerialDevice first;
    ASSERT_TRUE(first.Open(pty.SlavePath())) << first.LastErrorText().toStdString();
    TQtSerialDevice second;
    EXPECT_FALSE(second.Open(pty.SlavePath()));
    // While the first device holds the port, the second is refused with sfInUse. Once it closes,
    // the second opens and its failure resets to the default TSerialFailure.
    EXPECT_EQ(second.LastFailure().Fault, TSerialFault::sfInUse) << second.LastErrorText().toStdString();
    first.Close();
    EXPECT_TRUE(second.Open(pty.SlavePath())) << second.LastErrorText().toStdString();
    EXPECT_EQ(second.LastFailure(), TSerialFailure{});
}

// The program at the other end of a pseudo-terminal ends (as an adapter is unplugged): the device finds
// its line lost, the poll timer polls at once, and the lost line is neither read nor written any more.
TEST(SerialDevice, ALineWhoseOtherEndEndsIsLost)
{
    auto pty = std::make_unique<TPseudoTerminal>();
    ASSERT_TRUE(pty->Create()) << pty->ErrorText();
    ASSERT_TRUE(pty->Open(""));
    TQtSerialDevice device;
    ASSERT_TRUE(device.Open(pty->SlavePath()));
    ASSERT_EQ(device.ApplySettings(TSerialLineSettings{}), 0);
    TQtPollTimer timer;
    timer.PollOnReadyRead(device);
    int polls = 0;
    // A 60-second period means any poll seen within the guard time comes from ready-read, not from
    // the period.
    timer.Start(60000, [&] { ++polls; });
    pty->Write("hi", 2);
    ASSERT_TRUE(RunEventsUntil([&] { return polls >= 1; }));
    EXPECT_FALSE(device.LineLost());
    const int before = polls;

    // Destroying the object ends the master side, and that is what makes the device's line lost.
    pty.reset();
    ASSERT_TRUE(RunEventsUntil([&] { return device.LineLost(); }));
    EXPECT_TRUE(RunEventsUntil([&] { return polls > before; })); // long before the periodic poll
    const TSerialFault fault = device.LastFailure().Fault;
    // Either fault is accepted for a vanished other end.
    EXPECT_TRUE(fault == TSerialFault::sfNoDevice || fault == TSerialFault::sfHungUp) << static_cast<int>(fault);
    char buf[4];
    EXPECT_EQ(device.Read(buf, sizeof buf), -1);
    EXPECT_EQ(device.Write("x", 1), -1);
    EXPECT_EQ(device.BytesToWrite(), 0u);
    // Close clears LineLost but keeps the last failure.
    device.Close();
    EXPECT_FALSE(device.LineLost());
    EXPECT_EQ(device.LastFailure().Fault, fault); // kept until the next open
}

TEST(SerialDevice, TheMachinesPortsAreListedWithTheirNames)
{
    // Each listed port's device name is the path converted from its Qt port name. With no ports on
    // the machine the loop checks nothing.
    for (const TSerialPortEntry& port : AvailableSerialPorts()) {
        EXPECT_FALSE(port.DeviceName.empty());
        EXPECT_EQ(port.DeviceName, PathFromQString(port.PortName));
    }
}

TEST(PollTimer, PollsPeriodicallyAndAsSoonAsBytesArrive)
{
    TPseudoTerminal pty;
    ASSERT_TRUE(pty.Create());
    TQtSerialDevice device;
    ASSERT_TRUE(device.Open(pty.SlavePath()));
    // Here the master side opens after the device, and its result is not checked.
    pty.Open("");
    TQtPollTimer timer;
    timer.PollOnReadyRead(device);
    int polls = 0;
    std::string got;
    timer.Start(60000, [&] {
        ++polls;
        char buf[16];
        const std::int64_t n = device.Read(buf, sizeof buf);
        if (n > 0)
            got.append(buf, static_cast<std::size_t>(n));
    });
    pty.Write("hi", 2);
    EXPECT_TRUE(RunEventsUntil([&] { return got == "hi"; }));
    EXPECT_GE(polls, 1); // long before the first periodic poll
    timer.Stop();
    const int before = polls;
    pty.Write("more", 4);
    // After Stop the wait watches the port's buffer rather than the poll count, so the bytes
    // arrive without any poll.
    RunEventsUntil([&] { return device.SerialPort().bytesAvailable() >= 4; }, 2000);
    EXPECT_EQ(polls, before); // stopped: no poll
}
