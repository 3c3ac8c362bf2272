#include "widgets/timespinbutton.h"

#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "platform/qstringconv.h"
#include "widgets/widgeterrors.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>

#include <limits>

namespace krn {

namespace {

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

void TTimeSpinButton::TextChanged(const QString& pText)
{
    if (fRedrawing) {
        // A value set by the program: it is in the fields already.
        if (fOnChange)
            fOnChange();
        return;
    }
    const std::string text = FromQString(pText);
    if (IsInfinityText(text)) {
        // Where infinity is not allowed, "--" is no value: taking it would hand the owner the
        // infinity number (-1) as a duration.
        if (!fInfinityAllowed)
            return;
        fIsInfinity = true;
        if (fOnChange)
            fOnChange();
        return;
    }
    int value = 0;
    try {
        value = DecodeText(text);
    } catch (const ESigError&) {
        return; // still being typed
    }
    // A duration outside the bounds is refused when the text is validated; until then the control
    // keeps its previous value, so the owner never stores it.
    if (value < fMinVal || value > fMaxVal)
        return;
    fIsInfinity = false;
    fHour = value / 3600;
    fMin = (value % 3600) / 60;
    fSec = value % 60;
    if (fOnChange)
        fOnChange();
}

void TTimeSpinButton::ValidateText()
{
    const std::string text = FromQString(lineEdit()->text());
    if (IsInfinityText(text)) {
        if (fInfinityAllowed)
            SetIsInfinity(true);
        else
            Redraw(); // back to the value the control holds
        return;
    }
    const int value = DecodeText(text);
    if (value < fMinVal || value > fMaxVal)
        throw ESigError(kRangeError);
    fIsInfinity = false;
    fHour = value / 3600;
    fMin = (value % 3600) / 60;
    fSec = value % 60;
    Redraw();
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
        try {
            ValidateText();
        } catch (const ESigError& e) {
            ShowWidgetError(this, e.what());
        }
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
    try {
        ValidateText();
    } catch (const ESigError& e) {
        ShowWidgetError(this, e.what());
    }
    QAbstractSpinBox::focusOutEvent(pEvent);
}

} // namespace krn
