// Number formats as a user may type them: the first eight bytes are the number, the rest the
// format. A format is either refused with rt::Error or gives a text of bounded length.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "runtime/error.hpp"
#include "runtime/numeric/text_number.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double)) return 0;
    double x;
    std::memcpy(&x, data, sizeof x);
    const std::string_view format(reinterpret_cast<const char*>(data) + sizeof x, size - sizeof x);
    try {
        const std::string text = rt::num2str(x, format);
        // the number takes at most 100 characters of width, 100 of precision and 309 digits
        if (text.size() > format.size() + 520) std::abort();
    } catch (const rt::Error&) {
    }
    return 0;
}
