#include "widgets/timespinbutton.h"

#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "platform/qstringconv.h"
#include "site/siterules.h"
#include "widgets/widgeterrors.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace krn {

namespace {

// The refusals of a typed text begin with these, then say what was typed and what is allowed.
constexpr const char* kRangeErrorLead = "Range Error - ";
constexpr const char* kIllegalValueLead = "Illegal Value - ";
constexpr const char* kOverflow = "Arithmetic overflow";

} // namespace

TTimeSpinButton::TTimeSpinButton(QWidget* pParent) : QAbstractSpinBox(pParent)
{
    lineEdit()->setText(ToQString(EncodeText(fFormat, 0)));
    connect(lineEdit(), &QLineEdit::textChanged, this, &TTimeSpinButton::TextChanged);
}

int TTimeSpinButton::Value() const
{
    if (fIsInfinity)
        return fInfinity;
    const long long total = static_cast<long long>(fHour) * 3600 + static_cast<long long>(fMin) * 60 + fSec;
    if (total > std::numeric_limits<int>::max())
        throw ESigError(kOverflow);
    return static_cast<int>(total);
}

void TTimeSpinButton::SetValue(int pValue)
{
    if (pValue == Value())
        return;
    if (pValue == fInfinity) {
        SetIsInfinity(true);
        return;
    }
    const bool wasInfinity = fIsInfinity;
    const int fromEnd = lineEdit()->text().size() - lineEdit()->cursorPosition();
    fHour = 0;
    fMin = 0;
    // A negative duration means nothing here: it is shown, and read, as 0.
    SetSeconds(pValue < 0 ? 0 : pValue);
    if (!wasInfinity)
        lineEdit()->setCursorPosition(std::max(0, static_cast<int>(lineEdit()->text().size()) - fromEnd));
}

void TTimeSpinButton::SetSeconds(int pValue)
{
    fIsInfinity = false;
    fSec = pValue % 60;
    if (pValue >= 60)
        SetMinutes(pValue / 60);
    Redraw();
}

void TTimeSpinButton::SetMinutes(int pValue)
{
    fMin = pValue % 60;
    if (pValue >= 60)
        SetHours(pValue / 60);
    Redraw();
}

void TTimeSpinButton::SetHours(int pValue)
{
    fHour = pValue;
    Redraw();
}

void TTimeSpinButton::SetIsInfinity(bool pValue)
{
    fIsInfinity = pValue;
    Redraw();
}

void TTimeSpinButton::SetInfinityText(const std::string& pText)
{
    fInfinityText = pText;
    if (fIsInfinity)
        Redraw();
}

void TTimeSpinButton::SetFormat(tTimeSpinButtonFormat pFormat)
{
    if (pFormat == fFormat)
        return;
    fFormat = pFormat;
    Redraw();
}

void TTimeSpinButton::Redraw()
{
    const QString text = ToQString(fIsInfinity ? fInfinityText : EncodeText(fFormat, Value()));
    if (text == lineEdit()->text())
        return;
    fRedrawing = true;
    lineEdit()->setText(text);
    fRedrawing = false;
}

bool TTimeSpinButton::IsInfinityText(const std::string& pText) const
{
    return SameText(pText, fInfinityText) || SameText(pText, "--");
}

void TTimeSpinButton::TextChanged(const QString&)
{
    // A value set by the program is in the fields already. Typed text is taken only when it is
    // checked (Enter, leaving the control): until then the control keeps the value it holds, so its
    // owner never stores a duration half typed ("99" on the way to "99:99").
    if (fRedrawing && !fQuiet && fOnChange)
        fOnChange();
}

void TTimeSpinButton::SetRule(const TDurationRule& pRule)
{
    fMinVal = pRule.Min;
    fMaxVal = pRule.Max;
    fIncrement = pRule.Step;
    fInfinityAllowed = pRule.Infinity.has_value();
    if (pRule.Infinity)
        fInfinity = *pRule.Infinity;
}

TDurationRule TTimeSpinButton::Rule() const
{
    TDurationRule rule{fMinVal, fMaxVal, std::max(fIncrement, 1), std::nullopt};
    if (fInfinityAllowed)
        rule.Infinity = fInfinity;
    return rule;
}

std::string TTimeSpinButton::RefusalText(const std::string& pShown) const
{
    const std::string field = FromQString(accessibleName());
    return (field.empty() ? pShown : field + ": " + pShown) + ", allowed " + DurationRangeText(Rule());
}

void TTimeSpinButton::ValidateText()
{
    const std::string text = FromQString(lineEdit()->text());
    const int before = Value();
    const bool wasInfinity = fIsInfinity;
    if (IsInfinityText(text)) {
        if (!fInfinityAllowed)
            throw ESigError(kRangeErrorLead + RefusalText(text));
        fIsInfinity = true;
    } else {
        int value = 0;
        try {
            value = DecodeText(text);
        } catch (const ESigError&) {
            throw ESigError(kIllegalValueLead + RefusalText("\"" + text + "\""));
        }
        // The steps count from the minimum, as the up and down buttons take them.
        const TDurationRule rule = Rule();
        if (value < rule.Min || value > rule.Max || (value - rule.Min) % rule.Step != 0)
            throw ESigError(kRangeErrorLead + RefusalText(Trim(text)));
        fIsInfinity = false;
        fHour = value / 3600;
        fMin = (value % 3600) / 60;
        fSec = value % 60;
    }
    fQuiet = true;
    Redraw();
    fQuiet = false;
    if ((fIsInfinity != wasInfinity || Value() != before) && fOnChange)
        fOnChange();
}

void TTimeSpinButton::CheckTypedText()
{
    if (fChecking)
        return;
    fChecking = true;
    try {
        ValidateText();
    } catch (const ESigError& e) {
        // The typed text is refused: it stays in view while the message is read, then the control shows
        // the value it holds (which its owner holds too).
        ShowWidgetError(this, e.what());
        fQuiet = true;
        Redraw();
        fQuiet = false;
        lineEdit()->selectAll();
    }
    fChecking = false;
}

void TTimeSpinButton::StepUp()
{
    if (fIsInfinity) {
        SetValue(fMinVal);
        return;
    }
    const long long next = static_cast<long long>(Value()) + fIncrement;
    if (next > fMaxVal) {
        if (fInfinityAllowed)
            SetIsInfinity(true);
        else
            SetValue(fMinVal);
    } else {
        SetValue(static_cast<int>(next));
    }
}

void TTimeSpinButton::StepDown()
{
    if (fIsInfinity) {
        SetValue(fMaxVal);
        return;
    }
    const long long next = static_cast<long long>(Value()) - fIncrement;
    if (next < fMinVal) {
        if (fInfinityAllowed)
            SetIsInfinity(true);
        else
            SetValue(fMaxVal);
    } else {
        SetValue(static_cast<int>(next));
    }
}

void TTimeSpinButton::stepBy(int pSteps)
{
    if (isReadOnly())
        return;
    try {
        for (; pSteps > 0; --pSteps)
            StepUp();
        for (; pSteps < 0; ++pSteps)
            StepDown();
    } catch (const ESigError& e) {
        ShowWidgetError(this, e.what());
    }
}

QValidator::State TTimeSpinButton::validate(QString&, int&) const
{
    // The keys are filtered as they are typed; the text is checked on Enter and on leaving.
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled TTimeSpinButton::stepEnabled() const
{
    if (isReadOnly() || !isEnabled())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

QSize TTimeSpinButton::sizeHint() const
{
    QSize size = QAbstractSpinBox::sizeHint();
    const QFontMetrics metrics(font());
    const int text = metrics.horizontalAdvance(QStringLiteral("00:00:00")) + 30;
    size.setWidth(std::max(size.width(), text));
    return size;
}

void TTimeSpinButton::keyPressEvent(QKeyEvent* pEvent)
{
    const int key = pEvent->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        CheckTypedText();
        pEvent->accept();
        return;
    }
    const QString text = pEvent->text();
    if (key == Qt::Key_Backspace) {
        if (!isEnabled())
            return;
    } else if (text.size() == 1 && text[0].isPrint()) {
        const QChar c = text[0];
        const bool accepted = c == u' ' || c == u'-' || c == u':' || c == u'.' || (c >= u'0' && c <= u'9');
        if (!accepted) {
            pEvent->accept();
            return;
        }
    }
    QAbstractSpinBox::keyPressEvent(pEvent);
}

void TTimeSpinButton::focusOutEvent(QFocusEvent* pEvent)
{
    // Another window taking the focus (the error box of a check, a menu) is no leaving of the control.
    const Qt::FocusReason reason = pEvent->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        CheckTypedText();
    QAbstractSpinBox::focusOutEvent(pEvent);
}

} // namespace krn
