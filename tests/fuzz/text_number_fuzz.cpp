// The literal text-to-number parser: any text gives numbers or an empty result, and the
// numbers it reads print and read back.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/numeric/text_number.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (double x : rt::str2num(text)) {
        const std::vector<double> back = rt::str2num(rt::num2str(x));
        if (back.size() != 1) std::abort();
        if (std::isnan(x) != std::isnan(back[0])) std::abort();
    }
    rt::num2str(rt::str2num(text));
    return 0;
}
