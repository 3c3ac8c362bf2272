#pragma once

#include "framework/sigtypes.h"

#include <optional>
#include <string>

namespace krn {

// The recovery copy of a document with unsaved changes: the document's text and the name of its file,
// written (each safely replaced) into a folder of the user's, so that a crash loses at most the last
// minute of work. A clean save, New, Open and a normal exit remove it; the next start offers it.
class TRecoveryFile {
public:
    // pFolder: where the copy is kept (created on the first write).
    explicit TRecoveryFile(std::string pFolder);

    const std::string& Folder() const { return fFolder; }
    std::string DocumentPath() const;
    std::string NamePath() const;

    // Writes the document's lines and its file name (empty for an unnamed document); "" on success,
    // else the reason.
    std::string Write(const TSigLines& pLines, const std::string& pFileName) const;
    bool Exists() const;
    // The copy: its lines and the name of the file it belongs to; nothing when there is none or it
    // cannot be read.
    struct TRecovered {
        TSigLines Lines;
        std::string FileName;
    };
    std::optional<TRecovered> Read() const;
    void Remove() const;

private:
    std::string fFolder;
};

} // namespace krn
