/*
 * Implements a spin box whose line edit text is the single source of truth. Every change, typed or
 * set, goes through TextChanged, which parses the text with ValueOf and recolours it through
 * ApplyFont. Only for a valid text does it update fLastValid and raise fOnChange. Value falls back
 * to fLastValid while the text is invalid, and stepBy builds on Value, so stepping from an invalid
 * text starts at the last valid number. Setting the range or the special values reruns
 * TextChanged, so the current text is judged again at once.
 */
#include "widgets/sigspinedit.h"

#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "platform/qstringconv.h"
#include "widgets/widgeterrors.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <limits>
#include <optional>

namespace krn {

TSigSpinEdit::TSigSpinEdit(QWidget* pParent) : QAbstractSpinBox(pParent)
{
    // Starts with "0", which matches fLastValid's initial 0 before the handler is connected.
    lineEdit()->setText(QStringLiteral("0"));
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSigSpinEdit::TextChanged);
}

std::optional<int> TSigSpinEdit::ValueOf(const std::string& pText) const
{
    // Names are checked first and skip the range test, so a name is accepted even when its value
    // lies outside MinValue and MaxValue.
    if (!fSpecialValues.Empty() && fSpecialValues.IsValid(pText))
        return fSpecialValues.ValueToInt(pText);
    const std::optional<int> number = TryStrToInt(Trim(pText));
    if (!number)
        return std::nullopt;
    // Both bounds 0 means no range; otherwise the bounds are inclusive, so min 1, max 10 accepts
    // "10" but not "11" or "0".
    if ((fMinValue == 0 && fMaxValue == 0) || (*number >= fMinValue && *number <= fMaxValue))
        return number;
    return std::nullopt;
}

int TSigSpinEdit::Value() const
{
    return ValueOf(FromQString(lineEdit()->text())).value_or(fLastValid);
}

bool TSigSpinEdit::IsValid() const
{
    return ValueOf(FromQString(lineEdit()->text())).has_value();
}

void TSigSpinEdit::SetValue(int pValue)
{
    const QString text =
        ToQString(fSpecialValues.IsValid(pValue) ? fSpecialValues.IntToValue(pValue) : IntToStr(pValue));
    // An unchanged text emits no textChanged, so fLastValid is refreshed here directly.
    if (text == lineEdit()->text()) {
        fLastValid = Value();
        return;
    }
    lineEdit()->setText(text);
}

void TSigSpinEdit::SetMinValue(int pValue)
{
    fMinValue = pValue;
    TextChanged(lineEdit()->text());
}

void TSigSpinEdit::SetMaxValue(int pValue)
{
    fMaxValue = pValue;
    TextChanged(lineEdit()->text());
}

void TSigSpinEdit::SetSpecialValues(const std::vector<std::string>& pEntries)
{
    // Built in a local first: if the constructor raises, fSpecialValues keeps its old table.
    tSpecialValuesList list(pEntries); // checks the entries; raises for a bad one
    fSpecialValues = std::move(list);
    TextChanged(lineEdit()->text());
}

void TSigSpinEdit::SetNormalFont(const QFont& pFont)
{
    fNormalFont = pFont;
    fNormalFontSet = true;
    ApplyFont(IsValid());
}

void TSigSpinEdit::SetErrorFont(const QFont& pFont)
{
    fErrorFont = pFont;
    fErrorFontSet = true;
    ApplyFont(IsValid());
}

void TSigSpinEdit::SetReadOnly(bool pValue)
{
    setReadOnly(pValue);
    setButtonSymbols(pValue ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
}

void TSigSpinEdit::ApplyFont(bool pValid)
{
    const QFont own = font();
    // A font that was never set falls back to the widget's own font.
    lineEdit()->setFont(pValid ? (fNormalFontSet ? fNormalFont : own) : (fErrorFontSet ? fErrorFont : own));
    QPalette palette = lineEdit()->palette();
    palette.setColor(QPalette::Text, pValid ? this->palette().color(QPalette::Text) : QColor(Qt::red));
    lineEdit()->setPalette(palette);
}

void TSigSpinEdit::TextChanged(const QString& pText)
{
    const std::optional<int> value = ValueOf(FromQString(pText));
    ApplyFont(value.has_value());
    if (!value)
        return;
    fLastValid = *value;
    if (fOnChange)
        fOnChange();
}

void TSigSpinEdit::stepBy(int pSteps)
{
    if (isReadOnly())
        return;
    // Computed in long long so that pSteps times fIncrement cannot overflow int; Value 5 and two
    // steps of 10 give 25, which is clamped to 20 for a range of 0 to 20.
    long long next = static_cast<long long>(Value()) + static_cast<long long>(pSteps) * fIncrement;
    // Equal bounds, including the 0/0 no-range case, leave only the int clamp below.
    if (fMinValue != fMaxValue)
        next = std::clamp<long long>(next, fMinValue, fMaxValue);
    next = std::clamp<long long>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // Through SetValue, a stepped value that equals a special value shows its name.
    SetValue(static_cast<int>(next));
}

QAbstractSpinBox::StepEnabled TSigSpinEdit::stepEnabled() const
{
    if (isReadOnly() || !isEnabled())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State TSigSpinEdit::validate(QString&, int&) const
{
    // An invalid text may be typed; it is shown in the error font and changes nothing.
    return QValidator::Acceptable;
}

QSize TSigSpinEdit::sizeHint() const
{
    QSize size = QAbstractSpinBox::sizeHint();
    const QFontMetrics metrics(lineEdit()->font());
    std::string widest = IntToStr(fMaxValue);
    if (IntToStr(fMinValue).size() > widest.size())
        widest = IntToStr(fMinValue);
    for (const std::string& entry : fSpecialValues.Entries())
        if (entry.size() > widest.size())
            widest = entry;
    // The widest candidates are the two bounds and the whole "Name=Value" entries, measured in the
    // edit's font plus a fixed 34 pixels.
    size.setWidth(std::max(size.width(), metrics.horizontalAdvance(ToQString(widest)) + 34));
    return size;
}

void TSigSpinEdit::keyPressEvent(QKeyEvent* pEvent)
{
    // Without names only a number can be typed; with them every character may be part of a name.
    const QString text = pEvent->text();
    // Only a single printable character is filtered, so arrows, control keys and shortcuts still
    // reach the base class.
    if (fSpecialValues.Empty() && text.size() == 1 && text[0].isPrint()) {
        const QChar c = text[0];
        if (!(c.isDigit() || c == u'-' || c == u'+')) {
            // Accepting the event swallows the character instead of passing it on.
            pEvent->accept();
            return;
        }
    }
    QAbstractSpinBox::keyPressEvent(pEvent);
}

} // namespace krn
