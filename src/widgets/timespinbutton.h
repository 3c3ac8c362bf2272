#pragma once

#include "framework/timetext.h"
#include "site/siterules.h"

#include <QAbstractSpinBox>

#include <functional>
#include <string>

namespace krn {

// A duration editor: a whole number of seconds shown as minutes and seconds (or hours, minutes and
// seconds), with up and down buttons that step by Increment between MinValue and MaxValue, and an
// optional "infinity" shown as InfinityText ("--") that reads as the value Infinity.
//
// Typed text is taken when it is checked, on Enter or on leaving the control (OnChange is raised when the
// value changed): an illegal character is refused with "Illegal Value - ", a value outside the bounds or
// off the steps (counted from the minimum) with "Range Error - ", each followed by the field (the
// control's accessible name), what was typed and what is allowed ("Range Error - Zone 3 outputs delay:
// 99:99, allowed 00:00 to 10:00 in steps of 00:30"). After a refusal the control shows the value it holds
// again. Until the text is checked the control keeps its value, so its owner never stores a duration
// half typed. Errors reach the user through ShowWidgetError, once: the error box taking the focus is no
// leaving of the control.
class TTimeSpinButton : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit TTimeSpinButton(QWidget* pParent = nullptr);

    // Seconds, or Infinity while infinity is shown.
    int Value() const;
    // A value equal to Infinity shows infinity; any other is stored as seconds.
    void SetValue(int pValue);
    void LoadValue(int pValue) { SetValue(pValue); }

    // The parts of the value. Seconds and Minutes pass what is beyond 59 on to the next field.
    int Seconds() const { return fSec; }
    void SetSeconds(int pValue);
    int Minutes() const { return fMin; }
    void SetMinutes(int pValue);
    int Hours() const { return fHour; }
    void SetHours(int pValue);

    bool IsInfinity() const { return fIsInfinity; }
    void SetIsInfinity(bool pValue);
    int Infinity() const { return fInfinity; }
    void SetInfinity(int pValue) { fInfinity = pValue; }
    const std::string& InfinityText() const { return fInfinityText; }
    void SetInfinityText(const std::string& pText);
    bool IsInfinityAllowed() const { return fInfinityAllowed; }
    void SetIsInfinityAllowed(bool pValue) { fInfinityAllowed = pValue; }

    int Increment() const { return fIncrement; }
    void SetIncrement(int pValue) { fIncrement = pValue; }
    // The bounds, written and read as duration texts ("00:30", "10:00").
    std::string MaxValue() const { return EncodeText(fFormat, fMaxVal); }
    void SetMaxValue(const std::string& pText) { fMaxVal = DecodeText(pText); }
    std::string MinValue() const { return EncodeText(fFormat, fMinVal); }
    void SetMinValue(const std::string& pText) { fMinVal = DecodeText(pText); }
    int MaxSeconds() const { return fMaxVal; }
    int MinSeconds() const { return fMinVal; }
    // Bounds, increment and infinity from a rule of the document (siterules.h).
    void SetRule(const TDurationRule& pRule);

    tTimeSpinButtonFormat Format() const { return fFormat; }
    void SetFormat(tTimeSpinButtonFormat pFormat);

    // Raised after the text changed into a valid value or into infinity.
    void SetOnChange(std::function<void()> pEvent) { fOnChange = std::move(pEvent); }

    // Enter and leaving the control: checks the typed text, takes it and shows it in the control's format.
    // Raises "Illegal Value - ..." or "Range Error - ..." and then keeps the text and the previous value.
    void ValidateText();
    // The bounds, steps and infinity as a rule of durations (siterules.h).
    TDurationRule Rule() const;
    // ValidateText, with a refusal shown and the value held shown again (what Enter and leaving the
    // control do; a save calls it for the control being typed in).
    void CheckTypedText();

    void stepBy(int pSteps) override;
    QValidator::State validate(QString& pInput, int& pPos) const override;
    QSize sizeHint() const override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    void Redraw();
    void TextChanged(const QString& pText);
    std::string RefusalText(const std::string& pShown) const;
    bool IsInfinityText(const std::string& pText) const;
    void StepUp();
    void StepDown();

    int fHour = 0;
    int fMin = 0;
    int fSec = 0;
    bool fIsInfinity = false;
    int fInfinity = -1;
    std::string fInfinityText = "--";
    bool fInfinityAllowed = true;
    int fMaxVal = 60;
    int fMinVal = 0;
    int fIncrement = 1;
    tTimeSpinButtonFormat fFormat = tTimeSpinButtonFormat::tsbMM_SS;
    std::function<void()> fOnChange;
    bool fRedrawing = false;
    bool fQuiet = false;    // a redraw that raises no OnChange (ValidateText raises its own)
    bool fChecking = false; // a check (and its message) is under way
};

} // namespace krn
