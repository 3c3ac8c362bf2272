#pragma once

#include "framework/sigfileproperty.h"

namespace krn {

// A document for a configuration file beside the program. Without a file name it uses the
// program's own path with the extension ".cfg"; a file that does not exist yet loads as an empty
// document and is written there on the next save.
class TSigCfgFile : public TSigFileProperty {
public:
    explicit TSigCfgFile(const std::string& pPropertyName = "Cfg", TSigCompoundProperty* pOwner = nullptr)
        : TSigFileProperty(pPropertyName, pOwner)
    {
    }

    // The path of the running program, set once at start-up.
    static void SetProgramPath(const std::string& pPath);
    static const std::string& ProgramPath();
    // The program's path with its extension changed to pExtension (".cfg").
    static std::string BesideProgram(const std::string& pExtension);

    using TSigFileProperty::Load;
    bool Load(const std::string& pFileName, int pIndex = 1) override;
};

} // namespace krn
