#include <QCoreApplication>

#include <gtest/gtest.h>

// The end-to-end tests run the real serial backend inside a Qt event loop, without a display.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
