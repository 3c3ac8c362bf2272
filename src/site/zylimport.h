#pragma once

#include "framework/sigsavedialog.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace krn {

class TDeviceNameList;
class TIniFile;
class TSiteFile;

// The texts the import shows.
inline constexpr const char* kZYLImportFilter = "KRN Configuration  File|*.ZYL|All Files|*.*";
inline constexpr const char* kZYLImportStatus = "Loading Data from Disk, Please Wait...";
inline constexpr const char* kZYLConvertQuestion = "Do you want to convert from this ZYL configuration file?";
inline constexpr const char* kZYLNotImportFile = "The selected file is not a valid KRN Programming Tools file";

// What the import needs of the window that runs it. The desktop tool shows dialogs; the command line
// and the tests give their answers in advance. The save question before the document is renewed is
// the document's own (its save dialog, see TSigFileProperty::New).
class IZYLImportHost {
public:
    virtual ~IZYLImportHost() = default;
    // The file chooser: true when the user confirmed a file, which pChoice.FileName then holds.
    virtual bool ChooseImportFile(TSigFileChoice& pChoice) = 0;
    // The status window with pText and no Cancel button, and its closing.
    virtual void ShowStatus(const std::string& pText) = 0;
    virtual void CloseStatus() = 0;
    // A confirmation with the buttons Yes and No: true for Yes.
    virtual bool Confirm(const std::string& pQuestion) = 0;
    // An error message.
    virtual void ShowError(const std::string& pText) = 0;
    // The comments editor: loads the rich text of the comments file and answers the plain text it then
    // holds. By default the plain text of the rich text, as the editor shows it.
    virtual std::string LoadComments(std::string_view pRichText);
    // After an import: the pages are refilled from the document, the active page is shown again and the
    // option "Enable Type/Zone changes" is cleared.
    virtual void RefreshPages() {}
};

// How an import ended.
enum class TZYLImportOutcome : std::uint8_t {
    ioImported,        // the whole file was read
    ioCancelled,       // the user kept the document or chose no file
    ioNotImportFile,   // the file failed the validity test: the renewed, empty document remains
    ioConversionError, // a value that is no number ended the import: what was read before it stays
};

struct TZYLImportResult {
    TZYLImportOutcome Outcome = TZYLImportOutcome::ioCancelled;
    std::string FileName;
    bool ConversionAsked = false; // the conversion question was asked
    bool Converted = false;       // ZYL-family type codes and zones were converted
    // The error that ended the import (ioNotImportFile, ioConversionError).
    std::string Error;
    // Errors met by an import that went on past them (a device-name list over its limit).
    std::vector<std::string> Problems;
};

// The import of a configuration file of the tool's earlier versions and of the older ZYL panel family
// (an INI file "*.ZYL", with an optional rich-text comments file of the same name and the extension
// RTF) into the site document. The file's sections fill the document through its accessors; missing
// sections and keys take the old format's defaults. There is no export to the old format.
//
// A fitted device whose shared data the file lacks receives the defaults of its type, but keeps the
// zone the file gives it (the defaults would put every such device into zone 1); a device with
// sub-addresses whose shared data element 1 the file gives as 255 keeps its values, 255 there meaning
// that sub-address 0 is not used.
class TZYLImport {
public:
    // pNames is the device-name list rebuilt at the end (the device name dialog's); without one a list
    // of the import's own is used. The device name indexes are written into the devices either way.
    TZYLImport(TSiteFile& pSite, IZYLImportHost& pHost, TDeviceNameList* pNames = nullptr);

    // The menu command: renews the document as New does (the save question may cancel), asks for the
    // file and imports it.
    TZYLImportResult Execute();
    // Imports a file into the document as it stands (renewed by the caller): from the status window to
    // the refreshed pages.
    TZYLImportResult ImportFile(const std::string& pFileName);
    // The same with the file's content already read; pFileName gives the panel number and the comments
    // file.
    TZYLImportResult ImportIni(const TIniFile& pIni, const std::string& pFileName);

    // Whether the INI content is an import file: "ZYL Header" has "FileType" equal to "Prog Tools".
    static bool IsImportFile(const TIniFile& pIni);
    // The comments file of an import file: the same name with the extension RTF, found ignoring the
    // letter case of the name; empty when there is none.
    static std::filesystem::path CommentsFile(const std::filesystem::path& pFileName);

private:
    void ReadPanelNumber(const std::string& pFileName);
    void ReadVersions(const TIniFile& pIni);
    void ReadProtocol(const TIniFile& pIni);
    void ReadLoop(const TIniFile& pIni, int pLoopNumber);
    void ReadZones(const TIniFile& pIni);
    void ReadSite(const TIniFile& pIni);
    void ReadNetwork(const TIniFile& pIni);
    void ReadComments(const std::string& pFileName);
    void RebuildNames(TZYLImportResult& pResult);
    void ReadRules(const TIniFile& pIni);

    TSiteFile& fSite;
    IZYLImportHost& fHost;
    TDeviceNameList* fNames;
    bool fConvert = false;
};

} // namespace krn
