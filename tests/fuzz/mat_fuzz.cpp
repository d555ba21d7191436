// The parameter-file reader on any bytes: variables or a clear error, never a crash, and never
// more memory than the file's bytes can describe.
#include <cstdint>
#include <string_view>

#include "runtime/error.hpp"
#include "runtime/files/mat_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        rt::files::parse_mat(std::string_view(reinterpret_cast<const char*>(data), size),
                             "fuzz.cfg");
    } catch (const rt::Error&) {
    }
    return 0;
}
