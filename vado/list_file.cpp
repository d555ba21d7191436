/*
 * Reads and writes the semicolon-separated list files. read_list_table splits the whole file at
 * every ';' into four-field records and normalises the fourth field with list_number.
 * list_table_text turns stored rows back into file text.
 */
#include "vado/list_file.hpp"

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"
#include "runtime/numeric/text_number.hpp"

namespace vado {

std::string list_number(std::string_view text) {
    const auto numbers = rt::str2num(text);
    // Exactly one number gives its three-decimal form, for example "6.32" becomes "6.320"; no
    // number or several numbers give an empty string.
    return numbers.size() == 1 ? rt::num2str(numbers.front(), "%0.3f") : std::string();
}

std::vector<ListRecord> read_list_table(const std::string& path) {
    const std::string data = rt::files::read_whole_file(path, "list");
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < data.size(); ++i)
        if (data[i] == ';') ends.push_back(i);
    // For example, ten ';' make two records and two stray fields, so the file is rejected.
    if (ends.size() % 4 != 0)
        throw rt::Error("The list \"" + path + "\" ends with an incomplete record: " +
                        std::to_string(ends.size()) + " fields are no whole number of records.");
    std::vector<ListRecord> records;
    for (std::size_t k = 0; k < ends.size(); k += 4) {
        ListRecord r;
        // One byte, the line feed, is skipped between records.
        std::size_t begin = k == 0 ? 0 : ends[k - 1] + 2;
        for (std::size_t j = 0; j < 4; ++j) {
            const std::size_t end = ends[k + j];
            // Adjacent separators give an empty field.
            r[j] = begin < end ? data.substr(begin, end - begin) : std::string();
            begin = end + 1;
        }
        r[3] = list_number(r[3]);
        records.push_back(std::move(r));
    }
    return records;
}

std::string list_table_text(const std::vector<std::string>& stored) {
    std::string text;
    for (const auto& row : stored) {
        const auto last = row.rfind(';');
        // Anything after the last ';', such as padding blanks, is dropped, and a row without any
        // ';' becomes an empty line.
        text += (last == std::string::npos ? std::string() : row.substr(0, last + 1)) + "\n";
    }
    return text;
}

}  // namespace vado
