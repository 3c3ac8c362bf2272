/*
 * Builds the QApplication that the widget tests need, keeps any platform the environment already
 * chose, names the application and runs every registered test.
 */
#include <QApplication>

#include <gtest/gtest.h>

// Widget tests run offscreen: no display is needed.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vesk"));
    QApplication::setApplicationName(QStringLiteral("KRNToolsTests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
