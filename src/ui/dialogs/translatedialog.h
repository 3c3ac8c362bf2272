#pragma once

#include <QDialog>

class QLineEdit;

namespace krn {

// The translation dialog of the language page ("Form1"): "Original Text" read-only and
// "Translated Text" editable.
class TfrmTranslate : public QDialog {
    Q_OBJECT

public:
    explicit TfrmTranslate(QWidget* pParent = nullptr);

    void SetTexts(const QString& pOriginal, const QString& pTranslated);
    QString Translated() const;

private:
    QLineEdit* fOriginal;
    QLineEdit* fTranslated;
};

} // namespace krn
