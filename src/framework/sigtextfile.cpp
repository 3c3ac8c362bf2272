/*
 * Turns files into lines of Windows-1252 text, and writes bytes without leaving a half-written
 * target. Reading takes the file's bytes, decodes them by their byte-order mark and splits them at
 * any line end; joining puts CR LF after every line. Writing creates a new file beside the target,
 * fills it and renames it over the target. Failures come back as a message, success as an empty
 * string.
 */
#include "framework/sigtextfile.h"

#include "framework/sigtextcodec.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace krn {

TSigLines SigSplitLines(std::string_view pText)
{
    TSigLines lines;
    std::size_t start = 0;
    // CR, LF and CR LF each end a line: "a\r\nb\n" gives "a" and "b", "a\n\n" gives "a" and "",
    // and a last line without an end is kept.
    for (std::size_t i = 0; i < pText.size(); ++i) {
        const char c = pText[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.emplace_back(pText.substr(start, i - start));
        if (c == '\r' && i + 1 < pText.size() && pText[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < pText.size())
        lines.emplace_back(pText.substr(start));
    return lines;
}

std::string SigJoinLines(const TSigLines& pLines)
{
    std::size_t size = 0;
    // Every line, the last included, gets CR LF, so splitting the result gives the same lines back
    // as long as none holds CR or LF.
    for (const auto& l : pLines)
        size += l.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& l : pLines) {
        text += l;
        text += "\r\n";
    }
    return text;
}

std::optional<std::string> SigReadFileBytes(const std::string& pFileName)
{
    std::error_code ec;
    // A folder or a missing path gives nothing without reading; the error_code form keeps
    // filesystem from throwing.
    if (!std::filesystem::is_regular_file(pFileName, ec))
        return std::nullopt;
    std::ifstream in(pFileName, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

std::optional<TSigLines> SigReadTextLines(const std::string& pFileName)
{
    const auto bytes = SigReadFileBytes(pFileName);
    if (!bytes)
        return std::nullopt;
    return SigSplitLines(SigDecodeTextBytes(*bytes));
}

namespace {

std::string SystemError(const std::string& pWhat, const std::string& pFileName, int pErrno)
{
    return pWhat + " \"" + pFileName + "\": " + std::strerror(pErrno);
}

std::string TemporaryNameBeside(const std::filesystem::path& pTarget)
{
    // One generator, seeded once, serves every call. Example: /d/a.krn gives /d/.a.krn. followed
    // by 16 hex digits and .tmp, in the target's own folder.
    static std::mt19937_64 random{std::random_device{}()};
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    return (pTarget.parent_path() / ("." + pTarget.filename().string() + suffix)).string();
}

// Checks that pFileName is no folder and creates the new file beside it that a write goes to: its name
// in pTemp and, but on Windows, its open descriptor in pFd. Empty when it was made, else why not.
std::string CreateTemporaryBeside(const std::string& pFileName, std::string& pTemp, int& pFd)
{
    const std::filesystem::path target(pFileName);
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec))
        return "Cannot write \"" + pFileName + "\": it is a folder";
    pTemp = TemporaryNameBeside(target);
    pFd = -1;
#if defined(_WIN32)
    if (!std::ofstream(pTemp, std::ios::binary | std::ios::trunc))
        return "Cannot create a file in the folder of \"" + pFileName + "\"";
#else
    // O_EXCL fails rather than reusing a file that already has this name; the mode 0666 is reduced
    // by the process umask.
    pFd = ::open(pTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (pFd < 0)
        return SystemError("Cannot create a file in the folder of", pFileName, errno);
#endif
    return {};
}

} // namespace

std::string SigWriteFileAtomic(const std::string& pFileName, std::string_view pBytes)
{
    const std::filesystem::path target(pFileName);
    std::error_code ec;
    std::string temp;
    [[maybe_unused]] int fd = -1;
    if (std::string error = CreateTemporaryBeside(pFileName, temp, fd); !error.empty())
        return error;
#if defined(_WIN32)
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(pBytes.data(), static_cast<std::streamsize>(pBytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            return "Cannot write \"" + pFileName + "\"";
        }
    }
#else
    // write may store fewer bytes than asked or be interrupted by a signal, so the loop resumes
    // where it stopped; a return of 0 is reported as ENOSPC.
    std::size_t written = 0;
    while (written < pBytes.size()) {
        const ssize_t n = ::write(fd, pBytes.data() + written, pBytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(temp.c_str());
            return SystemError("Cannot write", pFileName, err);
        }
        written += static_cast<std::size_t>(n);
    }
    // fsync puts the data on disk before the rename makes it visible under the target's name.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return SystemError("Cannot write", pFileName, err);
    }
    // Keep the permissions of the file being replaced.
    std::filesystem::file_status old = std::filesystem::status(target, ec);
    if (!ec && std::filesystem::exists(old))
        std::filesystem::permissions(temp, old.permissions(), ec);
#endif
    // On failure the temporary file is removed and the target keeps its old content.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "Cannot replace \"" + pFileName + "\": " + ec.message();
    }
    return {};
}

std::string SigCheckWritable(const std::string& pFileName)
{
    std::string temp;
    [[maybe_unused]] int fd = -1;
    // Only the folder's readiness to take a new file is tested; the target itself is neither
    // opened nor changed.
    std::string error = CreateTemporaryBeside(pFileName, temp, fd);
    if (!error.empty())
        return error;
#if !defined(_WIN32)
    ::close(fd);
#endif
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return {};
}

} // namespace krn
