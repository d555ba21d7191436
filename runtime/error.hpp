#pragma once
// How errors travel. What the user caused or can mend is an rt::Error carrying a sentence in
// the user's terms; it ends the operation and the user sees that sentence (in an error dialog,
// and on the console). A mistake of the program itself (a routine called against its stated
// conditions) is an rt::Fault, which says so when it reaches the user. An operation that has
// already told the user in a dialog of its own ends with rt::AlreadyReported, so that no second
// message follows.
#include <optional>
#include <stdexcept>
#include <string>

namespace rt {

class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// A programming mistake: the text is for the developer, the user is told it is one.
class Fault : public std::logic_error {
  public:
    explicit Fault(const std::string& message) : std::logic_error(message) {}
};

// Ends an operation whose failure the user has already been shown (or that stops silently by
// design deep inside, such as a cancelled dialog): whoever catches it says nothing more.
//
//     rt::ui::errordlg(st.error_num2s + label + text);
//     throw rt::AlreadyReported();
class AlreadyReported : public std::exception {
  public:
    const char* what() const noexcept override { return "The user has been told already."; }
};

// What the user is told about an error that ended an operation: an rt::Error's own sentence,
// a marked internal error for anything else, nothing for rt::AlreadyReported.
inline std::optional<std::string> user_message(const std::exception& e) {
    if (dynamic_cast<const AlreadyReported*>(&e)) return std::nullopt;
    if (dynamic_cast<const Error*>(&e)) return std::string(e.what());
    return "Internal error (a fault of the program, not of your input): " + std::string(e.what());
}

}  // namespace rt
