// The tire and gearing tables on any file: records or a clear error, and the rows a list
// window would show.
#include <cstdint>

#include "runtime/error.hpp"
#include "tests/fuzz/fuzz_file.hpp"
#include "vado/tire_lists.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzz::write_input("tire_tab.txt", data, size);
    try {
        const vado::ListRows rows = vado::list_rows(vado::read_list_table(file));
        vado::list_table_text(rows.stored);
    } catch (const rt::Error&) {
    }
    return 0;
}
