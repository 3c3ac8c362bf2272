#pragma once

#include "framework/sigsavedialog.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace krn {

// The not-saved prompt ("File Not Saved"): the label LabelNotSavedWarning and the buttons BitBtnYes,
// BitBtnNo and BitBtnCancel.
class TFormFileNotSaved : public QDialog {
    Q_OBJECT

public:
    explicit TFormFileNotSaved(QWidget* pParent = nullptr);

    void SetTexts(const TSigNotSavedTexts& pTexts);
    // The answer of the last showing: prCancel when it was closed another way.
    TSigPromptResult Answer() const { return fAnswer; }
    // Shows it modally and answers.
    TSigPromptResult Ask();

private:
    QLabel* fLabel;
    QPushButton* fYes;
    QPushButton* fNo;
    QPushButton* fCancel;
    TSigPromptResult fAnswer = TSigPromptResult::prCancel;
};

} // namespace krn
