#pragma once

#include "framework/sigdatetime.h"
#include "framework/sigsimpleproperty.h"

namespace krn {

// A date or time leaf, held as dd/mm/yyyy or HH:MM:SS text. A new one holds today's date.
class TSigDateTimeProperty : public TSigSimpleProperty {
public:
    using TSigSimpleProperty::TSigSimpleProperty;

    // The date; a text that is no date raises EConvertError.
    TSigDate ValueAsDate() const;
    void SetValueAsDate(const TSigDate& Value) { SetValue(SigFormatDate(Value)); }
    TSigDate ValueAsDateTime() const { return ValueAsDate(); }
    void SetValueAsDateTime(const TSigDate& Value) { SetValueAsDate(Value); }
    // The time of day; a text that is no time raises EConvertError.
    TSigTime ValueAsTime() const;
    void SetValueAsTime(TSigTime Value) { SetValue(SigFormatTime(Value)); }

    void Clear() override { SetValueAsDate(SigToday()); }
};

} // namespace krn
