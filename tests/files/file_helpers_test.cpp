/*
 * Tests the rt::files helpers inside a scratch folder made per test by ScratchFolderTest. The
 * helpers are is_file/is_folder, folder_part, read_whole_file and write_file_atomic. The fixture
 * reads files back without the helpers and counts folder entries, to show a replacing write leaves
 * no temporary file. It also restores the folder's mode so a test that locked the folder can still
 * be cleaned up.
 */
#include "runtime/files/file_helpers.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/error.hpp"
#include "tests/support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace rt::files;

class FileHelpers : public test_support::ScratchFolderTest {
  protected:
    // A test that made the folder read-only may end early; make it removable again.
    void TearDown() override {
        ::chmod(dir_.c_str(), 0755);
        ScratchFolderTest::TearDown();
    }
    // Reads with a plain binary ifstream, so write checks do not rely on read_whole_file and keep
    // NUL and "\r\n" bytes.
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Counts every entry in the scratch folder, hidden ones included, so a leftover temporary file
    // raises the count.
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }
};

TEST_F(FileHelpers, ExistenceTests) {
    write_file_atomic(path("a.txt"), "x");
    EXPECT_TRUE(is_file(path("a.txt")));
    EXPECT_FALSE(is_folder(path("a.txt")));
    EXPECT_TRUE(is_folder(dir_.string()));
    EXPECT_FALSE(is_file(dir_.string()));
    EXPECT_FALSE(is_file(path("missing.txt")));
    EXPECT_FALSE(is_folder(path("missing")));
    EXPECT_FALSE(is_file(""));
    EXPECT_FALSE(is_folder(""));
}

TEST_F(FileHelpers, FolderPart) {
    // folder_part keeps everything up to and including the last '/', e.g. "runs.old/test" gives
    // "runs.old/". With no '/' it gives "".
    EXPECT_EQ(folder_part("/home/u/runs/a.wav"), "/home/u/runs/");
    EXPECT_EQ(folder_part("runs.old/test"), "runs.old/");
    EXPECT_EQ(folder_part("a.wav"), "");
    EXPECT_EQ(folder_part("/a"), "/");
    EXPECT_EQ(folder_part("dir/"), "dir/");
}

// A whole file comes back byte for byte; one that cannot be opened is named in the caller's
// words.
TEST_F(FileHelpers, ReadsAWholeFile) {
    // The length 7 is needed because the literal holds a NUL; without it the string would stop
    // after "a;b".
    const std::string bytes("a;b\0\xff\r\n", 7);
    write_file_atomic(path("w.bin"), bytes);
    EXPECT_EQ(read_whole_file(path("w.bin")), bytes);
    write_file_atomic(path("empty"), "");
    EXPECT_EQ(read_whole_file(path("empty")), "");
    try {
        // The second argument is the noun used in the error message.
        read_whole_file(path("missing.txt"), "list");
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot read the list \"" + path("missing.txt") +
                                             "\": the file cannot be opened");
    }
}

TEST_F(FileHelpers, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    write_file_atomic(path("t.txt"), "first\n");
    write_file_atomic(path("t.txt"), std::string("second\0with nul\r\n", 17));
    EXPECT_EQ(read(path("t.txt")), std::string("second\0with nul\r\n", 17));
    write_file_atomic(path("b.bin"), std::vector<unsigned char>{0, 255, 10});
    EXPECT_EQ(read(path("b.bin")), std::string("\0\xff\n", 3));
    write_file_atomic(path("empty"), "");
    EXPECT_EQ(read(path("empty")), "");
    // Only t.txt, b.bin and empty may exist; a temporary file left by any write would make four.
    EXPECT_EQ(entries(), 3u);
}

TEST_F(FileHelpers, FailedWriteKeepsOldFileAndNamesIt) {
    write_file_atomic(path("keep.txt"), "old");
    if (::geteuid() != 0) {  // root writes into read-only folders anyway
        ::chmod(dir_.c_str(), 0555);
        try {
            write_file_atomic(path("keep.txt"), "new");
            FAIL() << "write into a read-only folder succeeded";
        } catch (const rt::Error& e) {
            EXPECT_NE(std::string(e.what()).find(path("keep.txt")), std::string::npos);
        }
        ::chmod(dir_.c_str(), 0755);
        EXPECT_EQ(read(path("keep.txt")), "old");
    }
    // A missing parent folder and a target that is itself a folder both throw rt::Error.
    EXPECT_THROW(write_file_atomic(path("no/such/folder/x.txt"), "x"), rt::Error);
    EXPECT_THROW(write_file_atomic(dir_.string(), "x"), rt::Error);
    EXPECT_EQ(read(path("keep.txt")), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileHelpers, ReplacementKeepsPermissions) {
    write_file_atomic(path("mode.txt"), "a");
    ::chmod(path("mode.txt").c_str(), 0640);
    write_file_atomic(path("mode.txt"), "b");
    struct stat st {};
    ASSERT_EQ(::stat(path("mode.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
