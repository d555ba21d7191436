#pragma once
// The setup program's arguments, made from the package's parameter template without a shell.
#include <string>
#include <vector>

namespace stub {

// Splits the template into words the way a shell does (blanks and tabs separate words, '...'
// quotes literally, "..." quotes with \" and \\ as escapes, a \ outside quotes escapes the
// next character), then, in every word, puts `folder` for each "%s" and "%" for each "%%";
// any other "%" stays as written. The folder is filled in after splitting, so blanks or
// quotes in it never change how many arguments there are. Throws rt::Error on an unmatched
// quote.
std::vector<std::string> setup_arguments(const std::string& params, const std::string& folder);

}  // namespace stub
