#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The end-to-end tests run the real serial backend inside a Qt event loop, without a display.
int main(int argc, char** argv)
{
    // What the programs keep in the user's data folder (the backups of panels) goes to a folder of the
    // tests' own, removed at the end.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
