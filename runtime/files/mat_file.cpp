/*
 * Reads and writes MAT files of version 5 holding named real double matrices and one-row character
 * strings. save_mat writes through matio into an AtomicReplacement's temporary file, then reads
 * that file back with the reader here and compares every variable before committing. The reader,
 * parse_mat, walks the tagged data elements over the bytes in memory itself. It swaps byte order
 * when the header asks for it and inflates compressed elements. Any element it cannot take becomes
 * a Damaged reason, which the loop turns into rt::Error naming the file and, once known, the
 * variable. The load functions read the whole file, then pick variables by name.
 */
#include "runtime/files/mat_file.hpp"

#include <matio.h>

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"

namespace rt::files {

namespace {

// Deleters that let unique_ptr close the matio file and free a variable on every exit path, thrown
// errors included.
struct MatCloser {
    void operator()(mat_t* m) const { Mat_Close(m); }
};
struct VarFreer {
    void operator()(matvar_t* v) const { Mat_VarFree(v); }
};
using MatPtr = std::unique_ptr<mat_t, MatCloser>;
using VarPtr = std::unique_ptr<matvar_t, VarFreer>;

// UTF-8 to UTF-16 code units; a malformed byte becomes U+FFFD.
std::u16string utf8_to_utf16(const std::string& s) {
    std::u16string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        // cont(k) is true only when byte k exists and has the form 10xxxxxx, so a sequence cut off
        // at the string's end falls to U+FFFD with length 1.
        auto cont = [&](std::size_t k) {
            return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        };
        auto bits = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]) & 0x3F; };
        // Example: "é" is C3 A9; C3 lies in [C2, E0) and A9 continues it, so cp = (0x03 << 6) |
        // 0x29 = 0xE9, consuming two bytes.
        if (b0 < 0x80) {
            cp = b0;
        } else if (b0 >= 0xC2 && b0 < 0xE0 && cont(1)) {
            cp = ((b0 & 0x1Fu) << 6) | bits(1);
            len = 2;
        } else if (b0 >= 0xE0 && b0 < 0xF0 && cont(1) && cont(2)) {
            cp = ((b0 & 0x0Fu) << 12) | (bits(1) << 6) | bits(2);
            len = 3;
            // Overlong three-byte forms and encoded surrogates D800 to DFFF are not characters, so
            // they become U+FFFD while still consuming three bytes.
            if (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000)) cp = 0xFFFD;
        } else if (b0 >= 0xF0 && b0 < 0xF5 && cont(1) && cont(2) && cont(3)) {
            cp = ((b0 & 0x07u) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
            len = 4;
            // Values under 10000 are overlong and values above 10FFFF lie outside Unicode.
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        }
        // A malformed lead keeps len at 1, so only that byte is replaced and decoding resumes at
        // the next one.
        i += len;
        // Example: U+1F600 minus 0x10000 is 0xF600; the high unit is D800 + 0x3D = D83D, the low
        // unit DC00 + 0x200 = DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Callers pass scalar values, U+FFFD or Latin-1 bytes below 0x100, so the branches cover every
// input; a Latin-1 byte takes one or two bytes.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string utf16_to_utf8(const char16_t* units, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        char32_t cp = units[i];
        // A high surrogate followed by a low one joins and consumes both units: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        append_utf8(out, cp);
    }
    return out;
}

// What a MAT file is called in the messages of a failed read.
constexpr std::string_view kMatFileWhat = "MAT file";

// Shadows the shared helper, so every reader message here calls the file a "MAT file".
std::string read_error_text(const std::string& path, const std::string& reason) {
    return rt::files::read_error_text(path, kMatFileWhat, reason);
}

// Example: name "bore" with reason "not found" gives: Variable "bore" not found in the MAT file
// "p.mat".
std::string variable_error_text(const std::string& path, const std::string& name,
                                const std::string& reason) {
    return "Variable \"" + name + "\" " + reason + " in the MAT file \"" + path + "\".";
}

// A non-empty vector becomes a 1×n row and an empty one a 0×0 matrix; any other value gives null,
// which save_mat reports as a variable that cannot be written.
VarPtr make_variable(const MatVariable& v) {
    if (const auto* numbers = std::get_if<std::vector<double>>(&v.value)) {
        size_t dims[2] = {numbers->empty() ? 0u : 1u, numbers->size()};
        // matio copies nothing with opt 0, so the data stays ours until the variable is written.
        return VarPtr(Mat_VarCreate(v.name.c_str(), MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims,
                                    const_cast<double*>(numbers->data()), MAT_F_DONT_COPY_DATA));
    }
    return nullptr;
}

// The reader walks the file itself instead of trusting matio: a parameter file may be cut off
// or written by anything, so every size is checked against the bytes that are really there
// before a value is formed, and only what a parameter file holds (real dense doubles, rows of
// characters) is accepted.

// Data element types and array classes of the format.
enum : std::uint32_t {
    // Type codes as they stand in a tag's first word; codes outside this list are refused by
    // storage_size, numbers_of and text_of.
    kInt8 = 1,
    kUint8 = 2,
    kInt16 = 3,
    kUint16 = 4,
    kInt32 = 5,
    kUint32 = 6,
    kSingle = 7,
    kDouble = 9,
    kInt64 = 12,
    kUint64 = 13,
    kMatrix = 14,
    kCompressed = 15,
    kUtf8 = 16,
    kUtf16 = 17,
};
// Class codes occupy the low byte of the flags word; the complex and logical flags are bits above
// it.
constexpr std::uint32_t kCharClass = 4;
constexpr std::uint32_t kDoubleClass = 6;
constexpr std::uint32_t kComplexFlag = 0x800;
constexpr std::uint32_t kLogicalFlag = 0x200;
// The header's text runs up to byte 124, where the version word sits, followed by the two endian
// characters at 126.
constexpr std::size_t kHeaderSize = 128;
// zlib never expands data by more than this factor.
constexpr std::uint64_t kMaxInflateRatio = 1032;

// Why a variable cannot be read; the loader adds the file and the variable's name.
struct Damaged {
    // A phrase that completes "Variable "name" ..." in the final message, such as "is cut off".
    std::string reason;
};

// Rounds up to a multiple of 8, the alignment between elements: 5 gives 8, 8 and 0 stay as they
// are.
std::size_t padded8(std::size_t n) {
    return (n + 7) / 8 * 8;
}

// Bytes of the file in its own byte order.
class Bytes {
  public:
    // A view only: it neither owns nor copies, so the buffer must outlive it; swap is true when
    // the file's byte order differs from this machine's.
    Bytes(const unsigned char* data, std::size_t size, bool swap)
        : data_(data), size_(size), swap_(swap) {}
    std::size_t size() const { return size_; }
    const unsigned char* data() const { return data_; }
    // sub checks no bounds; callers pass ranges already measured against size().
    Bytes sub(std::size_t offset, std::size_t n) const { return {data_ + offset, n, swap_}; }
    bool swapped() const { return swap_; }

    // The value of type T at offset (which the caller has checked).
    template <class T>
    T at(std::size_t offset) const {
        // Copying through a byte array avoids unaligned reads, and reversing those bytes converts
        // a value from the other byte order.
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, data_ + offset, sizeof(T));
        if (swap_) std::reverse(raw, raw + sizeof(T));
        T v;
        std::memcpy(&v, raw, sizeof(T));
        return v;
    }

  private:
    const unsigned char* data_;
    std::size_t size_;
    bool swap_;
};

// One data element inside a variable: its type and its data.
struct Element {
    std::uint32_t type;
    Bytes data;
};

// The element at `offset` of `in`, moving offset past it (and its padding).
Element next_element(const Bytes& in, std::size_t& offset, const char* what) {
    // Subtraction instead of a sum avoids overflow; it relies on offset never exceeding size,
    // which each return of this function keeps.
    if (in.size() - offset < 8) throw Damaged{"is cut off before its " + std::string(what)};
    const std::uint32_t first = in.at<std::uint32_t>(offset);
    // A nonzero upper half marks the small form: upper 16 bits the byte count, lower 16 the type,
    // so 0x00040005 is a 4-byte Int32; such an element always takes 8 bytes.
    if (first >> 16 != 0) {
        // the short form: type and size in one word, up to four bytes of data in the next
        const std::uint32_t n = first >> 16;
        // The small form has room for four bytes only.
        if (n > 4) throw Damaged{"is damaged (its " + std::string(what) + " is malformed)"};
        Element e{first & 0xFFFF, in.sub(offset + 4, n)};
        offset += 8;
        return e;
    }
    const std::uint32_t n = in.at<std::uint32_t>(offset + 4);
    // The declared size is measured against the bytes left after the 8-byte tag, again by
    // subtraction.
    if (n > in.size() - offset - 8)
        throw Damaged{"is damaged (its " + std::string(what) + " reaches past its end)"};
    Element e{first, in.sub(offset + 8, n)};
    // Padding may be missing after the last element, so the offset is clamped to the size; a
    // 5-byte element at offset 0 moves it to 16.
    offset = std::min(in.size(), offset + 8 + padded8(n));
    return e;
}

// Bytes per value; 0 marks a type the reader refuses, kMatrix and kCompressed among them.
std::size_t storage_size(std::uint32_t type) {
    switch (type) {
        case kInt8:
        case kUint8:
        case kUtf8:
            return 1;
        case kInt16:
        case kUint16:
        case kUtf16:
            return 2;
        case kInt32:
        case kUint32:
        case kSingle:
            return 4;
        case kDouble:
        case kInt64:
        case kUint64:
            return 8;
        default:
            return 0;
    }
}

template <class T>
std::vector<double> numbers_from(const Bytes& b, std::size_t n) {
    std::vector<double> out(n);
    // n has been checked against the element's size; every value becomes a double, and 64-bit
    // integers beyond 2^53 may round.
    for (std::size_t k = 0; k < n; ++k) out[k] = static_cast<double>(b.at<T>(k * sizeof(T)));
    return out;
}

std::vector<double> numbers_of(const Element& e, std::size_t n) {
    switch (e.type) {
        case kDouble:
            return numbers_from<double>(e.data, n);
        case kSingle:
            return numbers_from<float>(e.data, n);
        case kInt8:
            return numbers_from<std::int8_t>(e.data, n);
        case kUint8:
            return numbers_from<std::uint8_t>(e.data, n);
        case kInt16:
            return numbers_from<std::int16_t>(e.data, n);
        case kUint16:
            return numbers_from<std::uint16_t>(e.data, n);
        case kInt32:
            return numbers_from<std::int32_t>(e.data, n);
        case kUint32:
            return numbers_from<std::uint32_t>(e.data, n);
        case kInt64:
            return numbers_from<std::int64_t>(e.data, n);
        case kUint64:
            return numbers_from<std::uint64_t>(e.data, n);
        default:
            throw Damaged{"has an unsupported type"};
    }
}

// 16-bit elements are decoded as UTF-16 with pairs joined; a UTF-8 element is taken as its bytes,
// whatever n is.
std::string text_of(const Element& e, std::size_t n) {
    switch (e.type) {
        case kUint16:
        case kUtf16:
        case kInt16: {
            std::u16string units(n, u'\0');
            for (std::size_t k = 0; k < n; ++k) units[k] = e.data.at<char16_t>(2 * k);
            return utf16_to_utf8(units.data(), n);
        }
        case kUtf8:
            return std::string(reinterpret_cast<const char*>(e.data.data()), e.data.size());
        case kUint8:
        case kInt8: {
            // Single bytes are Latin-1 characters.
            std::string out;
            for (std::size_t k = 0; k < n; ++k) append_utf8(out, e.data.data()[k]);
            return out;
        }
        default:
            throw Damaged{"has an unsupported type"};
    }
}

// The name of a variable whose header is complete; empty when it is not.
std::string name_in(const Bytes& matrix) {
    try {
        std::size_t offset = 0;
        next_element(matrix, offset, "flags");
        next_element(matrix, offset, "size");
        const Element name = next_element(matrix, offset, "name");
        return std::string(reinterpret_cast<const char*>(name.data.data()), name.data.size());
    } catch (const Damaged&) {
        return {};
    }
}

// A variable's value from the contents of its matrix element. `name` is set as soon as it is
// read, so that an error can name the variable.
MatValue matrix_value(const Bytes& matrix, std::string& name) {
    std::size_t offset = 0;
    const Element flags = next_element(matrix, offset, "flags");
    const Element dims = next_element(matrix, offset, "size");
    const Element name_element = next_element(matrix, offset, "name");
    if (name_element.type != kInt8 && name_element.type != kUtf8)
        throw Damaged{"is damaged (its name is malformed)"};
    // The name is stored before the remaining header checks, so their errors can name the
    // variable.
    name.assign(reinterpret_cast<const char*>(name_element.data.data()), name_element.data.size());
    // The flags element must be exactly two 32-bit words, and the size element a whole number of
    // int32 values.
    if (flags.type != kUint32 || flags.data.size() != 8 || dims.type != kInt32 ||
        dims.data.size() % 4 != 0)
        throw Damaged{"is damaged (its header is malformed)"};
    const std::uint32_t word = flags.data.at<std::uint32_t>(0);
    const std::uint32_t array_class = word & 0xFF;
    // a parameter file holds real, dense, two-dimensional doubles and rows of characters
    if ((array_class != kDoubleClass && array_class != kCharClass) ||
        (word & (kComplexFlag | kLogicalFlag)) != 0 || dims.data.size() != 8)
        throw Damaged{"has an unsupported type"};
    const std::int32_t rows = dims.data.at<std::int32_t>(0);
    const std::int32_t columns = dims.data.at<std::int32_t>(4);
    if (rows < 0 || columns < 0) throw Damaged{"is damaged (its size is negative)"};
    // The product is formed in 64 bits, so two large int32 sizes cannot overflow it.
    const std::uint64_t count = std::uint64_t(rows) * std::uint64_t(columns);
    // A character array becomes one string, so it must be a single row or empty.
    if (array_class == kCharClass && rows > 1) throw Damaged{"has an unsupported type"};

    const Element real = next_element(matrix, offset, "values");
    const std::size_t each = storage_size(real.type);
    if (each == 0 || (real.type == kUtf8 && array_class != kCharClass))
        throw Damaged{"has an unsupported type"};
    // For UTF-8 the count is characters, not bytes, so only a range is checked: count 3 accepts 3
    // to 15 bytes.
    if (array_class == kCharClass && real.type == kUtf8) {
        // UTF-8 takes one to four bytes a character
        if (real.data.size() < count || real.data.size() / 4 > count)
            throw Damaged{"is damaged (its size does not match its data)"};
    } else if (count > real.data.size() / each || count * each != real.data.size()) {
        throw Damaged{"is damaged (its size does not match its data)"};
    }
    if (array_class == kCharClass) return text_of(real, count);
    return numbers_of(real, count);
}

// The inflated contents of a compressed element: one matrix element, whose declared size must
// fit what the compressed bytes can hold.
std::vector<unsigned char> inflate_element(const Bytes& compressed, bool swap) {
    z_stream z{};
    // Any failure to set up the stream is reported as std::bad_alloc.
    if (inflateInit(&z) != Z_OK) throw std::bad_alloc();
    // The guard releases zlib's state on every exit, a thrown Damaged included.
    struct End {
        z_stream& z;
        ~End() { inflateEnd(&z); }
    } end{z};
    z.next_in = const_cast<unsigned char*>(compressed.data());
    // The contents' length comes from a 32-bit tag size, so it fits uInt.
    z.avail_in = static_cast<uInt>(compressed.size());
    // Inflates into [out, out + n); true when the stream ended there.
    auto inflate_into = [&z](unsigned char* out, std::size_t n, int flush) {
        z.next_out = out;
        z.avail_out = static_cast<uInt>(n);
        const int rc = inflate(&z, flush);
        if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR)
            throw Damaged{"is damaged (its compressed data is malformed)"};
        if (rc == Z_STREAM_END) return true;
        // Without the stream's end the output must be full; a partly filled buffer means the input
        // ran out first.
        if (z.avail_out != 0) throw Damaged{"is cut off"};
        return false;
    };
    unsigned char tag[8];
    // The first 8 inflated bytes are the inner element's tag; the stream may end right there only
    // when that matrix is empty.
    const bool ended = inflate_into(tag, sizeof tag, Z_NO_FLUSH);
    if (z.avail_out != 0) throw Damaged{"is cut off"};
    const Bytes tag_bytes(tag, sizeof tag, swap);
    // Only a matrix may be compressed, and its tag's size sets the buffer allocated below.
    if (tag_bytes.at<std::uint32_t>(0) != kMatrix) throw Damaged{"has an unsupported type"};
    const std::uint64_t n = tag_bytes.at<std::uint32_t>(4);
    // A declared size beyond the bound is refused before anything is allocated: 100 compressed
    // bytes allow at most 103200.
    if (n > kMaxInflateRatio * compressed.size())
        throw Damaged{"is damaged (its size does not match its data)"};
    std::vector<unsigned char> out(static_cast<std::size_t>(n));
    // Ended with the tag, the size must be 0; otherwise Z_FINISH must end the stream exactly as
    // the buffer fills, so surplus data also fails, and a shortfall is caught by the avail_out
    // test.
    if (ended ? n != 0 : !inflate_into(out.data(), out.size(), Z_FINISH))
        throw Damaged{"is damaged (its size does not match its data)"};
    if (z.avail_out != 0) throw Damaged{"is damaged (its size does not match its data)"};
    return out;
}

}  // namespace

std::vector<MatVariable> parse_mat(std::string_view file, const std::string& path) {
    const auto* data = reinterpret_cast<const unsigned char*>(file.data());
    // The two endian characters at bytes 126 and 127 read "IM" or "MI".
    if (file.size() < kHeaderSize ||
        (std::memcmp(data + 126, "IM", 2) != 0 && std::memcmp(data + 126, "MI", 2) != 0))
        throw rt::Error(read_error_text(path, "it is not a MAT file"));
    // Byte 126 is 'I' in a file from a little-endian writer; swapping is needed whenever that
    // differs from this machine.
    const bool swap = (data[126] == 'I') != (std::endian::native == std::endian::little);
    const Bytes all(data, file.size(), swap);
    // The version word is read only once the byte order is known; 0x0100 is the one value
    // accepted.
    if (all.at<std::uint16_t>(124) != 0x0100)
        throw rt::Error(read_error_text(path, "it is not a MAT file of version 5 or 7"));

    std::vector<MatVariable> variables;
    std::size_t offset = kHeaderSize;
    // Each pass reads one top-level element; fewer than 8 bytes left over raise "cut off".
    while (offset < all.size()) {
        // name starts empty each pass, so a failure before the name is read gives a message about
        // the file, not a variable.
        std::string name;
        try {
            if (all.size() - offset < 8) throw Damaged{"is cut off"};
            const std::uint32_t type = all.at<std::uint32_t>(offset);
            const std::size_t n = all.at<std::uint32_t>(offset + 4);
            // Cannot underflow, since at least 8 bytes remain.
            const std::size_t available = all.size() - offset - 8;
            // Clipped to the bytes present, so name_in can still read a cut-off matrix's header.
            const Bytes contents = all.sub(offset + 8, std::min(n, available));
            if (type == kMatrix) {
                if (n > available) {
                    name = name_in(contents);
                    throw Damaged{"is cut off"};
                }
                // matrix_value sets name as it runs, so the name is copied in after the value is
                // pushed.
                variables.push_back({{}, matrix_value(contents, name)});
                variables.back().name = name;
            } else if (type == kCompressed) {
                // A compressed element must be whole before inflating; its inner matrix is read in
                // the file's byte order.
                if (n > available) throw Damaged{"is cut off"};
                const std::vector<unsigned char> inner = inflate_element(contents, swap);
                variables.push_back(
                    {{}, matrix_value(Bytes(inner.data(), inner.size(), swap), name)});
                variables.back().name = name;
            } else if (n > available) {
                throw Damaged{"is cut off"};
            }
            // compressed elements follow each other unpadded; the others end on 8 bytes
            offset += 8 + (type == kCompressed ? n : padded8(n));
        } catch (const Damaged& d) {
            // Example: a file ending 3 bytes into a new tag gives: Cannot read the MAT file
            // "p.mat": the file is cut off; once a name is known, the reason is kept and the
            // variable is named.
            if (name.empty())
                throw rt::Error(read_error_text(path, d.reason == "is cut off"
                                                          ? "the file is cut off"
                                                          : "the file is damaged"));
            throw rt::Error(variable_error_text(path, name, d.reason));
        }
    }
    return variables;
}

namespace {

// Written text is compared after a UTF-16 round trip, since save_mat stores it as UTF-16 and
// malformed bytes come back as U+FFFD.
bool same_value(const MatValue& written, const MatValue& read) {
    if (const auto* s = std::get_if<std::string>(&written)) {
        // the text as the file stores it (a malformed byte is kept as U+FFFD)
        const std::u16string units = utf8_to_utf16(*s);
        const auto* t = std::get_if<std::string>(&read);
        return t && *t == utf16_to_utf8(units.data(), units.size());
    }
    const auto& a = std::get<std::vector<double>>(written);
    // An empty written vector matches an empty one read back without memcmp, whose data pointers
    // may be null.
    const auto* b = std::get_if<std::vector<double>>(&read);
    // bit for bit, so that NaN compares equal to itself
    return b && a.size() == b->size() &&
           (a.empty() || std::memcmp(a.data(), b->data(), a.size() * sizeof(double)) == 0);
}

// matio does not report failed writes (a full disk leaves a cut-off or empty file behind its
// back), so the new file is read back and compared before it may replace the old one.
void prove_written(const std::string& temp, const std::string& path,
                   const std::vector<MatVariable>& variables) {
    bool same = false;
    try {
        // The temporary's path only shapes the messages, which the catch discards.
        const std::vector<MatVariable> back = parse_mat(read_whole_file(temp, kMatFileWhat), temp);
        same = back.size() == variables.size() &&
               std::equal(back.begin(), back.end(), variables.begin(),
                          [](const MatVariable& b, const MatVariable& v) {
                              return b.name == v.name && same_value(v.value, b.value);
                          });
    } catch (const rt::Error&) {
        // Any failure to read the temporary counts as a mismatch and becomes one write error
        // naming the target, not the temporary.
        same = false;
    }
    if (!same)
        throw rt::Error(write_error_text(
            path, "the written file does not read back as written (is the disk full?)"));
}

}  // namespace

void save_mat(const std::string& path, const std::vector<MatVariable>& variables) {
    AtomicReplacement replacement(path);
    {
        // Variables are written uncompressed, as MAT5 elements the reader takes.
        MatPtr mat(Mat_CreateVer(replacement.temp_path().c_str(), nullptr, MAT_FT_MAT5));
        if (!mat) throw rt::Error(write_error_text(path, "the MAT file cannot be created"));
        for (const MatVariable& v : variables) {
            VarPtr var;
            std::u16string text;
            // The UTF-16 units stay in text for this iteration; the variable points at them and
            // Mat_VarWrite writes them below.
            if (const auto* s = std::get_if<std::string>(&v.value)) {
                text = utf8_to_utf16(*s);
                // A non-empty string becomes a 1×n row of UTF-16 units and an empty one a 0×0 char
                // array; characters above U+FFFF take two units.
                size_t dims[2] = {text.empty() ? 0u : 1u, text.size()};
                var.reset(Mat_VarCreate(v.name.c_str(), MAT_C_CHAR, MAT_T_UINT16, 2, dims,
                                        text.data(), MAT_F_DONT_COPY_DATA));
            } else {
                var = make_variable(v);
            }
            // A null var covers a failed create and a value that is neither text nor numbers.
            if (!var || Mat_VarWrite(mat.get(), var.get(), MAT_COMPRESSION_NONE) != 0)
                throw rt::Error(
                    write_error_text(path, "the variable \"" + v.name + "\" cannot be written"));
        }
        // release() hands the handle to Mat_Close so the deleter does not close it again; the
        // result of the close is checked here.
        if (Mat_Close(mat.release()) != 0)
            throw rt::Error(write_error_text(path, "the MAT file cannot be completed"));
    }
    // The inner block has closed the file before it is read back, and commit follows only a
    // matching read.
    prove_written(replacement.temp_path(), path, variables);
    replacement.commit();
}

std::vector<MatVariable> load_mat_file(const std::string& path) {
    // A missing path or a folder gets its own message before any read.
    if (!is_file(path)) throw rt::Error(read_error_text(path, "the file does not exist"));
    return parse_mat(read_whole_file(path, kMatFileWhat), path);
}

const MatValue& find_mat_variable(const std::vector<MatVariable>& variables,
                                  const std::string& path, const std::string& name) {
    // The first variable of that name is taken when several share it.
    auto it = std::find_if(variables.begin(), variables.end(),
                           [&](const MatVariable& v) { return v.name == name; });
    if (it == variables.end()) throw rt::Error(variable_error_text(path, name, "not found"));
    return it->value;
}

std::vector<MatValue> load_mat(const std::string& path, const std::vector<std::string>& names) {
    const std::vector<MatVariable> variables = load_mat_file(path);
    std::vector<MatValue> values;
    values.reserve(names.size());
    for (const std::string& name : names)
        values.push_back(find_mat_variable(variables, path, name));
    return values;
}

MatValue load_mat_variable(const std::string& path, const std::string& name) {
    // Moves the value out of the temporary vector instead of copying it.
    return std::move(load_mat(path, {name}).front());
}

double mat_scalar(const MatValue& value, const std::string& name) {
    const auto* numbers = std::get_if<std::vector<double>>(&value);
    // Text or an empty matrix is not a number; a larger matrix gives its first value.
    if (!numbers || numbers->empty()) throw rt::Error("Variable \"" + name + "\" is not a number.");
    return numbers->front();
}

}  // namespace rt::files
