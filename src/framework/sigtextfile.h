#pragma once

#include "framework/sigtypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace krn {

// Text files as lists of lines. Lines end at CR LF, LF or CR when read; every line is written
// followed by CR LF.

TSigLines SigSplitLines(std::string_view pText);
std::string SigJoinLines(const TSigLines& pLines);

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> SigReadFileBytes(const std::string& pFileName);
// The lines of a text file as Windows-1252 text (a UTF-8 or UTF-16 byte-order mark is honoured), or
// nothing when the file cannot be read.
std::optional<TSigLines> SigReadTextLines(const std::string& pFileName);

// Replaces a file safely: the bytes are written to a new file in the same folder, flushed to the
// disk, and renamed over pFileName, so a failure at any step leaves the previous file whole (the
// new file is removed). Returns an empty text on success, else the reason for the failure.
std::string SigWriteFileAtomic(const std::string& pFileName, std::string_view pBytes);
// Whether SigWriteFileAtomic could write pFileName: it is no folder, and a file can be created in its
// folder (one is created and removed at once). Empty when it can, else the reason, in the words
// SigWriteFileAtomic would use. For a check before a long task whose result is to be written.
std::string SigCheckWritable(const std::string& pFileName);

} // namespace krn
