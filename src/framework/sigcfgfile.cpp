/*
 * Keeps the program's path in one process-wide slot and derives the default configuration file
 * beside it; Load uses that path whenever no file name is given.
 */
#include "framework/sigcfgfile.h"

#include <filesystem>

namespace krn {

namespace {

std::string& ProgramPathSlot()
{
    // A function-local static is built on first use, so it exists before any caller reads it.
    static std::string path;
    return path;
}

} // namespace

void TSigCfgFile::SetProgramPath(const std::string& pPath)
{
    ProgramPathSlot() = pPath;
}

const std::string& TSigCfgFile::ProgramPath()
{
    return ProgramPathSlot();
}

std::string TSigCfgFile::BesideProgram(const std::string& pExtension)
{
    std::filesystem::path p(ProgramPath());
    // E.g. "/opt/app/tool" with ".cfg" gives "/opt/app/tool.cfg".
    p.replace_extension(pExtension);
    return p.string();
}

bool TSigCfgFile::Load(const std::string& pFileName, int pIndex)
{
    if (!pFileName.empty())
        return TSigFileProperty::Load(pFileName, pIndex);
    const std::string path = BesideProgram(".cfg");
    std::error_code ec;
    // The error_code overload returns false when the check fails, so an unreadable location is
    // handled like a missing file.
    if (std::filesystem::exists(path, ec))
        return TSigFileProperty::Load(path, pIndex);
    NewInternal();
    SetFileName(path);
    SetIsDirty(false);
    return true;
}

} // namespace krn
