// The byte layout of the setup package, the names it may carry and the setup parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/error.hpp"
#include "stub/extraction_folder.hpp"
#include "stub/package_format.hpp"
#include "stub/setup_command.hpp"

namespace {

using namespace stub;

// The header is 772 bytes: 256 reserved zero bytes, the volume size as a little-endian int32 at
// 256, then the setup name and the parameters as counted text at 260 and 516. Each counted text is
// a length byte followed by up to 255 bytes.
TEST(PackageLayout, HeaderFieldsSitAtTheirOffsets) {
    const auto bytes = encode_header({-2, "setup.sh", "/i %s"});
    ASSERT_EQ(bytes.size(), 772u);
    for (std::size_t i = 0; i < 256; ++i) ASSERT_EQ(bytes[i], 0) << "reserved byte " << i;
    // -2 is 0xfffffffe, so byte 258 is also 0xff.
    EXPECT_EQ(bytes[256], 0xfe);  // -2, little-endian
    EXPECT_EQ(bytes[257], 0xff);
    EXPECT_EQ(bytes[259], 0xff);
    EXPECT_EQ(bytes[260], 8);
    EXPECT_EQ(std::string(bytes.begin() + 261, bytes.begin() + 269), "setup.sh");
    EXPECT_EQ(bytes[516], 5);
    EXPECT_EQ(std::string(bytes.begin() + 517, bytes.begin() + 522), "/i %s");

    const auto back = decode_header(bytes);
    EXPECT_EQ(back.VolumeSize, -2);
    EXPECT_EQ(back.SetupName, "setup.sh");
    EXPECT_EQ(back.SetupParams, "/i %s");
}

// A record is 517 bytes: the more flag at 0, 256 zero volume label bytes, the file size as a
// little-endian int32 at 257, and the counted file name at 261.
TEST(PackageLayout, RecordFieldsSitAtTheirOffsets) {
    const auto bytes = encode_record({kMoreFiles, 0x01020304, "readme.txt"});
    ASSERT_EQ(bytes.size(), 517u);
    EXPECT_EQ(bytes[0], 2);
    for (std::size_t i = 1; i < 257; ++i) ASSERT_EQ(bytes[i], 0) << "volume label byte " << i;
    // 0x01020304 is stored low byte first: 0x04 at 257 through 0x01 at 260.
    EXPECT_EQ(bytes[257], 0x04);
    EXPECT_EQ(bytes[260], 0x01);
    EXPECT_EQ(bytes[261], 10);
    EXPECT_EQ(std::string(bytes.begin() + 262, bytes.begin() + 272), "readme.txt");

    const auto back = decode_record(bytes);
    EXPECT_EQ(back.More, 2);
    EXPECT_EQ(back.FileSize, 0x01020304);
    EXPECT_EQ(back.FileName, "readme.txt");
}

// The count is a single byte, so 255 bytes is the longest text and one more throws.
TEST(PackageLayout, CountedTextHoldsAtMost255Bytes) {
    RecordBytes bytes{};
    const std::string longest(255, 'x');
    put_counted_text(bytes.data() + 261, longest);
    EXPECT_EQ(get_counted_text(bytes.data() + 261), longest);
    EXPECT_THROW(put_counted_text(bytes.data() + 261, longest + "x"), rt::Error);

    // Bytes behind the counted length are not part of the text.
    bytes[261] = 2;
    EXPECT_EQ(get_counted_text(bytes.data() + 261), "xx");
}

// Leading dots pass unless the name is exactly "." or "..". The empty name, any slash and any NUL
// are refused.
TEST(PackageNames, OnlyPlainNamesInsideTheFolderPass) {
    for (const std::string good : {"setup.sh", "a", ".hidden", "..x", "name with blanks", "é.txt"})
        EXPECT_NO_THROW(check_package_name(good)) << good;
    for (const std::string& bad :
         {std::string(), std::string("."), std::string(".."), std::string("../escape"),
          std::string("/etc/passwd"), std::string("sub/file"), std::string("nul\0x", 5)}) {
        EXPECT_THROW(check_package_name(bad), rt::Error) << bad;
    }
}

TEST(PackageNames, RefusalNamesTheFile) {
    try {
        check_package_name("../escape");
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_NE(std::string(e.what()).find("\"../escape\""), std::string::npos) << e.what();
    }
}

struct ArgumentsCase {
    std::string params;
    std::vector<std::string> expected;
};

class SetupArguments : public testing::TestWithParam<ArgumentsCase> {};

// Arguments are split by shell-style quoting, and %s becomes the folder even inside single quotes.
TEST_P(SetupArguments, SplitLikeAShellAndFillInTheFolder) {
    EXPECT_EQ(setup_arguments(GetParam().params, "/tmp/my dir/Tarvenix_Temp/"),
              GetParam().expected);
}

// "%%" yields a single "%", while "%d" and a trailing lone "%" stay as written. A
// backslash-escaped blank stays inside its word, and '' gives an empty argument.
INSTANTIATE_TEST_SUITE_P(
    Templates, SetupArguments,
    testing::Values(ArgumentsCase{"", {}}, ArgumentsCase{"   ", {}},
                    ArgumentsCase{"/i %s", {"/i", "/tmp/my dir/Tarvenix_Temp/"}},
                    ArgumentsCase{"--dir=%s --log=%slog.txt",
                                  {"--dir=/tmp/my dir/Tarvenix_Temp/",
                                   "--log=/tmp/my dir/Tarvenix_Temp/log.txt"}},
                    ArgumentsCase{"100%% %d %", {"100%", "%d", "%"}}, ArgumentsCase{"%%s", {"%s"}},
                    ArgumentsCase{"'a b' \"c \\\"d\\\"\" e\\ f ''", {"a b", "c \"d\"", "e f", ""}},
                    ArgumentsCase{"'%s'", {"/tmp/my dir/Tarvenix_Temp/"}},
                    ArgumentsCase{"a\tb", {"a", "b"}}));

// In the third case the backslash escapes the final quote, so the double quote opened before b
// never closes.
TEST(SetupArguments, UnmatchedQuoteIsRefused) {
    for (const std::string params : {"'open", "\"open", "a \"b\\\""})
        EXPECT_THROW(setup_arguments(params, "/x/"), rt::Error) << params;
}

// A slash is added only when missing. folder_of keeps the slash after the folder and gives "./"
// for a bare name.
TEST(ExtractionFolder, PathsGetOneTrailingSlash) {
    EXPECT_EQ(AddTrailingSlash("/tmp"), "/tmp/");
    EXPECT_EQ(AddTrailingSlash("/tmp/"), "/tmp/");
    EXPECT_EQ(extraction_folder("/tmp"), "/tmp/Tarvenix_Temp");
    EXPECT_EQ(extraction_folder("/var/tmp/"), "/var/tmp/Tarvenix_Temp");
    EXPECT_EQ(folder_of("/opt/x/stub"), "/opt/x/");
    EXPECT_EQ(folder_of("stub"), "./");
}

// An empty or unset TMPDIR falls back to /tmp. A TMPDIR that was set is restored at the end; one
// that was unset stays unset.
TEST(ExtractionFolder, TemporaryFolderComesFromTmpdir) {
    const char* saved = std::getenv("TMPDIR");
    const std::string old = saved ? saved : "";
    setenv("TMPDIR", "/some/where", 1);
    EXPECT_EQ(temp_folder(), "/some/where");
    setenv("TMPDIR", "", 1);
    EXPECT_EQ(temp_folder(), "/tmp");
    unsetenv("TMPDIR");
    EXPECT_EQ(temp_folder(), "/tmp");
    if (saved) setenv("TMPDIR", old.c_str(), 1);
}

}  // namespace
