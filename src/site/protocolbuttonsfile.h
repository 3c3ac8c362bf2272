#pragma once

#include "framework/sigbooleanproperty.h"
#include "framework/sigcfgfile.h"
#include "framework/sigenumproperty.h"
#include "framework/sigintegerproperty.h"
#include "framework/sigobjectlist.h"
#include "framework/sigtextproperty.h"
#include "site/systemtype.h"

#include <string>
#include <string_view>

namespace krn {

// The protocol button catalogue: the device palette of the loop view, the pictures drawn for placed
// devices, the panel's maximum total output delay, whether the VANT protocol is offered and the name of
// the help file. It is installation data, read from "Protocol_Buttons.cfg" beside the program (see
// resources/README.md for the catalogue that ships and the numbering of its pictures).
//
// TProtocolButtonsFile
//   "Max Output Delay"          integer
//   "Protocol Buttons"          TProtocolButtonsList: elements 0 to 4, one per TSystemType
//     TProtocolButtons          buttons 1 to Max (element 0 has no meaning)
//       "Protocol"              TSystemType
//       "Protocol Name"         text
//       TProtocolButton         variants 1 to Max (element 0 has no meaning)
//         "Button Image"        picture in the palette image list
//         "Button Type"         device type placed by the button itself
//         TProtocolButtonVariant
//           "Description", "Type", "Image" (drop-down picture), "DImage" (loop view picture)
//   "Vant Protocol Available"   boolean
//   "Help File"                 text

// The type code a variant places to remove a device.
inline constexpr int kRemoveDeviceType = 254;

// One entry of a button's drop-down menu.
class TProtocolButtonVariant : public TSigCompoundProperty {
public:
    TProtocolButtonVariant(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner);

    // The caption of the entry.
    std::string Description() const { return fDescription->Value(); }
    void SetDescription(const std::string& Value) { fDescription->SetValue(Value); }
    // The device type code the entry places. Writing 255 stores 254 (not fitted: the entry removes).
    int ButtonType() const { return fType->ValueAsInt(); }
    void SetButtonType(int Value);
    // The entry's picture in the protocol's drop-down image list.
    int Image() const { return fImage->ValueAsInt(); }
    void SetImage(int Value) { fImage->SetValueAsInt(Value); }
    // The picture drawn in the loop view for a device of this type.
    int DImage() const { return fDImage->ValueAsInt(); }
    void SetDImage(int Value) { fDImage->SetValueAsInt(Value); }

private:
    TSigTextProperty* fDescription;
    TSigIntegerProperty* fType;
    TSigIntegerProperty* fImage;
    TSigIntegerProperty* fDImage;
};

// One palette button: its picture, the type it places and its drop-down variants 1 to Max.
class TProtocolButton : public TSigObjectList {
public:
    TProtocolButton(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner);

    int ButtonImage() const { return fButtonImage->ValueAsInt(); }
    void SetButtonImage(int Value) { fButtonImage->SetValueAsInt(Value); }
    int ButtonType() const { return fButtonType->ValueAsInt(); }
    void SetButtonType(int Value) { fButtonType->SetValueAsInt(Value); }

    // Variant i; nullptr outside 0 to Max.
    TProtocolButtonVariant* GetTypedItem(int i) const;
    TProtocolButtonVariant* AddNewChild();

    // The DImage of the last of variants 1 to Max whose type is pType; -1 when none. A variant whose
    // type or picture is not a number matches nothing.
    int GetDeviceImage(int pType) const;

private:
    TSigIntegerProperty* fButtonImage;
    TSigIntegerProperty* fButtonType;
};

// The button set of one protocol: buttons 1 to Max.
class TProtocolButtons : public TSigObjectList {
public:
    // The palette of the loop view has this many buttons; a set offers at most this many.
    static constexpr int kMaxButtons = 9;

    TProtocolButtons(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner);

    // The protocol; for a stored text that names none, the cast of -1 (matching no protocol).
    TSystemType Protocol() const { return fProtocol->ValueAsEnum(); }
    void SetProtocol(TSystemType Value) { fProtocol->SetValueAsEnum(Value); }
    std::string ProtocolName() const { return fProtocolName->Value(); }
    void SetProtocolName(const std::string& Value) { fProtocolName->SetValue(Value); }

    // Button i; nullptr outside 0 to Max.
    TProtocolButton* GetTypedItem(int i) const;
    TProtocolButton* AddNewChild();

    // The last answer other than -1 of buttons 1 to Max (TProtocolButton::GetDeviceImage); -1 when none.
    int GetDeviceImage(int pType) const;

private:
    TSigEnum<TSystemType>* fProtocol;
    TSigTextProperty* fProtocolName;
};

// The button sets, one per protocol, elements 0 to 4 in TSystemType order.
class TProtocolButtonsList : public TSigObjectList {
public:
    TProtocolButtonsList(const std::string& pPropertyName, TSigCompoundProperty* pOwner);

    // Set i; nullptr outside 0 to Max.
    TProtocolButtons* GetTypedItem(int i) const;
    TProtocolButtons* AddNewChild();

    // The first set, from element 0, whose Protocol is pProtocol; nullptr when none.
    TProtocolButtons* GetProtocolButtons(TSystemType pProtocol) const;
    // The first picture index that is not negative over the sets 0 to Max; -1 when none.
    int GetDeviceImage(int pType) const;
};

// The catalogue document, a configuration file beside the program.
class TProtocolButtonsFile : public TSigCfgFile {
public:
    // The catalogue's file name, and that of its older INI form.
    static constexpr const char* kFileName = "Protocol_Buttons.cfg";
    static constexpr const char* kIniFileName = "Protocol_Buttons.ini";
    // What the program reports when it has no usable catalogue.
    static constexpr const char* kMissingMessage = "Unable to find Protocol Buttons file. Please reinstall application";

    explicit TProtocolButtonsFile(const std::string& pPropertyName = "Cfg", TSigCompoundProperty* pOwner = nullptr);

    // "Protocol_Buttons.cfg" (and ".ini") in the folder of TSigCfgFile::ProgramPath.
    static std::string DefaultPath();
    static std::string DefaultIniPath();

    // Loads the catalogue. With a file name, that file. Without one, DefaultPath when it exists;
    // otherwise the INI form is read (LoadFromIni), the result is saved under DefaultPath (so that the
    // next start finds it, with the defaults when there was no INI file either), and the result is
    // whether the INI file was read. True on success.
    using TSigCfgFile::Load;
    bool Load(const std::string& pFileName, int pIndex = 1) override;
    // The start-up load of the program: Load without a file name, raising ESigError with
    // kMissingMessage when it fails. The main window lets the error end its start-up.
    void LoadInstalled();

    // Fills the catalogue from DefaultIniPath, every missing value taking its default; true when the
    // file exists and could be read. The document is cleared first and is dirty afterwards.
    bool LoadFromIni();
    // Fills the catalogue from an INI file's bytes.
    void LoadFromIniBytes(std::string_view pBytes);

    int Max_OutputDelay() const { return fMaxOutputDelay->ValueAsInt(); }
    void SetMax_OutputDelay(int Value) { fMaxOutputDelay->SetValueAsInt(Value); }
    bool VANT_Protocol_Available() const { return fVantProtocolAvailable->ValueAsBool(); }
    void SetVANT_Protocol_Available(bool Value) { fVantProtocolAvailable->SetValueAsBool(Value); }
    std::string HelpFile() const { return fHelpFile->Value(); }
    void SetHelpFile(const std::string& Value) { fHelpFile->SetValue(Value); }
    TProtocolButtonsList* ProtocolButtonsList() const { return fProtocolButtonsList; }

private:
    TSigIntegerProperty* fMaxOutputDelay;
    TProtocolButtonsList* fProtocolButtonsList;
    TSigBooleanProperty* fVantProtocolAvailable;
    TSigTextProperty* fHelpFile;
};

} // namespace krn
