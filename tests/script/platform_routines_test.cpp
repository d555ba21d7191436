// The platform routines as a callback string reaches them through a table.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/error.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/script/platform_routines.hpp"

namespace {

namespace gfx = rt::gfx;
using gfx::Value;
using rt::script::OperationTable;

// Each test starts from an empty graphics tree and a fresh table of four platform operations plus
// an imread whose file reader is replaced by a stub.
class PlatformRoutines : public ::testing::Test {
  protected:
    void SetUp() override {
        // Resetting before the table is built keeps figures and handles from an earlier test out
        // of this one.
        gfx::tree().reset();
        table_ = OperationTable{
            rt::script::platform_operation("isdir"),
            rt::script::platform_operation("clf"),
            rt::script::platform_operation("imagesc"),
            rt::script::platform_operation("subplot"),
            rt::script::imread_operation([this](const std::string& file) {
                // The stub records each requested name without touching the disk and returns a
                // 2-by-1 picture whose 2 × 1 × 3 = 6 colour bytes are all 200.
                read_.push_back(file);
                gfx::Picture p;
                p.width = 2;
                p.height = 1;
                p.rgb.assign(6, 200);
                return p;
            }),
        };
    }
    // Resetting again leaves no figure behind for whatever test runs next.
    void TearDown() override { gfx::tree().reset(); }

    OperationTable table_;
    std::vector<std::string> read_;
};

TEST_F(PlatformRoutines, AnswerWithTheProgramsNamesAndCounts) {
    const auto tmp = std::filesystem::temp_directory_path().string();
    // isdir gives 1 for an existing folder and 0 for a missing path or a non-text argument.
    EXPECT_EQ(table_.call("isdir", {Value(tmp)}, 1)[0].number(), 1);
    EXPECT_EQ(table_.call("isdir", {Value(tmp + "/no such folder")}, 1)[0].number(), 0);
    EXPECT_EQ(table_.call("isdir", {Value(1.0)}, 1)[0].number(), 0);

    const gfx::Handle fig = gfx::figure();
    // subplot(2,1,2) makes a cell whose parent is the current figure; with only two arguments it
    // throws.
    const gfx::Handle cell = table_.call("subplot", {2.0, 1.0, 2.0}, 1)[0].number();
    EXPECT_EQ(gfx::get(cell, "Parent").number(), fig);
    EXPECT_THROW(table_.call("subplot", {2.0, 1.0}, 1), rt::Error);

    // Asking for three outputs yields three values even though the stub supplies only the picture.
    const auto pic = table_.call("imread", {Value("sketch.bmp")}, 3);
    ASSERT_EQ(pic.size(), 3u);  // the picture, no colour map, no transparency
    EXPECT_EQ(read_, std::vector<std::string>{"sketch.bmp"});
    EXPECT_TRUE(pic[1].is_empty());
    EXPECT_THROW(table_.call("imread", {}, 1), rt::Error);

    const gfx::Handle im = table_.call("imagesc", {pic[0]}, 1)[0].number();
    EXPECT_EQ(gfx::get(im, "Parent").number(), cell);
    // XData {1, 2} spans the stub picture's width of 2.
    EXPECT_EQ(gfx::get(im, "XData"), (Value{1, 2}));

    // clf returns the figure's handle and leaves the figure with no children.
    EXPECT_EQ(table_.call("clf", {}, 1)[0].number(), fig);
    EXPECT_TRUE(gfx::tree().object(fig).children.empty());
    // Asking the table builder for a name it has no routine for throws at once rather than at call
    // time.
    EXPECT_THROW(rt::script::platform_operation("print"), rt::Error);
}

}  // namespace
