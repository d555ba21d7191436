/*
 * A property value holds exactly one kind: nothing, a number matrix, a single text, rows of text,
 * a shared picture or program data. The constructors choose the kind from the argument, and the
 * accessors convert between kinds where a reader needs it, joining rows into one text or
 * formatting numbers. Equality treats text and rows as interchangeable and counts empties of
 * different non-text kinds as equal. as_rect and color_from read positions and colours out of a
 * value.
 */
#include "runtime/graphics/value.hpp"

#include <utility>

#include "runtime/error.hpp"
#include "runtime/numeric/text_number.hpp"

namespace rt::gfx {

Value::Value(double x) : kind_(Kind::Numbers), matrix_(1, 1, x) {}

Value::Value(std::initializer_list<double> row) : Value(std::vector<double>(row)) {}

// An empty vector gives a 0×0 matrix; otherwise a single row of n columns.
Value::Value(std::vector<double> row) : kind_(Kind::Numbers) {
    matrix_.rows = row.empty() ? 0 : 1;
    matrix_.cols = row.size();
    matrix_.data = std::move(row);
}

Value::Value(Matrix m) : kind_(Kind::Numbers), matrix_(std::move(m)) {}

Value::Value(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}

Value::Value(std::vector<std::string> rows) : kind_(Kind::Rows), rows_(std::move(rows)) {}

// A null picture makes the value Empty rather than a Picture.
Value::Value(std::shared_ptr<const Picture> picture)
    : kind_(picture ? Kind::Picture : Kind::Empty), picture_(std::move(picture)) {}

// A picture with zero width or height counts as empty, while program data never does.
bool Value::is_empty() const {
    switch (kind_) {
        case Kind::Empty:
            return true;
        case Kind::Numbers:
            return matrix_.data.empty();
        case Kind::Text:
            return text_.empty();
        case Kind::Rows:
            return rows_.empty();
        case Kind::Picture:
            return !picture_ || picture_->width == 0 || picture_->height == 0;
        case Kind::ProgramData:
            return false;
    }
    return true;
}

// Only the first element is returned, so [3 4] reads as 3.
double Value::number() const {
    if (kind_ != Kind::Numbers || matrix_.data.empty()) throw Error("A number was expected.");
    return matrix_.data[0];
}

// Rows {"a", "b"} become "a\nb"; the kinds not listed read as "".
std::string Value::text() const {
    switch (kind_) {
        case Kind::Text:
            return text_;
        case Kind::Rows: {
            std::string s;
            for (std::size_t i = 0; i < rows_.size(); ++i) {
                if (i) s += '\n';
                s += rows_[i];
            }
            return s;
        }
        case Kind::Numbers:
            return num2str(matrix_.data);
        default:
            return {};
    }
}

std::vector<std::string> Value::rows() const {
    if (kind_ == Kind::Rows) return rows_;
    // A single text becomes one row, and empty text gives no rows at all.
    if (kind_ == Kind::Text) return text_.empty() ? std::vector<std::string>{} : std::vector{text_};
    return {};
}

bool Value::operator==(const Value& o) const {
    if (is_text() && o.is_text()) {
        if (kind_ == o.kind_) return kind_ == Kind::Text ? text_ == o.text_ : rows_ == o.rows_;
        // Mixed text kinds are compared as rows, so the text "a" equals the rows {"a"}.
        return rows() == o.rows();
    }
    // Different kinds are equal only when both are empty and neither is text, e.g. Empty and a 0×0
    // matrix.
    if (kind_ != o.kind_) return is_empty() && o.is_empty() && !is_text() && !o.is_text();
    switch (kind_) {
        case Kind::Empty:
            return true;
        case Kind::Numbers:
            // a row and a column with the same numbers are the same value to a search
            return matrix_.data == o.matrix_.data &&
                   (matrix_.rows == o.matrix_.rows || matrix_.rows == 1 || o.matrix_.rows == 1);
        case Kind::Picture:
            // Equal when the pointers are the same or both pictures are present with equal
            // contents.
            return picture_ == o.picture_ || (picture_ && o.picture_ && *picture_ == *o.picture_);
        case Kind::ProgramData:
            return data_ == o.data_;
        default:
            return false;
    }
}

// Missing entries stay 0 and extras are ignored, so [10 20] gives {10, 20, 0, 0}.
std::array<double, 4> as_rect(const Value& v) {
    std::array<double, 4> r{0, 0, 0, 0};
    const auto& n = v.numbers();
    for (std::size_t i = 0; i < 4 && i < n.size(); ++i) r[i] = n[i];
    return r;
}

std::optional<std::array<double, 3>> color_from(const Value& v) {
    // Numbers need at least three elements, and only the first three are used.
    if (v.is_numbers() && v.numbers().size() >= 3) {
        const auto& n = v.numbers();
        return std::array<double, 3>{n[0], n[1], n[2]};
    }
    if (!v.is_text()) return std::nullopt;
    static const std::pair<const char*, std::array<double, 3>> names[] = {
        {"y", {1, 1, 0}}, {"yellow", {1, 1, 0}}, {"m", {1, 0, 1}}, {"magenta", {1, 0, 1}},
        {"c", {0, 1, 1}}, {"cyan", {0, 1, 1}},   {"r", {1, 0, 0}}, {"red", {1, 0, 0}},
        {"g", {0, 1, 0}}, {"green", {0, 1, 0}},  {"b", {0, 0, 1}}, {"blue", {0, 0, 1}},
        {"w", {1, 1, 1}}, {"white", {1, 1, 1}},  {"k", {0, 0, 0}}, {"black", {0, 0, 0}}};
    // Lowercased first, so "Red" and "R" both give [1 0 0].
    std::string t = rt::to_lower(v.text());
    for (const auto& [n, c] : names)
        if (t == n) return c;
    return std::nullopt;
}

}  // namespace rt::gfx
