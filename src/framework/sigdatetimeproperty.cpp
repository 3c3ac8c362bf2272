/*
 * Turns the stored text into a date or time with the shared parsers, raising EConvertError that
 * quotes the text when it does not parse.
 */
#include "framework/sigdatetimeproperty.h"

#include "framework/sigerror.h"

namespace krn {

TSigDate TSigDateTimeProperty::ValueAsDate() const
{
    if (auto d = SigParseDate(Value()))
        return *d;
    throw EConvertError("'" + Value() + "' is not a valid date");
}

TSigTime TSigDateTimeProperty::ValueAsTime() const
{
    if (auto t = SigParseTime(Value()))
        return *t;
    throw EConvertError("'" + Value() + "' is not a valid time");
}

} // namespace krn
