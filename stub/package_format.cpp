/*
 * Converts the package header and file records between their structs and fixed-size byte blocks,
 * and checks the names a package may hold. Every field sits at a fixed offset inside a zero-filled
 * block. The encoders and decoders share the int32 and counted-text helpers, so each field is read
 * back exactly as it was written.
 */
#include "stub/package_format.hpp"

#include <algorithm>

#include "runtime/error.hpp"

namespace stub {

namespace {
// Header layout: bytes 0 to 255 stay zero, then the int32 at 256, the setup name at 260 (256 + 4)
// and the parameters at 516 (260 + 256), ending at 772, which is kHeaderSize.
constexpr std::size_t kVolumeSizeAt = 256;
constexpr std::size_t kSetupNameAt = 260;
constexpr std::size_t kSetupParamsAt = 516;
// Record layout: More at 0, bytes 1 to 256 stay zero, then the size at 257 and the name at 261,
// ending at 517, which is kRecordSize.
constexpr std::size_t kMoreAt = 0;
constexpr std::size_t kFileSizeAt = 257;
constexpr std::size_t kFileNameAt = 261;
}  // namespace

// Least significant byte first: 258 is stored as 2, 1, 0, 0.
void put_int32(unsigned char* at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::int32_t get_int32(const unsigned char* at) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    // The bits are joined as unsigned and then converted, so negative values come back unchanged:
    // -1 is stored as four 255 bytes and read back as -1.
    return static_cast<std::int32_t>(bits);
}

void put_counted_text(unsigned char* field, const std::string& text) {
    // The length must fit in the one length byte, so 255 bytes is the longest text. Bytes after
    // the text are not cleared, so they rely on the zero-filled blocks of the encoders.
    if (text.size() >= kCountedTextSize)
        throw rt::Error("The name \"" + text + "\" is longer than 255 bytes.");
    field[0] = static_cast<unsigned char>(text.size());
    std::copy(text.begin(), text.end(), field + 1);
}

std::string get_counted_text(const unsigned char* field) {
    // The length byte is at most 255, so the text always lies inside its 256-byte field.
    return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
}

HeaderBytes encode_header(const TSFXHeader& header) {
    HeaderBytes bytes{};
    put_int32(bytes.data() + kVolumeSizeAt, header.VolumeSize);
    put_counted_text(bytes.data() + kSetupNameAt, header.SetupName);
    put_counted_text(bytes.data() + kSetupParamsAt, header.SetupParams);
    return bytes;
}

TSFXHeader decode_header(const HeaderBytes& bytes) {
    TSFXHeader header;
    header.VolumeSize = get_int32(bytes.data() + kVolumeSizeAt);
    header.SetupName = get_counted_text(bytes.data() + kSetupNameAt);
    header.SetupParams = get_counted_text(bytes.data() + kSetupParamsAt);
    return header;
}

RecordBytes encode_record(const TSFXFileRecord& record) {
    RecordBytes bytes{};
    bytes[kMoreAt] = record.More;
    put_int32(bytes.data() + kFileSizeAt, record.FileSize);
    put_counted_text(bytes.data() + kFileNameAt, record.FileName);
    return bytes;
}

TSFXFileRecord decode_record(const RecordBytes& bytes) {
    TSFXFileRecord record;
    record.More = bytes[kMoreAt];
    record.FileSize = get_int32(bytes.data() + kFileSizeAt);
    record.FileName = get_counted_text(bytes.data() + kFileNameAt);
    return record;
}

void check_package_name(const std::string& name) {
    // A NUL would cut the name short once it is passed to the file system as a C string.
    const bool bad = name.empty() || name == "." || name == ".." ||
                     name.find('/') != std::string::npos || name.find('\0') != std::string::npos;
    if (bad) {
        std::string shown = name;
        // NULs are shown as '?' so that the error text keeps the whole name.
        std::replace(shown.begin(), shown.end(), '\0', '?');
        throw rt::Error("The setup package names the file \"" + shown +
                        "\", which does not lie in the extraction folder.");
    }
}

}  // namespace stub
