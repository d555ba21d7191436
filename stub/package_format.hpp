#pragma once
// The setup package: a header, then for every file a record followed by the file's data.
// All numbers are 32-bit signed little-endian; a counted text is a 256-byte field holding a
// length byte and that many characters.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace stub {

inline constexpr std::size_t kHeaderSize = 772;
inline constexpr std::size_t kRecordSize = 517;
inline constexpr std::size_t kCountedTextSize = 256;
inline constexpr std::size_t kCopyBufferSize = 8192;
// The value of `More` in a record that another record follows.
inline constexpr std::uint8_t kMoreFiles = 2;

struct TSFXHeader {
    std::int32_t VolumeSize = 0;  // bytes per volume file, 0 for a single volume
    std::string SetupName;        // the program to start after extraction
    std::string SetupParams;      // template of its parameters ("%s" is the extraction folder)
};

struct TSFXFileRecord {
    std::uint8_t More = 0;  // not 0: another record follows this file's data
    std::int32_t FileSize = 0;
    std::string FileName;
};

using HeaderBytes = std::array<unsigned char, kHeaderSize>;
using RecordBytes = std::array<unsigned char, kRecordSize>;

void put_int32(unsigned char* at, std::int32_t value);
std::int32_t get_int32(const unsigned char* at);
// Throws rt::Error when the text does not fit a counted text (more than 255 bytes).
void put_counted_text(unsigned char* field, const std::string& text);
std::string get_counted_text(const unsigned char* field);

// The encoders write any names as given (tests build hostile packages with them); the volume
// label and the reserved part of the header are zero.
HeaderBytes encode_header(const TSFXHeader& header);
TSFXHeader decode_header(const HeaderBytes& bytes);
RecordBytes encode_record(const TSFXFileRecord& record);
TSFXFileRecord decode_record(const RecordBytes& bytes);

// A name in a package must name a file directly inside the extraction folder: not empty, not
// "." or "..", no "/" and no NUL (which also rules out absolute paths). Throws rt::Error.
void check_package_name(const std::string& name);

}  // namespace stub
