/*
 * Loads and queries the protocol button catalogue, a list of per-protocol button sets in which
 * each set holds buttons and each button holds drop-down variants. Load reads the saved catalogue.
 * When no catalogue is saved beside the program, Load builds one from the INI form and saves it,
 * so later starts read the saved file. Picture lookups walk down the same levels: the list asks
 * each set, each set asks each button, and each button scans its variants for a type code.
 */
#include "site/protocolbuttonsfile.h"

#include "framework/sigerror.h"
#include "framework/sigpropertyclass.h"
#include "framework/sigstrings.h"
#include "framework/sigtextfile.h"
#include "site/inifile.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace krn {

namespace {

// The INI sections of the five protocols, in TSystemType order.
constexpr std::array<const char*, 5> kIniProtocolSections = {"Apollo", "Hochiki", "System Sensor", "Nittan", "VANT"};

// An INI file can ask for any number of buttons and variants; the palette has nine buttons, and a
// drop-down menu needs no more entries than there are type codes.
constexpr int kMaxIniVariants = 255;

// Joins a file name to the folder of the program path; for example, a program at dir/app gives
// dir/Protocol_Buttons.cfg.
std::string InProgramFolder(const char* pFileName)
{
    const std::filesystem::path program(TSigCfgFile::ProgramPath());
    return (program.parent_path() / pFileName).string();
}

} // namespace

// ---- TProtocolButtonVariant ----

TProtocolButtonVariant::TProtocolButtonVariant(const std::string& pPropertyName, const std::string& pIndex,
                                               TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pIndex, pOwner)
{
    fDescription = NewProperty<TSigTextProperty>("Description", this);
    fType = NewProperty<TSigIntegerProperty>("Type", this);
    fImage = NewProperty<TSigIntegerProperty>("Image", this);
    fDImage = NewProperty<TSigIntegerProperty>("DImage", this);
}

void TProtocolButtonVariant::SetButtonType(int Value)
{
    // 255 is stored as kRemoveDeviceType, so an INI entry of 255 becomes a removing variant; every
    // other code is kept as given.
    fType->SetValueAsInt(Value == 255 ? kRemoveDeviceType : Value);
}

// ---- TProtocolButton ----

TProtocolButton::TProtocolButton(const std::string& pPropertyName, const std::string& pIndex,
                                 TSigCompoundProperty* pOwner)
    : TSigObjectList(pPropertyName, pIndex, &SigClassOf<TProtocolButtonVariant>(), pOwner)
{
    fButtonImage = NewProperty<TSigIntegerProperty>("Button Image", this);
    fButtonType = NewProperty<TSigIntegerProperty>("Button Type", this);
}

TProtocolButtonVariant* TProtocolButton::GetTypedItem(int i) const
{
    return dynamic_cast<TProtocolButtonVariant*>(GetItem(i));
}

TProtocolButtonVariant* TProtocolButton::AddNewChild()
{
    return dynamic_cast<TProtocolButtonVariant*>(TSigObjectList::AddNewChild());
}

int TProtocolButton::GetDeviceImage(int pType) const
{
    int image = -1;
    // Variants start at 1, so element 0 is skipped. Later matches overwrite earlier ones, which
    // means the last matching variant wins.
    for (int v = 1; v <= Max(); ++v) {
        const TProtocolButtonVariant* variant = GetTypedItem(v);
        if (!variant)
            continue;
        // If DImage throws after the type has matched, the assignment never happens and image
        // keeps its earlier value.
        try {
            if (variant->ButtonType() == pType)
                image = variant->DImage();
        } catch (const EConvertError&) {
            // A hand-edited catalogue may hold a text that is no number: that variant matches nothing.
        }
    }
    return image;
}

// ---- TProtocolButtons ----

TProtocolButtons::TProtocolButtons(const std::string& pPropertyName, const std::string& pIndex,
                                   TSigCompoundProperty* pOwner)
    : TSigObjectList(pPropertyName, pIndex, &SigClassOf<TProtocolButton>(), pOwner)
{
    fProtocol = NewProperty<TSigEnum<TSystemType>>("Protocol", this);
    fProtocolName = NewProperty<TSigTextProperty>("Protocol Name", this);
}

TProtocolButton* TProtocolButtons::GetTypedItem(int i) const
{
    return dynamic_cast<TProtocolButton*>(GetItem(i));
}

TProtocolButton* TProtocolButtons::AddNewChild()
{
    return dynamic_cast<TProtocolButton*>(TSigObjectList::AddNewChild());
}

int TProtocolButtons::GetDeviceImage(int pType) const
{
    int image = -1;
    // Buttons 1 to Max are asked in turn, and a later button's answer replaces an earlier one; for
    // example, if buttons 2 and 5 both answer, button 5's picture is returned.
    for (int b = 1; b <= Max(); ++b) {
        const TProtocolButton* button = GetTypedItem(b);
        if (!button)
            continue;
        const int answer = button->GetDeviceImage(pType);
        if (answer != -1)
            image = answer;
    }
    return image;
}

// ---- TProtocolButtonsList ----

TProtocolButtonsList::TProtocolButtonsList(const std::string& pPropertyName, TSigCompoundProperty* pOwner)
    : TSigObjectList(pPropertyName, &SigClassOf<TProtocolButtons>(), pOwner)
{
}

TProtocolButtons* TProtocolButtonsList::GetTypedItem(int i) const
{
    return dynamic_cast<TProtocolButtons*>(GetItem(i));
}

TProtocolButtons* TProtocolButtonsList::AddNewChild()
{
    return dynamic_cast<TProtocolButtons*>(TSigObjectList::AddNewChild());
}

TProtocolButtons* TProtocolButtonsList::GetProtocolButtons(TSystemType pProtocol) const
{
    // Unlike the buttons, the sets are counted from element 0, and the first match is returned at
    // once.
    for (int i = 0; i <= Max(); ++i) {
        TProtocolButtons* buttons = GetTypedItem(i);
        if (buttons && buttons->Protocol() == pProtocol)
            return buttons;
    }
    return nullptr;
}

int TProtocolButtonsList::GetDeviceImage(int pType) const
{
    for (int i = 0; i <= Max(); ++i) {
        const TProtocolButtons* buttons = GetTypedItem(i);
        if (!buttons)
            continue;
        const int image = buttons->GetDeviceImage(pType);
        // Stops at the first set with a non-negative answer, so the order of the sets decides
        // between protocols that share a type code.
        if (image >= 0)
            return image;
    }
    return -1;
}

// ---- TProtocolButtonsFile ----

TProtocolButtonsFile::TProtocolButtonsFile(const std::string& pPropertyName, TSigCompoundProperty* pOwner)
    : TSigCfgFile(pPropertyName, pOwner)
{
    fMaxOutputDelay = NewProperty<TSigIntegerProperty>("Max Output Delay", this);
    fProtocolButtonsList = NewProperty<TProtocolButtonsList>("Protocol Buttons", this);
    fVantProtocolAvailable = NewProperty<TSigBooleanProperty>("Vant Protocol Available", this);
    fHelpFile = NewProperty<TSigTextProperty>("Help File", this);
}

std::string TProtocolButtonsFile::DefaultPath()
{
    return InProgramFolder(kFileName);
}

std::string TProtocolButtonsFile::DefaultIniPath()
{
    return InProgramFolder(kIniFileName);
}

bool TProtocolButtonsFile::Load(const std::string& pFileName, int pIndex)
{
    // An explicit file name is loaded as given, with no INI fallback and no save.
    if (!pFileName.empty())
        return TSigCfgFile::Load(pFileName, pIndex);
    const std::string path = DefaultPath();
    std::error_code ec;
    // A failing existence check, which sets ec, counts as an absent file and leads to the INI
    // path.
    if (std::filesystem::exists(path, ec))
        return TSigCfgFile::Load(path, pIndex);
    const bool ok = LoadFromIni();
    // The file is saved even when the INI file was missing, so the defaults become the catalogue
    // file; the outcome of the save does not change the result.
    SaveAs(path);
    return ok;
}

void TProtocolButtonsFile::LoadInstalled()
{
    // Fails when the saved catalogue does not load or, when none is present, when the INI file
    // cannot be read.
    if (!Load(""))
        throw ESigError(kMissingMessage);
}

bool TProtocolButtonsFile::LoadFromIni()
{
    // A file that cannot be read counts as missing.
    const auto bytes = SigReadFileBytes(DefaultIniPath());
    // An unreadable file is parsed as empty bytes, so every value takes its default and the
    // catalogue is still complete.
    LoadFromIniBytes(bytes.value_or(std::string()));
    return bytes.has_value();
}

void TProtocolButtonsFile::LoadFromIniBytes(std::string_view pBytes)
{
    // Clearing first drops every earlier set, button and variant before the tables are resized.
    Clear();
    // Nothing is undone in a catalogue: the removed children go at once.
    ClearUndoList(false);
    const TIniFile ini = TIniFile::FromBytes(pBytes);
    // The keys are read with the spellings shown, trailing blanks included; a missing key gives
    // the third argument, for example 600 for the output delay.
    SetMax_OutputDelay(ini.ReadInteger("Program Configuration", "MaxOutputDelay ", 600));
    SetVANT_Protocol_Available(ini.ReadInteger("Program Configuration", "VANT Protocol Available", 0) != 0);
    SetHelpFile(ini.ReadString("Help File", "Filename ", "KRN.hlp"));

    // Max is the highest index, so 5 sections give Max 4 and elements 0 to 4, one per protocol in
    // TSystemType order; the set at element p gets protocol p.
    fProtocolButtonsList->SetMax(static_cast<int>(kIniProtocolSections.size()) - 1);
    for (int p = 0; p < static_cast<int>(kIniProtocolSections.size()); ++p) {
        const std::string section = kIniProtocolSections[static_cast<std::size_t>(p)];
        TProtocolButtons* buttons = fProtocolButtonsList->GetTypedItem(p);
        // The button count is clamped to 0..9: No_Of_Buttons=12 gives 9, -1 gives 0, and a missing
        // key gives 6.
        const int buttonCount =
            std::clamp(ini.ReadInteger(section, "No_Of_Buttons", 6), 0, TProtocolButtons::kMaxButtons);
        buttons->SetProtocolName(section);
        buttons->SetProtocol(static_cast<TSystemType>(p));
        buttons->SetMax(buttonCount);
        for (int b = 1; b <= buttonCount; ++b) {
            TProtocolButton* button = buttons->GetTypedItem(b);
            button->SetButtonImage(ini.ReadInteger(section, "ButtonImage" + IntToStr(b), 0));
            button->SetButtonType(ini.ReadInteger(section, "Type" + IntToStr(b), 0));

            // Each button's variants live in their own section; for example, button 3 of Hochiki
            // reads "Hochiki Button3".
            const std::string buttonSection = section + " Button" + IntToStr(b);
            const int variantCount =
                std::clamp(ini.ReadInteger(buttonSection, "No_Of_Variants", 1), 0, kMaxIniVariants);
            button->SetMax(variantCount);
            for (int v = 1; v <= variantCount; ++v) {
                TProtocolButtonVariant* variant = button->GetTypedItem(v);
                const std::string n = IntToStr(v);
                variant->SetDescription(ini.ReadString(buttonSection, "Description" + n, "Unknown"));
                // Goes through the variant's setter, so a Type of 255 is stored as
                // kRemoveDeviceType.
                variant->SetButtonType(ini.ReadInteger(buttonSection, "Type" + n, 0));
                variant->SetImage(ini.ReadInteger(buttonSection, "Image" + n, 0));
                variant->SetDImage(ini.ReadInteger(buttonSection, "DImage" + n, 0));
            }
        }
    }
}

} // namespace krn
