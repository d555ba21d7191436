#pragma once
// Where the package starts in the stub's own file. The built stub carries the number 0 behind
// a unique marker; the package writer finds the marker in the program file it appends the
// package to and writes the program's size there (little-endian, 4 bytes). 0 means the
// package starts in Disk1.dat beside the program.
#include <cstdint>

// Occurs once in the stub program, with its closing NUL directly before the 4 bytes of
// StubSize.
#define STUB_SIZE_MARKER "Tarvenix-SFX:StubSize:7c4e19a03b"

namespace stub {

inline constexpr unsigned kStubSizeMarkerLength = sizeof(STUB_SIZE_MARKER) - 1;  // without NUL

// The value the package writer put into this program (only the stub program defines it).
std::int32_t built_stub_size();

}  // namespace stub
