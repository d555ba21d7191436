/*
 * Tests the parameter-file store through save_mat, load_mat, load_mat_variable and mat_scalar,
 * with every file named by path() inside the fixture's scratch folder. Each test saves variables
 * and reads them back. The tests check values, that a save replaces the whole file, that error
 * texts name the file or the variable, and that a failed save leaves the old file readable.
 */
#include "runtime/files/mat_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"
#include "tests/support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace rt::files;
using test_support::message_of;

class MatFile : public test_support::ScratchFolderTest {};

TEST_F(MatFile, RoundTripOfNumbersAndUnicodeText) {
    // The variables cover a scalar, a row with a tiny value and NaN, non-ASCII text, an empty
    // string, an empty vector and a path with an apostrophe.
    const std::vector<MatVariable> vars = {
        {"m", std::vector<double>{115.5}},
        {"row", std::vector<double>{1, -2.5, 1e-300, NAN}},
        {"tit", std::string("Straße – Run 3 ✓ 𝄞 ü")},
        {"wavfile", std::string("")},
        {"none", std::vector<double>{}},
        {"ascii", std::string("/home/u/runs/a'b.wav")},
    };
    const std::string file = path("par.cfg");
    save_mat(file, vars);
    // Values come back in the order of the requested names, not the saved order: got[0] is "tit",
    // though "tit" was saved third.
    const std::vector<MatValue> got =
        load_mat(file, {"tit", "m", "wavfile", "row", "none", "ascii"});
    EXPECT_EQ(std::get<std::string>(got[0]), "Straße – Run 3 ✓ 𝄞 ü");
    EXPECT_EQ(std::get<std::vector<double>>(got[1]), std::vector<double>{115.5});
    EXPECT_EQ(std::get<std::string>(got[2]), "");
    const auto& row = std::get<std::vector<double>>(got[3]);
    ASSERT_EQ(row.size(), 4u);
    // This is exact equality, so 1e-300 must survive the round trip bit for bit.
    EXPECT_EQ(row[2], 1e-300);
    EXPECT_TRUE(std::isnan(row[3]));
    // The empty vector comes back as numbers, not as empty text, or std::get would throw.
    EXPECT_TRUE(std::get<std::vector<double>>(got[4]).empty());
    EXPECT_EQ(std::get<std::string>(got[5]), "/home/u/runs/a'b.wav");
    // mat_scalar takes the single number out of one variable and uses the given name in its
    // errors.
    EXPECT_EQ(mat_scalar(load_mat_variable(file, "m"), "m"), 115.5);
}

TEST_F(MatFile, SaveReplacesTheWholeFile) {
    const std::string file = path("p.cfg");
    save_mat(file, {{"a", std::vector<double>{1}}, {"b", std::vector<double>{2}}});
    // The second save holds only "a", so "b" must be gone afterwards.
    save_mat(file, {{"a", std::vector<double>{3}}});
    EXPECT_EQ(mat_scalar(load_mat_variable(file, "a"), "a"), 3);
    EXPECT_THROW(load_mat_variable(file, "b"), rt::Error);
    // Exactly one entry is left in the folder, so the write leaves no temporary or backup file
    // beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
}

TEST_F(MatFile, ErrorsNameTheFileOrVariable) {
    const std::string file = path("p.cfg");
    save_mat(file, {{"m", std::vector<double>{1}}, {"tit", std::string("x")}});
    EXPECT_EQ(message_of([&] {
                  load_mat(file, {"m", "Mr"});
              }),
              "Variable \"Mr\" not found in the MAT file \"" + file + "\".");
    EXPECT_EQ(message_of([&] { load_mat(path("missing.cfg"), {"m"}); }),
              "Cannot read the MAT file \"" + path("missing.cfg") + "\": the file does not exist");
    // 300 bytes of 'x' are not a valid file, and the test only requires that the message contains
    // the path.
    write_file_atomic(path("junk.cfg"), std::string(300, 'x'));
    EXPECT_NE(message_of([&] { load_mat(path("junk.cfg"), {"m"}); }).find(path("junk.cfg")),
              std::string::npos);
    write_file_atomic(path("empty.cfg"), "");
    EXPECT_NE(message_of([&] { load_mat(path("empty.cfg"), {"m"}); }).find("empty.cfg"),
              std::string::npos);
    // A text variable asked for as a number is refused with its name.
    EXPECT_EQ(message_of([&] { mat_scalar(load_mat_variable(file, "tit"), "tit"); }),
              "Variable \"tit\" is not a number.");
}

TEST_F(MatFile, FailedSaveKeepsTheOldFile) {
    const std::string file = path("p.cfg");
    save_mat(file, {{"m", std::vector<double>{7}}});
    // The target folder does not exist, so the save throws, and the earlier file holding 7 still
    // reads back.
    EXPECT_THROW(save_mat(path("no/folder/p.cfg"), {{"m", std::vector<double>{1}}}), rt::Error);
    EXPECT_EQ(mat_scalar(load_mat_variable(file, "m"), "m"), 7);
}

}  // namespace
