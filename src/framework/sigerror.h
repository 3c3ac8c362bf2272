#pragma once

#include <stdexcept>
#include <string>

namespace krn {

// The one exception type of the project: a failure raised with a message. what() is the
// exact text the user or the caller is meant to see.
class ESigError : public std::runtime_error {
public:
    explicit ESigError(const std::string& message) : std::runtime_error(message) {}
};

// A text that does not convert to the requested type (a number, a date, an enumeration value).
class EConvertError : public ESigError {
public:
    explicit EConvertError(const std::string& message) : ESigError(message) {}
};

} // namespace krn
