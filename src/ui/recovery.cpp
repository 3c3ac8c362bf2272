/*
 * Keeps a recovery copy as two files in one folder: the document's lines and the name of the file
 * they belong to. Write creates the folder and replaces the name file before the document file.
 * Read needs the document file, takes the name file as optional, and treats an empty document as
 * no copy. Remove deletes both files, ignoring errors.
 */
#include "ui/recovery.h"

#include "framework/sigtextfile.h"

#include <filesystem>

namespace krn {

namespace {

constexpr const char* kDocumentFile = "recovery.krn";
constexpr const char* kNameFile = "recovery.name";

} // namespace

// Nothing touches the disk until Write.
TRecoveryFile::TRecoveryFile(std::string pFolder) : fFolder(std::move(pFolder)) {}

std::string TRecoveryFile::DocumentPath() const
{
    return (std::filesystem::path(fFolder) / kDocumentFile).string();
}

std::string TRecoveryFile::NamePath() const
{
    return (std::filesystem::path(fFolder) / kNameFile).string();
}

std::string TRecoveryFile::Write(const TSigLines& pLines, const std::string& pFileName) const
{
    std::error_code ec;
    // The error_code form reports failure without throwing; a folder that already exists is no
    // error.
    std::filesystem::create_directories(fFolder, ec);
    if (ec)
        return "Cannot create the folder \"" + fFolder + "\": " + ec.message();
    // The name first: a copy is only ever read together with the name it belongs to.
    std::string error = SigWriteFileAtomic(NamePath(), pFileName + "\r\n");
    if (error.empty())
        error = SigWriteFileAtomic(DocumentPath(), SigJoinLines(pLines));
    return error;
}

bool TRecoveryFile::Exists() const
{
    std::error_code ec;
    // Any error checking the path counts as no copy.
    return std::filesystem::exists(DocumentPath(), ec);
}

std::optional<TRecoveryFile::TRecovered> TRecoveryFile::Read() const
{
    if (!Exists())
        return std::nullopt;
    std::optional<TSigLines> lines = SigReadTextLines(DocumentPath());
    // An unreadable or empty document counts as no copy.
    if (!lines || lines->empty())
        return std::nullopt;
    TRecovered recovered;
    recovered.Lines = std::move(*lines);
    // Only the first line of the name file is used; a missing or empty name file leaves FileName
    // empty, as for an unnamed document.
    if (const std::optional<TSigLines> name = SigReadTextLines(NamePath()); name && !name->empty())
        recovered.FileName = name->front();
    return recovered;
}

void TRecoveryFile::Remove() const
{
    std::error_code ec;
    // Both removals are attempted; a failure of the first does not stop the second, and errors are
    // discarded.
    std::filesystem::remove(DocumentPath(), ec);
    std::filesystem::remove(NamePath(), ec);
}

} // namespace krn
