#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;
class QWidget;

namespace krn {

class TDeviceNameList;
class TPageContext;

// The device name dialog ("Device Name"): the shared list of device names, in which a new name can be
// entered. "Accept" (or Enter) adds a name that is not listed yet, unless the list already holds the
// 256 names the panel can store, and closes with mrYes; "Cancel" closes with mrCancel.
class TfrmDeviceName : public QDialog {
    Q_OBJECT

public:
    explicit TfrmDeviceName(TPageContext& pContext, QWidget* pParent = nullptr);

    // Fills the list from the window's device name list (what showing it does); the typed text stays.
    void Open();
    void AcceptClick();

    // The name and index the last Accept added; empty and -1 otherwise.
    const std::string& New_Description() const { return FNew_Description; }
    int New_Index() const { return FNew_Index; }
    // The characters the names take (each name's length plus one).
    int TotalChars() const;

    QComboBox* ComboBox1() const { return fCombo; }
    void SetDiagnosticsVisible(bool pVisible);

private:
    void ShowDiagnostics();

    TPageContext& fContext;
    std::string FNew_Description;
    int FNew_Index = -1;
    QComboBox* fCombo;
    QWidget* fDiagnostics;
    QLineEdit* fDiagIndex;
    QLineEdit* fDiagText;
};

} // namespace krn
