/*
 * Turns the setup-parameter template into a list of program arguments. split_words first splits it
 * into words with shell-like quoting and escapes. fill_in then replaces %s in each word with the
 * extraction folder and %% with %. Substituting after splitting keeps a folder path that contains
 * spaces as a single argument.
 */
#include "stub/setup_command.hpp"

#include "runtime/error.hpp"

namespace stub {

namespace {

std::vector<std::string> split_words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Runs of spaces, tabs and newlines separate words, and none of them ever becomes a word.
        if (c == ' ' || c == '\t' || c == '\n') {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
            continue;
        }
        // Any quote starts a word, so '' yields an empty argument.
        in_word = true;
        // Inside single quotes every character is literal, including backslashes.
        if (c == '\'') {
            const auto end = text.find('\'', i + 1);
            if (end == std::string::npos)
                throw rt::Error("The setup parameters have an unmatched quote.");
            word.append(text, i + 1, end - i - 1);
            i = end;
        } else if (c == '"') {
            for (++i;; ++i) {
                if (i >= text.size())
                    throw rt::Error("The setup parameters have an unmatched quote.");
                if (text[i] == '"') break;
                // Inside double quotes a backslash escapes only " and \; before any other
                // character it is kept as written.
                if (text[i] == '\\' && i + 1 < text.size() &&
                    (text[i + 1] == '"' || text[i + 1] == '\\'))
                    ++i;
                word += text[i];
            }
        } else if (c == '\\' && i + 1 < text.size()) {
            word += text[++i];
        } else {
            word += c;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

// With folder "/tmp/x", "-d%s" becomes "-d/tmp/x" and "50%%" becomes "50%"; any other % is copied
// as it is.
std::string fill_in(const std::string& word, const std::string& folder) {
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '%' && i + 1 < word.size() && word[i + 1] == 's') {
            out += folder;
            ++i;
        } else if (word[i] == '%' && i + 1 < word.size() && word[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += word[i];
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> setup_arguments(const std::string& params, const std::string& folder) {
    auto words = split_words(params);
    for (auto& word : words) word = fill_in(word, folder);
    return words;
}

}  // namespace stub
