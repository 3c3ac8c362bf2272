// The settings store on QSettings, behind the tool's registry object.
#include "framework/sigregistry.h"
#include "platform/qtsettingsstore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace krn;

namespace {

TEST(QtSettingsStore, KeepsHistoryAndValuesBetweenRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Points the user scope of both QSettings formats at the temporary folder, so the test never
    // reads or writes the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    {
        // This store and registry go out of scope at the closing brace, so the values must come
        // back through a second store, as on a later run.
        TQtSettingsStore store;
        TSigRegistry registry(store);
        registry.SetHistory("C:\\sites\\Caf\xE9.krn");
        registry.WriteInteger("Port", 4);
        registry.WriteBoolean("Flag", true);
    }
    TQtSettingsStore store;
    TSigRegistry registry(store);
    EXPECT_EQ(registry.GetHistory(0), "C:\\sites\\Caf\xE9.krn") << "Windows-1252 text survives";
    // Only one file was put in the history, so slot 1 reads as empty.
    EXPECT_EQ(registry.GetHistory(1), "");
    EXPECT_EQ(registry.ReadInteger("Port", 1), 4);
    EXPECT_TRUE(registry.ReadBoolean("Flag", false));
    EXPECT_EQ(registry.ReadInteger("Missing", 7), 7);

    QSettings raw(QSettings::UserScope, "Vesk", "KRNTools");
    EXPECT_EQ(raw.value("Port").toInt(), 4) << "organisation Vesk, application KRNTools";
}

} // namespace
