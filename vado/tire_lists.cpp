/*
 * Runs a tire list and a gearing list with one set of functions, driven by a ListKind constant.
 * That constant holds each list's table file, window and control Tags, TextTable labels, callback
 * names and the main-window edit that Accept fills. build_list reads and sorts the file, then
 * builds the window, or rebuilds the open one, with a list box, four edits showing the selected
 * record and four buttons. The list box's UserData keeps the stored ';'-joined rows, and Accept,
 * Add and Remove work on these. Add and Remove then write the whole table back to the file and
 * rebuild the window from it.
 */
#include "vado/tire_lists.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/script/operations.hpp"
#include "runtime/ui/dialogs.hpp"
#include "vado/main_window.hpp"
#include "vado/text_table.hpp"
#include "vado/window_lookup.hpp"

namespace vado {

namespace gfx = rt::gfx;

namespace {

// What tells the tire list and the gearing list apart.
struct ListKind {
    const char* operation;
    const char* file;
    const char* window_tag;
    // Member pointers into TextTable, resolved against a fresh strings() each time, so the linked
    // edition's texts appear.
    std::string TextTable::*name;
    const char* list_tag;
    std::array<const char*, 4> edit_tags;
    std::array<const char*, 4> label_tags;
    std::array<std::string TextTable::*, 4> labels;
    // Operation names written into the Add, Remove and Accept button callbacks.
    const char* add;
    const char* remove;
    const char* accept;
    const char* target;  // the main window's edit that Accept writes
};

const ListKind kTires{
    "wheel_tab",
    "tire_tab.txt",
    "WheelList Figure",
    &TextTable::Wwheellist,
    "WheelList",
    {"TireName", "TireSize", "WheelSize", "TireCircum"},
    {"TireNameTxT", "TireSizeTxT", "WheelSizeTxT", "TireCircTxT"},
    {&TextTable::Wtirename, &TextTable::Wtiresize, &TextTable::Wwheelsize, &TextTable::Wtirecirc},
    "wheel_tab_add",
    "wheel_tab_rm",
    "wheel_tab_bdf",
    "wheel_perim"};

const ListKind kGearing{
    "gearing_tab",
    "gearing_tab.txt",
    "GearList Figure",
    &TextTable::Ggearlist,
    "GearingList",
    {"GearName", "GearType", "GGear", "GRatio"},
    {"GearNameTxT", "GearTypeTxT", "GGearTxT", "GRatioTxT"},
    {&TextTable::Gname, &TextTable::Gtype, &TextTable::Ggear, &TextTable::Gratio},
    "gearing_tab_add",
    "gearing_tab_rm",
    "gearing_tab_bdf",
    "gear_ratio"};

std::optional<gfx::Handle> list_window(const ListKind& kind) {
    return find_window(kind.window_tag);
}

gfx::Handle list_control(const ListKind& kind, const char* tag) {
    return window_control(kind.window_tag, tag);
}

// The list box's selected row, 0 when the list is empty or nothing valid is selected.
int selected_row(gfx::Handle list, std::size_t count) {
    // The negated test also turns NaN into 0; with 3 rows, Value 4 gives 0 and Value 2 gives 2.
    const double v = gfx::get(list, "Value").number();
    if (!(v >= 1) || v > double(count)) return 0;
    return int(v);
}

void build_list(const ListKind& kind, int row) {
    // Everything is read and checked before any window is touched.
    const ListRows rows = list_rows(read_list_table(kind.file));
    const int count = int(rows.records.size());
    // With 5 records, row 7 becomes 5 and row 0 becomes 1; an empty file keeps 1 as the list box
    // Value and leaves the edits blank.
    row = count == 0 ? 1 : std::clamp(row, 1, count);

    const TextTable st = strings();
    gfx::Handle fig;
    if (auto open = list_window(kind)) {
        fig = *open;
        // Rebuilding deletes every child but keeps the figure, so its place and size stay.
        gfx::remove(gfx::tree().object(fig).children);
    } else {
        const auto p = gfx::get(main_window(), "Position").numbers();
        fig = gfx::figure({{"Tag", kind.window_tag},
                           {"Name", st.*kind.name},
                           {"NumberTitle", "off"},
                           {"MenuBar", "none"}});
        // A main window at [100 100 800 600] gives [-20 130 840 390].
        gfx::set(fig, {{"Position", gfx::Value{p[0] - 0.15 * p[2], p[1] + 0.05 * p[3], 1.05 * p[2],
                                               0.65 * p[3]}}});
    }
    // display, stored and records share one sorted order, so list row v is records[v-1] and
    // stored[v-1].
    gfx::uicontrol(fig, {{"Style", "listbox"},
                         {"Tag", kind.list_tag},
                         {"String", rows.display},
                         {"Position", gfx::Value{0.025, 0.2, 0.95, 0.75}},
                         {"HorizontalAlignment", "center"},
                         {"FontName", "FixedWidth"},
                         {"Callback", ""},
                         {"Value", row},
                         {"UserData", rows.stored}});
    gfx::uicontrol(fig, {{"Style", "frame"}, {"Position", gfx::Value{0.025, 0.005, 0.95, 0.18}}});
    const double lefts[] = {0.05, 0.31, 0.44, 0.57};
    const double widths[] = {0.25, 0.12, 0.12, 0.12};
    for (std::size_t i = 0; i < 4; ++i) {
        gfx::uicontrol(fig, {{"Style", "text"},
                             {"Tag", kind.label_tags[i]},
                             {"String", st.*kind.labels[i]},
                             {"Position", gfx::Value{lefts[i], 0.085, i == 0 ? 0.15 : 0.12, 0.075}},
                             {"HorizontalAlignment", "center"}});
        const std::string field = count == 0 ? "" : rows.records[std::size_t(row) - 1][i];
        gfx::uicontrol(fig, {{"Style", "edit"},
                             {"Tag", kind.edit_tags[i]},
                             {"String", field},
                             {"Position", gfx::Value{lefts[i], 0.025, widths[i], 0.075}},
                             {"HorizontalAlignment", "center"}});
    }
    // The figure's number as script text, so the Accept and Cancel callbacks end with close(n) for
    // this window.
    const std::string n = rt::script::number_text(fig);
    struct Button {
        std::string text;
        std::array<double, 2> at;
        std::string callback;
    };
    const Button buttons[] = {
        {st.Wtireadd, {0.7, 0.0925}, kind.add},
        {st.Wtirerm, {0.7, 0.0175}, kind.remove},
        {st.accept, {0.835, 0.0925}, std::string(kind.accept) + "; close(" + n + ")"},
        {st.cancel, {0.835, 0.0175}, "close(" + n + ")"},
    };
    for (const Button& b : buttons)
        gfx::uicontrol(fig, {{"Style", "pushbutton"},
                             {"Tag", "PushRemove"},
                             {"String", b.text},
                             {"Position", gfx::Value{b.at[0], b.at[1], 0.125, 0.075}},
                             {"HorizontalAlignment", "center"},
                             {"Callback", b.callback}});
}

void accept(const ListKind& kind) {
    const gfx::Handle list = list_control(kind, kind.list_tag);
    const auto stored = gfx::get(list, "UserData").rows();
    const int v = selected_row(list, stored.size());
    // With no valid selection, the main window's edit is left unchanged.
    if (v == 0) return;
    // Field 4 stands between the third and the fourth ";".
    const std::string& row = stored[std::size_t(v) - 1];
    // For example, the stored row "Moped;2.75;17;1.82;   " puts begin after the third ';' and
    // gives field "1.82"; a row with fewer than three ';' leaves field empty.
    std::size_t begin = 0;
    for (int k = 0; k < 3 && begin != std::string::npos; ++k) {
        begin = row.find(';', begin);
        if (begin != std::string::npos) ++begin;
    }
    std::string field;
    if (begin != std::string::npos) field = row.substr(begin, row.find(';', begin) - begin);
    gfx::set(main_control(kind.target), {{"String", list_number(field)}});
}

// Sets the list window's pointer for the time of a question and back to the arrow after it,
// also when the operation ends with an error.
class WatchPointer {
  public:
    explicit WatchPointer(gfx::Handle fig) : fig_(fig) { gfx::set(fig_, {{"Pointer", "watch"}}); }
    ~WatchPointer() {
        // Skips the reset when the figure has left the tree, so the guard never sets a property on
        // a deleted window.
        if (gfx::tree().exists(fig_)) gfx::set(fig_, {{"Pointer", "arrow"}});
    }
    WatchPointer(const WatchPointer&) = delete;
    WatchPointer& operator=(const WatchPointer&) = delete;

  private:
    gfx::Handle fig_;
};

bool confirmed(const ListKind& kind, const std::string& row, std::string TextTable::*question) {
    const TextTable st = strings();
    // The record's text stands above the question and the default button is yes; any answer other
    // than the yes text counts as no.
    const std::string answer = rt::ui::questdlg(row + "\n" + st.*question,
                                                "¿" + st.*kind.name + "?", st.yes, st.no, st.yes);
    return answer == st.yes;
}

// Rewrites the table file from the stored rows and rebuilds the list at row v (clamped).
void rewrite(const ListKind& kind, const std::vector<std::string>& stored, int v) {
    // The file is written first because build_list reads it back, so the rebuilt list is sorted
    // afresh by list_rows.
    rt::files::write_file_atomic(kind.file, list_table_text(stored));
    // Removing row 5 of 5 leaves 4 rows and selects row 4; an empty list still gets row 1.
    v = std::min(v, int(stored.size()));
    build_list(kind, std::max(v, 1));
}

void remove_record(const ListKind& kind) {
    const gfx::Handle list = list_control(kind, kind.list_tag);
    // list_control would already have thrown if the window were closed, so list_window is only
    // dereferenced while the window is open.
    WatchPointer watch(*list_window(kind));
    auto stored = gfx::get(list, "UserData").rows();
    const int v = selected_row(list, stored.size());
    if (v == 0) return;
    if (!confirmed(kind, stored[std::size_t(v) - 1], &TextTable::delask)) return;
    // v is 1-based, so this erases the row that was shown in the question.
    stored.erase(stored.begin() + (v - 1));
    rewrite(kind, stored, v);
}

void add_record(const ListKind& kind) {
    const gfx::Handle list = list_control(kind, kind.list_tag);
    WatchPointer watch(*list_window(kind));
    auto stored = gfx::get(list, "UserData").rows();
    // The rebuilt list keeps the old selection's position, at least 1, and after the re-sort that
    // need not be the added record.
    const int v = std::max(selected_row(list, stored.size()), 1);
    const TextTable st = strings();
    std::string row;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string field = gfx::get(list_control(kind, kind.edit_tags[i]), "String").text();
        // A ";" or a line end would cut the file into misaligned records.
        if (field.find_first_of(";\n\r") != std::string::npos) {
            rt::ui::errordlg(rt::trim_right(st.*kind.labels[i]) +
                             " must not contain \";\" or a line end.");
            return;
        }
        // Each field ends in ';', giving the four-';' form that accept splits; a blank field still
        // keeps its place.
        row += field + ";";
    }
    if (!confirmed(kind, row, &TextTable::addask)) return;
    stored.push_back(row);
    rewrite(kind, stored, v);
}

}  // namespace

ListRows list_rows(std::vector<ListRecord> records) {
    std::array<std::size_t, 4> widths{};
    for (const auto& r : records)
        for (std::size_t j = 0; j < 4; ++j) widths[j] = std::max(widths[j], rt::char_count(r[j]));
    auto name_key = [&](const ListRecord& r) {
        return rt::to_code_points(rt::to_lower(rt::pad_right(r[0], widths[0] + 2)));
    };
    // A stable sort by the lower-case, blank-filled name compared as code points, so equal names
    // keep their file order.
    std::stable_sort(records.begin(), records.end(), [&](const ListRecord& a, const ListRecord& b) {
        return name_key(a) < name_key(b);
    });
    ListRows rows;
    for (const auto& r : records) {
        std::string display, stored;
        for (std::size_t j = 0; j < 4; ++j) {
            display += rt::pad_right(r[j], widths[j] + 2);
            stored += r[j] + ";";
        }
        rows.display.push_back(display);
        rows.stored.push_back(stored);
    }
    // The fill goes after each row's last ';', so it never reaches the field 4 that accept reads.
    rows.stored = rt::pad_rows(rows.stored);
    rows.records = std::move(records);
    return rows;
}

// These public wrappers only pick the kind; the buttons' callbacks call them by these names.
void wheel_tab(int row) {
    build_list(kTires, row);
}
void gearing_tab(int row) {
    build_list(kGearing, row);
}
void wheel_tab_bdf() {
    accept(kTires);
}
void gearing_tab_bdf() {
    accept(kGearing);
}
void wheel_tab_rm() {
    remove_record(kTires);
}
void gearing_tab_rm() {
    remove_record(kGearing);
}
void wheel_tab_add() {
    add_record(kTires);
}
void gearing_tab_add() {
    add_record(kGearing);
}

}  // namespace vado
