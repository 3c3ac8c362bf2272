#pragma once

// Helpers of the tests that read generated PDF files with the poppler tools (pdftotext, pdfinfo): the
// text a reader sees, page by page, and where a word stands.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

namespace krn::testing {

// The standard output of a poppler tool; empty when it could not run.
inline QString RunPopplerTool(const QString& pProgram, const QStringList& pArguments)
{
    QProcess process;
    process.start(pProgram, pArguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << pProgram.toStdString() << " failed on " << pArguments.join(' ').toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of a PDF file, laid out as on the page (pdftotext -layout); one page, or all when 0.
inline QString PdfText(const std::filesystem::path& pFile, int pPage = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (pPage > 0)
        args << QStringLiteral("-f") << QString::number(pPage) << QStringLiteral("-l") << QString::number(pPage);
    args << QString::fromStdString(pFile.string()) << QStringLiteral("-");
    return RunPopplerTool(QStringLiteral("pdftotext"), args);
}

// The number of pages of a PDF file (pdfinfo).
inline int PdfPageCount(const std::filesystem::path& pFile)
{
    const QString info = RunPopplerTool(QStringLiteral("pdfinfo"), {QString::fromStdString(pFile.string())});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The box of the first occurrence of a word on a page, in points from the sheet's top-left corner.
struct TWordBox {
    double XMin = 0;
    double YMin = 0;
    double XMax = 0;
    double YMax = 0;
};
inline std::optional<TWordBox> PdfWordBox(const std::filesystem::path& pFile, const QString& pWord)
{
    const QString html =
        RunPopplerTool(QStringLiteral("pdftotext"),
                       {QStringLiteral("-bbox"), QString::fromStdString(pFile.string()), QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                                 "yMax=\"([\\d.]+)\">%1</word>")
                                      .arg(QRegularExpression::escape(pWord)));
    const QRegularExpressionMatch m = word.match(html);
    if (!m.hasMatch())
        return std::nullopt;
    return TWordBox{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                    m.captured(4).toDouble()};
}

// A fresh folder for the files of a test, removed afterwards unless the test failed.
class TPdfScratchDir {
public:
    TPdfScratchDir()
    {
        std::random_device seed;
        fPath = std::filesystem::temp_directory_path() / ("krn_pdf_test_" + std::to_string(seed()));
        std::filesystem::create_directories(fPath);
    }
    ~TPdfScratchDir()
    {
        if (!::testing::Test::HasFailure()) {
            std::error_code ec;
            std::filesystem::remove_all(fPath, ec);
        }
    }
    TPdfScratchDir(const TPdfScratchDir&) = delete;
    TPdfScratchDir& operator=(const TPdfScratchDir&) = delete;

    std::filesystem::path File(const std::string& pName) const { return fPath / pName; }
    QString FileName(const std::string& pName) const { return QString::fromStdString(File(pName).string()); }

private:
    std::filesystem::path fPath;
};

} // namespace krn::testing
