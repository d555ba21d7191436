// Linked into the stub program only: the package writer needs the marker exactly once in the
// program file it patches.
#include "stub/stub_size.hpp"

namespace stub {

namespace {
struct PatchedSize {
    char marker[kStubSizeMarkerLength + 1];  // with its closing NUL
    unsigned char size[4];
};
// volatile: the value must be read from the program file as patched, never folded in by the
// compiler.
[[gnu::used]] const volatile PatchedSize patched_size = {STUB_SIZE_MARKER, {0, 0, 0, 0}};
}  // namespace

std::int32_t built_stub_size() {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(patched_size.size[i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

}  // namespace stub
