#pragma once

#include <functional>
#include <string>

class QWidget;

namespace krn {

// How an error raised by a control while the user works with it reaches the user: by default the
// application's standard error box with the message unchanged. Tests install a handler that records
// the messages instead.
using TWidgetErrorHandler = std::function<void(QWidget* pSource, const std::string& pMessage)>;

void ShowWidgetError(QWidget* pSource, const std::string& pMessage);

// The message of a value typed outside an editor's bounds.
inline constexpr const char* kRangeError = "Range Error ";
// Replaces the handler; an empty handler restores the error box. Returns the previous one.
TWidgetErrorHandler SetWidgetErrorHandler(TWidgetErrorHandler pHandler);

} // namespace krn
