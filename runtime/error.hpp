#pragma once
// The one error type of the suite: it carries the exact text a user sees (in an error
// dialog, or on the console when nothing catches it).
#include <stdexcept>
#include <string>

namespace rt {

class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace rt
