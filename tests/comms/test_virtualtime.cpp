/*
 * These tests cover a virtual clock and an in-memory serial line pair whose two ends pass bytes to
 * each other through that clock. The clock tests check one-shot and repeating events, order among
 * events due at the same time, cancelling an event, a wait inside an event that keeps running
 * other due events, and a run that stops on a condition or a time limit. The line tests check that
 * bytes reach only an open end, that closing or purging drops queued bytes, that paced bytes
 * travel at the sender's baud rate, and that a poll timer fires early when bytes arrive.
 */
#include "comms/memoryserialpair.h"
#include "comms/virtualtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace krn;

TEST(VirtualTime, RunsEventsInTimeOrderAndSchedulingOrderForTies)
{
    TVirtualTime time;
    std::vector<std::string> log;
    time.At(30, [&] { log.push_back("b@" + std::to_string(time.NowMs())); });
    time.At(10, [&] { log.push_back("a@" + std::to_string(time.NowMs())); });
    time.At(30, [&] { log.push_back("c@" + std::to_string(time.NowMs())); });
    // The repeating event first runs at 25 and then at 50, and the two events due at 30 run in the
    // order they were scheduled.
    const auto every = time.Every(25, [&] { log.push_back("p@" + std::to_string(time.NowMs())); });
    time.RunFor(60);
    EXPECT_EQ(log, (std::vector<std::string>{"a@10", "p@25", "b@30", "c@30", "p@50"}));
    EXPECT_EQ(time.NowMs(), 60u);
    time.Cancel(every);
    time.RunFor(100);
    EXPECT_EQ(log.size(), 5u);
}

TEST(VirtualTime, WaitingInsideAnEventRunsTheEventsDueMeanwhile)
{
    TVirtualTime time;
    std::vector<std::string> log;
    time.Every(20, [&] { log.push_back("tick@" + std::to_string(time.NowMs())); });
    time.At(5, [&] {
        log.push_back("wait");
        // Waiting from 5 to 55 runs the ticks at 20 and 40 inside this event, and the tick at 60
        // runs only after the event returns.
        time.WaitProcessingEvents(50);
        log.push_back("done@" + std::to_string(time.NowMs()));
    });
    time.RunFor(70);
    EXPECT_EQ(log, (std::vector<std::string>{"wait", "tick@20", "tick@40", "done@55", "tick@60"}));
}

TEST(VirtualTime, RunUntilStopsAtTheConditionOrTheLimit)
{
    TVirtualTime time;
    int n = 0;
    time.Every(10, [&] { ++n; });
    EXPECT_TRUE(time.RunUntil([&] { return n == 3; }, 1000));
    EXPECT_EQ(time.NowMs(), 30u);
    // The limit counts from 30, so the failed run ends at 30 + 55 = 85.
    EXPECT_FALSE(time.RunUntil([&] { return n == 100; }, 55));
    EXPECT_EQ(time.NowMs(), 85u);
}

TEST(MemorySerialPair, BytesWrittenAtOneEndAreReadAtTheOtherOnlyWhileItIsOpen)
{
    TVirtualTime time;
    TMemorySerialPair pair(&time);
    ASSERT_TRUE(pair.A().Open("A"));
    EXPECT_EQ(pair.A().Write("lost", 4), 4); // B is closed: the bytes go nowhere
    ASSERT_TRUE(pair.B().Open("B"));
    EXPECT_TRUE(pair.A().Send("hello"));
    EXPECT_TRUE(pair.B().Send("back"));
    EXPECT_EQ(pair.B().ReceiveAll(), "hello");
    EXPECT_EQ(pair.A().ReceiveAll(), "back");

    pair.A().Send("queued");
    pair.B().Close();
    ASSERT_TRUE(pair.B().Open("B"));
    EXPECT_EQ(pair.B().ReceiveAll(), ""); // closing discarded the receive queue
}

TEST(MemorySerialPair, PurgeDiscardsTheReceiveQueue)
{
    TVirtualTime time;
    TMemorySerialPair pair(&time);
    pair.A().Open("A");
    pair.B().Open("B");
    pair.A().Send("abc");
    // The first flag selects the receive side, which the input purge count of 1 confirms.
    pair.B().Purge(true, false);
    EXPECT_EQ(pair.B().BytesAvailable(), 0u);
    EXPECT_EQ(pair.B().InputPurges(), 1);
}

TEST(MemorySerialPair, PacedBytesArriveAtTheSendersBitRate)
{
    TVirtualTime time;
    TMemorySerialPair pair(&time);
    pair.SetPaced(true);
    pair.A().Open("A");
    pair.B().Open("B");
    TSerialLineSettings line;
    // At 960 bytes a second, 9 bytes have arrived by 9.375 ms, and the tenth byte arrives at about
    // 10.42 ms, which is within the next 1 ms run.
    line.BaudRate = 9600; // 10 bits a byte: 1.0417 ms per byte
    pair.A().ApplySettings(line);
    pair.A().Send(std::string(10, 'x'));
    EXPECT_EQ(pair.A().BytesToWrite(), 10u);
    EXPECT_EQ(pair.B().BytesAvailable(), 0u);
    time.RunFor(10);
    EXPECT_EQ(pair.B().BytesAvailable(), 9u);
    EXPECT_EQ(pair.A().BytesToWrite(), 1u);
    time.RunFor(1);
    EXPECT_EQ(pair.B().BytesAvailable(), 10u);
    EXPECT_EQ(pair.A().BytesToWrite(), 0u);

    line.BaudRate = 1200; // 8.33 ms per byte
    pair.A().ApplySettings(line);
    pair.A().Send("yz");
    // At 1200 baud, y arrives at 8.33 ms and z at 16.67 ms, so only y is there after 16 ms.
    time.RunFor(16);
    EXPECT_EQ(pair.B().ReceiveAll(), std::string(10, 'x') + "y");
    time.RunFor(1);
    EXPECT_EQ(pair.B().ReceiveAll(), "z");
}

TEST(MemorySerialPair, ATimerWatchingAnEndPollsWhenTheBytesHaveArrived)
{
    TVirtualTime time;
    TMemorySerialPair pair(&time);
    pair.SetPaced(true);
    pair.A().Open("A");
    pair.B().Open("B");
    auto timer = time.CreatePollTimer();
    std::vector<std::uint64_t> polls;
    timer->Start(50, [&] { polls.push_back(time.NowMs()); });
    timer->PollOnArrival(pair.A());
    time.RunFor(10);
    // Sent at 10, the bytes have all arrived by 13.125 ms, and the poll shows at 14, before the
    // timer's own poll at 50.
    pair.B().Send("abc"); // at 9600: all three have arrived at 3.125 ms from now
    time.RunFor(60);
    EXPECT_EQ(polls, (std::vector<std::uint64_t>{14, 50}));
    timer.reset(); // the end may outlive the timer
    // Bytes arriving at A after the timer is destroyed must run without touching it.
    pair.B().Send("x");
    time.RunFor(100);
}
