#pragma once

#include "widgets/specialvalueslist.h"

#include <QAbstractSpinBox>
#include <QFont>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace krn {

// A number editor with up and down buttons that can show chosen values by name (its special values,
// entries such as "Off=0"). The text is valid when it is a special name, or an integer within
// MinValue and MaxValue (any integer when both are 0); an invalid text is drawn in the error font
// and does not change the value.
class TSigSpinEdit : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit TSigSpinEdit(QWidget* pParent = nullptr);

    // The special value of a matching name, otherwise the integer typed; while the text is not
    // valid, the last valid value.
    int Value() const;
    // Shows the name of an entry carrying pValue, otherwise the number.
    void SetValue(int pValue);
    bool IsValid() const;

    int MinValue() const { return fMinValue; }
    void SetMinValue(int pValue);
    int MaxValue() const { return fMaxValue; }
    void SetMaxValue(int pValue);
    int Increment() const { return fIncrement; }
    void SetIncrement(int pValue) { fIncrement = pValue; }

    // Raises the table's error (see tSpecialValuesList::CheckValid) and keeps the old table then.
    void SetSpecialValues(const std::vector<std::string>& pEntries);
    const tSpecialValuesList& SpecialValues() const { return fSpecialValues; }

    // The fonts of a valid and of an invalid text; the error font is drawn in red. A default font
    // takes the control's own.
    void SetNormalFont(const QFont& pFont);
    void SetErrorFont(const QFont& pFont);
    // Read-only also hides the up and down buttons.
    void SetReadOnly(bool pValue);

    // Raised whenever the text changes into a valid value.
    void SetOnChange(std::function<void()> pEvent) { fOnChange = std::move(pEvent); }

    void stepBy(int pSteps) override;
    QValidator::State validate(QString& pInput, int& pPos) const override;
    QSize sizeHint() const override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void TextChanged(const QString& pText);
    void ApplyFont(bool pValid);
    // The value of a text, or nothing when the text is not valid.
    std::optional<int> ValueOf(const std::string& pText) const;

    int fMinValue = 0;
    int fMaxValue = 0;
    int fIncrement = 1;
    int fLastValid = 0;
    tSpecialValuesList fSpecialValues;
    QFont fNormalFont;
    QFont fErrorFont;
    bool fNormalFontSet = false;
    bool fErrorFontSet = false;
    std::function<void()> fOnChange;
};

} // namespace krn
