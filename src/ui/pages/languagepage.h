#pragma once

#include "comms/paneltexttable.h"
#include "comms/serialnumberfile.h"
#include "ui/pages/configpage.h"

#include <array>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace krn {

class TSigSpinEdit;

// The language page, whose tab is never shown: the panel's display texts ("Upload Texts" from the
// panel, "Download Texts" to it, "Load Texts" and "Save Texts" from and to a "*.TXT" file, each
// translated in the table's third column) and the production serial-number counter of "Serial.txt".
class TLanguagePage : public TConfigPage {
    Q_OBJECT

public:
    static constexpr const char* kTextFilter = "Text String file|*.TXT|All Files|*.*";

    explicit TLanguagePage(TPageContext& pContext, QWidget* pParent = nullptr);

    TPanelTextTable& TextTable() { return fTable; }
    int TextStartIndex() const;
    // Shows the table as it stands (after an upload).
    void RefreshPage() override;

    // The transfers of "Upload Texts" and "Download Texts" (the window's).
    void SetOnUploadTexts(std::function<void()> pEvent) { fOnUpload = std::move(pEvent); }
    void SetOnDownloadTexts(std::function<void()> pEvent) { fOnDownload = std::move(pEvent); }

    // The buttons.
    void LoadTexts();
    void SaveTexts();
    void IncSerialNo();
    // Opens the translation dialog for a row of the table.
    void TranslateRow(int pRow);
    // Reads "Serial.txt" (in the current folder) and shows the number; false (after the message) when
    // it cannot be read.
    bool ReadSerialNumber();

private:
    void ShowSerialNumber();

    TPanelTextTable fTable;
    TSerialNumberFile fSerial;
    bool fSerialRead = false;
    QTableWidget* fGrid;
    TSigSpinEdit* fStartIndex;
    QPlainTextEdit* fSerialMemo;
    QLineEdit* fSerialDate;
    QLineEdit* fSerialText;
    TSigSpinEdit* fSerialNumber;
    std::array<TSigSpinEdit*, 4> fSerialBytes{}; // SerialNo3 .. SerialNo0
    std::function<void()> fOnUpload;
    std::function<void()> fOnDownload;
};

} // namespace krn
