#pragma once
// The value a property holds, or an argument parsed from a callback string: numbers (a matrix,
// a row or a scalar), one text, rows of text, or a true-colour picture; or data of the program's
// own that an object keeps for it. Everywhere else the programs use plain C++ types.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace rt::gfx {

// Column-major numbers, as the programs index them.
struct Matrix {
    std::size_t rows = 0, cols = 0;
    std::vector<double> data;

    Matrix() = default;
    Matrix(std::size_t r, std::size_t c, double fill = 0.0) : rows(r), cols(c), data(r * c, fill) {}
    double& operator()(std::size_t r, std::size_t c) { return data[c * rows + r]; }
    double operator()(std::size_t r, std::size_t c) const { return data[c * rows + r]; }
    bool operator==(const Matrix&) const = default;
};

// 8-bit RGB, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3
    bool operator==(const Picture&) const = default;
};

class Value {
  public:
    enum class Kind { Empty, Numbers, Text, Rows, Picture, ProgramData };

    Value() = default;
    Value(double x);
    Value(int x) : Value(double(x)) {}
    Value(std::initializer_list<double> row);
    Value(std::vector<double> row);
    Value(Matrix m);
    Value(const char* text) : Value(std::string(text)) {}
    Value(std::string text);
    Value(std::vector<std::string> rows);
    Value(std::shared_ptr<const Picture> picture);
    // Data of a type of the program's own, shared and never changed, so that an object can
    // keep it without a copy (a recording of tens of megabytes): equal only to itself, no
    // number and no text. Null data makes the empty value.
    template <class T>
    static Value program_data(std::shared_ptr<const T> data) {
        Value v;
        if (data) {
            v.kind_ = Kind::ProgramData;
            v.data_type_ = &typeid(T);
            v.data_ = std::move(data);
        }
        return v;
    }

    Kind kind() const { return kind_; }
    bool is_numbers() const { return kind_ == Kind::Numbers; }
    bool is_text() const { return kind_ == Kind::Text || kind_ == Kind::Rows; }
    bool is_picture() const { return kind_ == Kind::Picture; }
    // No element at all: the empty value, an empty matrix, an empty text or no rows.
    bool is_empty() const;

    // The first number; throws rt::Error when the value holds none.
    double number() const;
    // All numbers, column by column.
    const std::vector<double>& numbers() const { return matrix_.data; }
    const Matrix& matrix() const { return matrix_; }
    // One text: a text as it is, rows joined by line feeds, numbers in their default text.
    std::string text() const;
    // Rows: a text is one row (an empty text none), rows as they are.
    std::vector<std::string> rows() const;
    const std::shared_ptr<const Picture>& picture() const { return picture_; }
    // The program's data of type T; null when the value holds none of that type.
    template <class T>
    std::shared_ptr<const T> program_data() const {
        if (kind_ != Kind::ProgramData || *data_type_ != typeid(T)) return nullptr;
        return std::static_pointer_cast<const T>(data_);
    }

    bool operator==(const Value& other) const;

  private:
    Kind kind_ = Kind::Empty;
    Matrix matrix_;
    std::string text_;
    std::vector<std::string> rows_;
    std::shared_ptr<const Picture> picture_;
    std::shared_ptr<const void> data_;
    const std::type_info* data_type_ = nullptr;
};

// The first four numbers of a value, missing ones 0: a position or a rectangle.
std::array<double, 4> as_rect(const Value& v);

// Colour from a colour value: [r g b] or a colour letter/name ("k", "white").
std::optional<std::array<double, 3>> color_from(const Value& v);

}  // namespace rt::gfx
