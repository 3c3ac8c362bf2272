// The main of the test programs that need widgets, fonts or printers: a QApplication on the offscreen
// platform, so that they run without a display.
#include <QApplication>

#include <gtest/gtest.h>

// Fontconfig and FreeType keep caches for the life of the process, which the leak checker of the
// sanitizer build would report.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\n";
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
