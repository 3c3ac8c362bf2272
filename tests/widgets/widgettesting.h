#pragma once

#include "widgets/widgeterrors.h"

#include <string>
#include <vector>

namespace krn::testing {

// Records the errors the controls show instead of opening error boxes, for the life of the object.
class TRecordedWidgetErrors {
public:
    TRecordedWidgetErrors()
    {
        fPrevious = SetWidgetErrorHandler([this](QWidget*, const std::string& m) { Messages.push_back(m); });
    }
    ~TRecordedWidgetErrors() { SetWidgetErrorHandler(std::move(fPrevious)); }
    TRecordedWidgetErrors(const TRecordedWidgetErrors&) = delete;
    TRecordedWidgetErrors& operator=(const TRecordedWidgetErrors&) = delete;

    std::vector<std::string> Messages;

private:
    TWidgetErrorHandler fPrevious;
};

} // namespace krn::testing
