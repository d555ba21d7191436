// The WAV reader on any file.
#include <cstdint>

#include "runtime/error.hpp"
#include "runtime/signal/wav.hpp"
#include "tests/fuzz/fuzz_file.hpp"

// Only rt::Error is caught; any other exception, crash or abort escapes and counts as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzz::write_input("input.wav", data, size);
    try {
        rt::signal::read_wav(file);
    } catch (const rt::Error&) {
    }
    return 0;
}
