#include "runtime/files/mat_file.hpp"

#include <matio.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"

namespace rt::files {

namespace {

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
        auto cont = [&](std::size_t k) {
            return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        };
        auto bits = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]) & 0x3F; };
        if (b0 < 0x80) {
            cp = b0;
        } else if (b0 >= 0xC2 && b0 < 0xE0 && cont(1)) {
            cp = ((b0 & 0x1Fu) << 6) | bits(1);
            len = 2;
        } else if (b0 >= 0xE0 && b0 < 0xF0 && cont(1) && cont(2)) {
            cp = ((b0 & 0x0Fu) << 12) | (bits(1) << 6) | bits(2);
            len = 3;
            if (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000)) cp = 0xFFFD;
        } else if (b0 >= 0xF0 && b0 < 0xF5 && cont(1) && cont(2) && cont(3)) {
            cp = ((b0 & 0x07u) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
            len = 4;
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        }
        i += len;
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

std::string read_error_text(const std::string& path, const std::string& reason) {
    return "Cannot read the MAT file \"" + path + "\": " + reason;
}

std::string variable_error_text(const std::string& path, const std::string& name,
                                const std::string& reason) {
    return "Variable \"" + name + "\" " + reason + " in the MAT file \"" + path + "\".";
}

VarPtr make_variable(const MatVariable& v) {
    if (const auto* numbers = std::get_if<std::vector<double>>(&v.value)) {
        size_t dims[2] = {numbers->empty() ? 0u : 1u, numbers->size()};
        // matio copies nothing with opt 0, so the data stays ours until the variable is written.
        return VarPtr(Mat_VarCreate(v.name.c_str(), MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims,
                                    const_cast<double*>(numbers->data()), MAT_F_DONT_COPY_DATA));
    }
    return nullptr;
}

std::size_t element_count(const matvar_t* var) {
    std::size_t n = 1;
    for (int k = 0; k < var->rank; ++k) n *= var->dims[k];
    return n;
}

template <class T>
std::vector<double> convert(const void* data, std::size_t n) {
    std::vector<double> out(n);
    const T* p = static_cast<const T*>(data);
    for (std::size_t k = 0; k < n; ++k) out[k] = static_cast<double>(p[k]);
    return out;
}

MatValue to_value(const matvar_t* var, const std::string& path, const std::string& name) {
    const std::size_t n = element_count(var);
    if (var->isComplex || (n > 0 && var->data == nullptr))
        throw rt::Error(variable_error_text(path, name, "has an unsupported type"));
    if (var->class_type == MAT_C_CHAR) {
        switch (var->data_type) {
            case MAT_T_UINT16:
            case MAT_T_UTF16:
            case MAT_T_INT16:
                return utf16_to_utf8(static_cast<const char16_t*>(var->data), n);
            case MAT_T_UTF8:
                return std::string(static_cast<const char*>(var->data), n);
            case MAT_T_UINT8:
            case MAT_T_INT8: {
                // Single bytes are Latin-1 characters.
                std::string out;
                const auto* p = static_cast<const unsigned char*>(var->data);
                for (std::size_t k = 0; k < n; ++k) append_utf8(out, p[k]);
                return out;
            }
            default:
                throw rt::Error(variable_error_text(path, name, "has an unsupported type"));
        }
    }
    if (n == 0) return std::vector<double>{};
    switch (var->data_type) {
        case MAT_T_DOUBLE:
            return convert<double>(var->data, n);
        case MAT_T_SINGLE:
            return convert<float>(var->data, n);
        case MAT_T_INT8:
            return convert<std::int8_t>(var->data, n);
        case MAT_T_UINT8:
            return convert<std::uint8_t>(var->data, n);
        case MAT_T_INT16:
            return convert<std::int16_t>(var->data, n);
        case MAT_T_UINT16:
            return convert<std::uint16_t>(var->data, n);
        case MAT_T_INT32:
            return convert<std::int32_t>(var->data, n);
        case MAT_T_UINT32:
            return convert<std::uint32_t>(var->data, n);
        case MAT_T_INT64:
            return convert<std::int64_t>(var->data, n);
        case MAT_T_UINT64:
            return convert<std::uint64_t>(var->data, n);
        default:
            throw rt::Error(variable_error_text(path, name, "has an unsupported type"));
    }
}

}  // namespace

void save_mat(const std::string& path, const std::vector<MatVariable>& variables) {
    AtomicReplacement replacement(path);
    {
        MatPtr mat(Mat_CreateVer(replacement.temp_path().c_str(), nullptr, MAT_FT_MAT5));
        if (!mat) throw rt::Error(write_error_text(path, "the MAT file cannot be created"));
        for (const MatVariable& v : variables) {
            VarPtr var;
            std::u16string text;
            if (const auto* s = std::get_if<std::string>(&v.value)) {
                text = utf8_to_utf16(*s);
                size_t dims[2] = {text.empty() ? 0u : 1u, text.size()};
                var.reset(Mat_VarCreate(v.name.c_str(), MAT_C_CHAR, MAT_T_UINT16, 2, dims,
                                        text.data(), MAT_F_DONT_COPY_DATA));
            } else {
                var = make_variable(v);
            }
            if (!var || Mat_VarWrite(mat.get(), var.get(), MAT_COMPRESSION_NONE) != 0)
                throw rt::Error(
                    write_error_text(path, "the variable \"" + v.name + "\" cannot be written"));
        }
        if (Mat_Close(mat.release()) != 0)
            throw rt::Error(write_error_text(path, "the MAT file cannot be completed"));
    }
    replacement.commit();
}

std::vector<MatValue> load_mat(const std::string& path, const std::vector<std::string>& names) {
    if (!is_file(path)) throw rt::Error(read_error_text(path, "the file does not exist"));
    MatPtr mat(Mat_Open(path.c_str(), MAT_ACC_RDONLY));
    if (!mat) throw rt::Error(read_error_text(path, "it is not a MAT file"));
    std::vector<MatValue> values;
    values.reserve(names.size());
    for (const std::string& name : names) {
        VarPtr var(Mat_VarRead(mat.get(), name.c_str()));
        if (!var) throw rt::Error(variable_error_text(path, name, "not found"));
        values.push_back(to_value(var.get(), path, name));
    }
    return values;
}

MatValue load_mat_variable(const std::string& path, const std::string& name) {
    return std::move(load_mat(path, {name}).front());
}

double mat_scalar(const MatValue& value, const std::string& name) {
    const auto* numbers = std::get_if<std::vector<double>>(&value);
    if (!numbers || numbers->empty()) throw rt::Error("Variable \"" + name + "\" is not a number.");
    return numbers->front();
}

}  // namespace rt::files
