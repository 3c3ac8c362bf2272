// The protocol button catalogue: loading beside the program, the INI form and its conversion, the
// picture look-ups, and the catalogue that ships with the program.
#include "framework/sigerror.h"
#include "framework/sigtextfile.h"
#include "site/devicecatalogue.h"
#include "site/devicepictures.h"
#include "site/protocolbuttonsfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace krn;
namespace fs = std::filesystem;

namespace {

// A program folder of its own for each test (removed afterwards unless the test failed), with the
// program's path pointing into it.
class ProgramFolder : public ::testing::Test {
protected:
    // Clears and recreates a folder named after the suite and test so files of an earlier run
    // cannot affect it, then points the program path at a "krntools" entry inside, which makes
    // LoadInstalled look for its catalogue files in this folder.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fPath = fs::temp_directory_path() / ("krn-" + std::string(info->test_suite_name()) + "-" + info->name());
        fs::remove_all(fPath);
        fs::create_directories(fPath);
        TSigCfgFile::SetProgramPath((fPath / "krntools").string());
    }
    void TearDown() override
    {
        // The program path is reset so later tests do not look in this folder.
        TSigCfgFile::SetProgramPath("");
        if (!HasFailure())
            fs::remove_all(fPath);
    }
    std::string File(const std::string& pName) const { return (fPath / pName).string(); }
    void Write(const std::string& pName, const std::string& pBytes) const
    {
        // The temporary stream is destroyed at the end of the statement, closing the file before
        // the test goes on; binary mode writes "\r\n" unchanged.
        std::ofstream(File(pName), std::ios::binary) << pBytes;
    }

    fs::path fPath;
};

std::string Bytes(const std::string& pFileName)
{
    // A file that cannot be read yields "<missing>", which compares unequal to any expected
    // content instead of stopping the test.
    return SigReadFileBytes(pFileName).value_or("<missing>");
}

// ---- Loading beside the program ----

using CatalogueLoading = ProgramFolder;

// With neither Protocol_Buttons.cfg nor Protocol_Buttons.ini beside the program, LoadInstalled
// throws, but only after writing a .cfg of defaults.
TEST_F(CatalogueLoading, NeitherFileWritesTheDefaultsAndReportsTheMissingCatalogue)
{
    auto catalogue = NewRoot<TProtocolButtonsFile>();
    try {
        catalogue->LoadInstalled();
        FAIL() << "no catalogue must be reported";
    } catch (const ESigError& e) {
        EXPECT_STREQ(e.what(), "Unable to find Protocol Buttons file. Please reinstall application");
    }
    ASSERT_TRUE(fs::exists(File("Protocol_Buttons.cfg"))) << "the next start finds a catalogue";

    // The next start reads the written defaults.
    auto next = NewRoot<TProtocolButtonsFile>();
    // An empty name loads the catalogue beside the program.
    ASSERT_TRUE(next->Load(""));
    EXPECT_EQ(next->ErrorList().Count(), 0);
    EXPECT_EQ(next->Max_OutputDelay(), 600);
    EXPECT_FALSE(next->VANT_Protocol_Available());
    EXPECT_EQ(next->HelpFile(), "KRN.hlp");
    TProtocolButtonsList* list = next->ProtocolButtonsList();
    // Max is the highest index: 4 means five sets, at indexes 0 to 4, each holding the protocol
    // whose TSystemType value is its index.
    ASSERT_EQ(list->Max(), 4);
    const char* names[] = {"Apollo", "Hochiki", "System Sensor", "Nittan", "VANT"};
    for (int p = 0; p <= 4; ++p) {
        SCOPED_TRACE(names[p]);
        TProtocolButtons* buttons = list->GetTypedItem(p);
        EXPECT_EQ(buttons->Protocol(), static_cast<TSystemType>(p));
        EXPECT_EQ(buttons->ProtocolName(), names[p]);
        ASSERT_EQ(buttons->Max(), 6);
        // Buttons use indexes 1 to 6; each default button has picture 0, type 0 and one variant
        // described "Unknown" with type and pictures 0.
        for (int b = 1; b <= 6; ++b) {
            TProtocolButton* button = buttons->GetTypedItem(b);
            EXPECT_EQ(button->ButtonImage(), 0);
            EXPECT_EQ(button->ButtonType(), 0);
            ASSERT_EQ(button->Max(), 1);
            EXPECT_EQ(button->GetTypedItem(1)->Description(), "Unknown");
            EXPECT_EQ(button->GetTypedItem(1)->ButtonType(), 0);
            EXPECT_EQ(button->GetTypedItem(1)->Image(), 0);
            EXPECT_EQ(button->GetTypedItem(1)->DImage(), 0);
        }
    }
}

// Only the INI form is present: LoadInstalled reads it and writes the .cfg, and the loaded
// document is clean and names the .cfg as its file.
TEST_F(CatalogueLoading, IniFileIsReadAndConvertedOnce)
{
    Write("Protocol_Buttons.ini", "; the catalogue of an older installation\r\n"
                                  "[Program Configuration]\r\n"
                                  "MaxOutputDelay = 300\r\n"
                                  "VANT Protocol Available=1\r\n"
                                  "[Help File]\r\n"
                                  "Filename = Tools.chm\r\n"
                                  "[Apollo]\r\n"
                                  "No_Of_Buttons=2\r\n"
                                  "ButtonImage1=3\r\n"
                                  "Type1=20\r\n"
                                  "ButtonImage2=x\r\n"
                                  "[Apollo Button1]\r\n"
                                  "No_Of_Variants=3\r\n"
                                  "Description1=Optical smoke detector\r\n"
                                  "Type1=20\r\n"
                                  "Image1=1\r\n"
                                  "DImage1=5\r\n"
                                  "Description2=Remove\r\n"
                                  "Type2=255\r\n"
                                  "Type3=$A0\r\n"
                                  "[VANT]\r\n"
                                  "No_Of_Buttons=40\r\n"
                                  "[Nittan]\r\n"
                                  "No_Of_Buttons=-3\r\n");
    auto catalogue = NewRoot<TProtocolButtonsFile>();
    ASSERT_NO_THROW(catalogue->LoadInstalled());
    EXPECT_FALSE(catalogue->IsDirty());
    EXPECT_EQ(catalogue->FileName(), File("Protocol_Buttons.cfg"));
    // The converted bytes are kept so the next load can be shown to leave the file untouched.
    const std::string converted = Bytes(File("Protocol_Buttons.cfg"));

    // The INI file no longer counts once the .cfg exists.
    Write("Protocol_Buttons.ini", "[Program Configuration]\r\nMaxOutputDelay=1\r\n");
    auto next = NewRoot<TProtocolButtonsFile>();
    ASSERT_TRUE(next->Load(""));
    EXPECT_EQ(Bytes(File("Protocol_Buttons.cfg")), converted) << "a start that finds the .cfg writes nothing";

    // The document converted from INI and the one read back from the .cfg must agree value for
    // value, so the conversion loses nothing.
    for (TProtocolButtonsFile* doc : {catalogue.get(), next.get()}) {
        EXPECT_EQ(doc->Max_OutputDelay(), 300) << "\"MaxOutputDelay \" is read with its trailing blank";
        EXPECT_TRUE(doc->VANT_Protocol_Available());
        EXPECT_EQ(doc->HelpFile(), "Tools.chm");
        TProtocolButtons* apollo = doc->ProtocolButtonsList()->GetTypedItem(0);
        ASSERT_EQ(apollo->Max(), 2);
        TProtocolButton* first = apollo->GetTypedItem(1);
        EXPECT_EQ(first->ButtonImage(), 3);
        EXPECT_EQ(first->ButtonType(), 20);
        ASSERT_EQ(first->Max(), 3);
        EXPECT_EQ(first->GetTypedItem(1)->Description(), "Optical smoke detector");
        EXPECT_EQ(first->GetTypedItem(1)->Image(), 1);
        EXPECT_EQ(first->GetTypedItem(1)->DImage(), 5);
        EXPECT_EQ(first->GetTypedItem(2)->Description(), "Remove");
        EXPECT_EQ(first->GetTypedItem(2)->ButtonType(), 254) << "type 255 is stored as 254";
        EXPECT_EQ(first->GetTypedItem(3)->Description(), "Unknown");
        // Variant 3 has only a type, "$A0", read as hexadecimal 160, and its description falls
        // back to "Unknown".
        EXPECT_EQ(first->GetTypedItem(3)->ButtonType(), 160);
        TProtocolButton* second = apollo->GetTypedItem(2);
        EXPECT_EQ(second->ButtonImage(), 0) << "a value that is no number takes the default";
        ASSERT_EQ(second->Max(), 1) << "a button without its section has one variant";
        EXPECT_EQ(second->GetTypedItem(1)->Description(), "Unknown");
        // Hochiki, set 1, has no section, so it gets the six default buttons.
        EXPECT_EQ(doc->ProtocolButtonsList()->GetTypedItem(1)->Max(), 6) << "a protocol without its section";
        // VANT asks for 40 buttons and is held to kMaxButtons.
        EXPECT_EQ(doc->ProtocolButtonsList()->GetTypedItem(4)->Max(), TProtocolButtons::kMaxButtons)
            << "no more buttons than the palette has";
        // Nittan asks for -3 buttons and ends up with none: Max 0, only element 0.
        EXPECT_EQ(doc->ProtocolButtonsList()->GetTypedItem(3)->Max(), 0);
    }
}

TEST_F(CatalogueLoading, NamedFileIsLoadedAndAFailedLoadIsReported)
{
    // A catalogue in the .cfg form: fields as "Name = value" lines between "File Cfg" and "End
    // File".
    Write("other.cfg", "File Cfg\r\n  Max Output Delay = 120\r\n  Help File = a.chm\r\nEnd File\r\n");
    auto catalogue = NewRoot<TProtocolButtonsFile>();
    ASSERT_TRUE(catalogue->Load(File("other.cfg")));
    EXPECT_EQ(catalogue->Max_OutputDelay(), 120);
    EXPECT_EQ(catalogue->HelpFile(), "a.chm");
    EXPECT_FALSE(fs::exists(File("Protocol_Buttons.cfg"))) << "a named load writes nothing beside the program";

    // A damaged catalogue beside the program is no catalogue.
    Write("Protocol_Buttons.cfg", "File Cfg\r\n  Max Output Delay = 120\r\n");
    auto damaged = NewRoot<TProtocolButtonsFile>();
    EXPECT_THROW(damaged->LoadInstalled(), ESigError);
    EXPECT_EQ(Bytes(File("Protocol_Buttons.cfg")), "File Cfg\r\n  Max Output Delay = 120\r\n")
        << "a damaged catalogue is not replaced";
}

// ---- Picture look-ups ----

// Adds a button with variants of the given (type, picture) pairs.
TProtocolButton* AddButton(TProtocolButtons* pButtons, std::initializer_list<std::pair<int, int>> pVariants)
{
    // Max below 0 means the array is empty; the placeholder makes real buttons start at index 1.
    if (pButtons->Max() < 0)
        pButtons->AddNewChild(); // element 0 has no meaning
    TProtocolButton* button = pButtons->AddNewChild();
    // The first child is variant 0, so the listed variants take indexes 1 onwards.
    button->AddNewChild();
    for (const auto& [type, picture] : pVariants) {
        TProtocolButtonVariant* variant = button->AddNewChild();
        variant->SetButtonType(type);
        // Only the type and DImage are set; the look-ups below answer with the DImage of the
        // matching variant.
        variant->SetDImage(picture);
    }
    return button;
}

TEST(CataloguePictures, LaterVariantsAndLaterButtonsWin)
{
    auto catalogue = NewRoot<TProtocolButtonsFile>();
    TProtocolButtons* buttons = catalogue->ProtocolButtonsList()->AddNewChild();
    TProtocolButton* first = AddButton(buttons, {{20, 1}, {24, 2}, {20, 7}});
    AddButton(buttons, {{24, 9}, {12, 4}});
    AddButton(buttons, {{31, 0}});

    struct Case {
        int type;
        int button1;
        int buttons;
    };
    // Within one button the last variant of the type decides. Across buttons a later button's
    // picture replaces an earlier one, while -1 (no variant of the type) never does; for type 12
    // button 1 answers -1 but button 2 answers 4, and for 31 the answer is picture 0.
    const Case cases[] = {
        {20, 7, 7},   // two variants of one type: the later one's picture
        {24, 2, 9},   // two buttons answer: the later button's answer
        {12, -1, 4},  // a later -1 does not hide an earlier answer
        {31, -1, 0},  // picture 0 is a picture
        {99, -1, -1}, // no variant of the type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(first->GetDeviceImage(c.type), c.button1);
        EXPECT_EQ(buttons->GetDeviceImage(c.type), c.buttons);
    }
    // Button 0 is the placeholder AddButton put in and has no variants.
    EXPECT_EQ(buttons->GetTypedItem(0)->GetDeviceImage(0), -1) << "button 0 has no variants";

    TProtocolButtonVariant* variant = first->GetTypedItem(1);
    // Only 255 is changed on storing, to 254; 256 is kept as given.
    variant->SetButtonType(255);
    EXPECT_EQ(variant->ButtonType(), 254);
    variant->SetButtonType(256);
    EXPECT_EQ(variant->ButtonType(), 256) << "only 255 means remove";
}

TEST(CataloguePictures, SetsAreFoundByProtocol)
{
    auto catalogue = NewRoot<TProtocolButtonsFile>();
    TProtocolButtonsList* list = catalogue->ProtocolButtonsList();
    TProtocolButtons* hochiki = list->AddNewChild();
    hochiki->SetProtocol(TSystemType::stHochikiLoop);
    AddButton(hochiki, {{136, 1}});
    TProtocolButtons* vant = list->AddNewChild();
    vant->SetProtocol(TSystemType::stVANTLoop);
    AddButton(vant, {{20, 3}, {136, 5}});
    TProtocolButtons* secondHochiki = list->AddNewChild();
    secondHochiki->SetProtocol(TSystemType::stHochikiLoop);

    // Two sets name Hochiki; the look-up by protocol answers the earlier one, and nullptr for a
    // protocol no set names.
    EXPECT_EQ(list->GetProtocolButtons(TSystemType::stHochikiLoop), hochiki) << "the first set of the protocol";
    EXPECT_EQ(list->GetProtocolButtons(TSystemType::stVANTLoop), vant);
    EXPECT_EQ(list->GetProtocolButtons(TSystemType::stNittanLoop), nullptr);
    // Three sets occupy indexes 0 to 2, so index 3 answers nullptr.
    EXPECT_EQ(list->GetTypedItem(3), nullptr);

    // The list walks its sets from element 0 and stops at the first answer that is not -1:
    // Hochiki's 1 comes before VANT's 5.
    EXPECT_EQ(list->GetDeviceImage(136), 1) << "the first set with a picture, from element 0";
    EXPECT_EQ(list->GetDeviceImage(20), 3);
    EXPECT_EQ(list->GetDeviceImage(99), -1);
}

TEST(CataloguePictures, ValuesThatAreNoNumbersMatchNothing)
{
    // Nested ObjectList and ObjectArray blocks, each Max giving the highest index. Variant 2's
    // type and variant 3's picture are no numbers, and the protocol name is not a TSystemType
    // value.
    const TSigLines lines = {"File Cfg",
                             "  ObjectList Protocol Buttons",
                             "    ObjectArray Protocol Buttons",
                             "      Max = 0",
                             "      ObjectList Item( 0 )",
                             "        ObjectArray Item",
                             "          Max = 1",
                             "          ObjectList Item( 1 )",
                             "            ObjectArray Item",
                             "              Max = 3",
                             "              Object Item( 1 )",
                             "                Type = 20",
                             "                DImage = 4",
                             "              End Object",
                             "              Object Item( 2 )",
                             "                Type = twenty",
                             "                DImage = 6",
                             "              End Object",
                             "              Object Item( 3 )",
                             "                Type = 20",
                             "                DImage = six",
                             "              End Object",
                             "            End ObjectArray",
                             "          End ObjectList",
                             "        End ObjectArray",
                             "        Protocol = stWhatLoop",
                             "      End ObjectList",
                             "    End ObjectArray",
                             "  End ObjectList",
                             "End File"};
    auto catalogue = NewRoot<TProtocolButtonsFile>();
    // The load must still succeed; on failure the collected errors are printed.
    ASSERT_TRUE(catalogue->LoadFromLines(lines)) << ::testing::PrintToString(catalogue->ErrorList().Assign());
    TProtocolButtons* set = catalogue->ProtocolButtonsList()->GetTypedItem(0);
    // Variant 3 would win as the later variant of type 20, but its unreadable picture makes it
    // match nothing, so variant 1's 4 is the answer.
    EXPECT_EQ(set->GetDeviceImage(20), 4);
    for (TSystemType p : kAllSystemTypes)
        EXPECT_EQ(catalogue->ProtocolButtonsList()->GetProtocolButtons(p), nullptr) << "no protocol is named";
}

// ---- The catalogue that ships with the program ----

class ShippedCatalogue : public ::testing::Test {
protected:
    // Path of the installed catalogue, given by the KRN_PROTOCOL_BUTTONS_FILE macro.
    static constexpr const char* kInstalled = KRN_PROTOCOL_BUTTONS_FILE;

    void SetUp() override
    {
        // Without the installed file the load below would write a catalogue of defaults there.
        ASSERT_TRUE(fs::exists(kInstalled)) << kInstalled;
        fCatalogue = NewRoot<TProtocolButtonsFile>();
        // Pointing the program path into the installed file's folder makes LoadInstalled find it
        // there; the path is reset at once so other tests are unaffected.
        TSigCfgFile::SetProgramPath((fs::path(kInstalled).parent_path() / "krntools").string());
        ASSERT_NO_THROW(fCatalogue->LoadInstalled());
        TSigCfgFile::SetProgramPath("");
    }

    std::unique_ptr<TProtocolButtonsFile> fCatalogue;
};

TEST_F(ShippedCatalogue, IsInstalledBesideTheProgramAndLoadsWithoutErrors)
{
    // The document names the installed path, so it was found beside the program and not written
    // anew.
    EXPECT_EQ(fCatalogue->FileName(), kInstalled);
    EXPECT_EQ(fCatalogue->ErrorList().Count(), 0) << ::testing::PrintToString(fCatalogue->ErrorList().Assign());
    EXPECT_EQ(fCatalogue->Max_OutputDelay(), 600);
    EXPECT_TRUE(fCatalogue->VANT_Protocol_Available());
    EXPECT_FALSE(fCatalogue->HelpFile().empty());
}

TEST_F(ShippedCatalogue, IsWrittenAsTheProgramWritesIt)
{
    const std::string bytes = Bytes(kInstalled);
    // Joining the saved lines must give the installed bytes exactly, so loading and saving change
    // nothing.
    EXPECT_EQ(SigJoinLines(fCatalogue->SaveToLines()), bytes) << "load and save give the file byte for byte";
}

TEST_F(ShippedCatalogue, EveryVariantPlacesATypeOfItsProtocol)
{
    TProtocolButtonsList* list = fCatalogue->ProtocolButtonsList();
    ASSERT_EQ(list->Max(), 4);
    for (TSystemType protocol : kAllSystemTypes) {
        const int p = static_cast<int>(protocol);
        SCOPED_TRACE(p);
        TProtocolButtons* buttons = list->GetTypedItem(p);
        // A set's index in the list must equal its protocol's value, and be the set the protocol
        // look-up finds.
        ASSERT_EQ(list->GetProtocolButtons(protocol), buttons) << "sets in TSystemType order";
        ASSERT_GE(buttons->Max(), 1);
        ASSERT_LE(buttons->Max(), TProtocolButtons::kMaxButtons);
        std::set<int> palette;
        for (int b = 1; b <= buttons->Max(); ++b) {
            SCOPED_TRACE(b);
            TProtocolButton* button = buttons->GetTypedItem(b);
            // A set of button pictures catches two buttons showing the same picture; each picture
            // must also lie in the range 0 to kPalettePictureCount - 1.
            EXPECT_TRUE(palette.insert(button->ButtonImage()).second) << "one button per device group";
            EXPECT_GE(button->ButtonImage(), 0);
            EXPECT_LT(button->ButtonImage(), kPalettePictureCount);
            EXPECT_TRUE(IsCataloguedType(protocol, button->ButtonType()));
            ASSERT_GE(button->Max(), 1);
            bool buttonTypeOffered = false;
            std::set<std::string> descriptions;
            // Each variant needs a catalogued type or the remove type, a unique nonempty
            // description, a picture below kDevicePictureCount and a DImage equal to its Image.
            for (int v = 1; v <= button->Max(); ++v) {
                TProtocolButtonVariant* variant = button->GetTypedItem(v);
                SCOPED_TRACE(variant->Description());
                const int type = variant->ButtonType();
                EXPECT_TRUE(IsCataloguedType(protocol, type) || type == kRemoveDeviceType);
                EXPECT_TRUE(descriptions.insert(variant->Description()).second);
                EXPECT_FALSE(variant->Description().empty());
                EXPECT_GE(variant->Image(), 0);
                EXPECT_LT(variant->Image(), kDevicePictureCount);
                EXPECT_EQ(variant->DImage(), variant->Image());
                // Records whether any variant places the button's own type.
                buttonTypeOffered = buttonTypeOffered || type == button->ButtonType();
            }
            EXPECT_TRUE(buttonTypeOffered) << "the button places one of its own variants";
            // The last variant must be the remove entry, with the remove picture.
            const TProtocolButtonVariant* last = button->GetTypedItem(button->Max());
            EXPECT_EQ(last->ButtonType(), kRemoveDeviceType) << "every menu ends with the remove entry";
            EXPECT_EQ(last->Image(), static_cast<int>(TDevicePicture::dpRemoveDevice));
        }
    }
}

TEST_F(ShippedCatalogue, EveryTypeOfTheDeviceCatalogueHasAPicture)
{
    for (TSystemType protocol : kAllSystemTypes) {
        const TProtocolButtons* buttons = fCatalogue->ProtocolButtonsList()->GetProtocolButtons(protocol);
        ASSERT_NE(buttons, nullptr);
        for (const TDeviceCatalogueEntry& entry : DeviceCatalogue(protocol)) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(protocol) << " type " << entry.Code);
            // Every type of the protocol's device catalogue must get a real picture: not -1, and
            // below dpRemoveDevice, so none is drawn with the remove picture.
            const int picture = buttons->GetDeviceImage(entry.Code);
            EXPECT_GE(picture, 0);
            EXPECT_LT(picture, static_cast<int>(TDevicePicture::dpRemoveDevice));
        }
    }
}

} // namespace
