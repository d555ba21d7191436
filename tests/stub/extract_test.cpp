// Unpacking real packages built by the writer: pieces and progress, volumes, the volume
// prompt, the setup program, clean-up, and packages that must be refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/error.hpp"
#include "stub/dialogs.hpp"
#include "stub/extraction_folder.hpp"
#include "stub/package_format.hpp"
#include "stub/package_writer.hpp"
#include "stub/sfx.hpp"
#include "stub_test_support.hpp"

namespace {

using namespace stub;
using namespace stub_test;

// Bytes of the fake stub that come before the package in the program file. extract passes this as
// the stub size so the package is read after it, and the volume sizes in these tests count it as
// part of volume 1.
constexpr std::size_t kFakeStubSize = 4000;

// Records its working folder, its arguments and the extraction folder as it sees it.
const char* const kSetupScript =
    "#!/bin/sh\n"
    "{ echo \"cwd:$(pwd)\"; for a in \"$@\"; do echo \"arg:$a\"; done\n"
    "  cd \"$(dirname \"$0\")\" && for f in *; do echo \"file:$f $(stat -c %a \"$f\")\"; done\n"
    "} > \"$SETUP_LOG\"\n"
    "exit 7\n";

// Each test gets a fresh scratch folder holding "tmp dir", "in", "pkg" and the fake stub. The
// extraction folder lies under "tmp dir", so its path contains a blank, which checks that the
// folder reaches the setup program as one argument.
class Extraction : public testing::Test {
  protected:
    // dest is built from dir and view from dest, so the declaration order at the bottom of the
    // class (dir, then dest, then view) must stay as it is.
    Extraction() : dest(dir / "tmp dir/Tarvenix_Temp"), view(dest) {
        fs::create_directory(dir / "tmp dir");
        fs::create_directory(dir / "in");
        fs::create_directory(dir / "pkg");
        write_fake_stub(dir / "stub", kFakeStubSize);
        // kSetupScript writes its log to this path; the overwrite flag 1 points each fixture at
        // its own scratch folder.
        setenv("SETUP_LOG", (dir / "setup.log").c_str(), 1);
    }

    // Inputs are written under in/ and their full paths returned, so the package writer reads them
    // from there under their own names.
    std::string input(const std::string& name, const std::string& data) {
        write_file(dir / ("in/" + name), data);
        return dir / ("in/" + name);
    }

    // Builds the package from (name, contents) pairs and returns the program's path.
    std::string pack(const std::vector<std::pair<std::string, std::string>>& files,
                     const std::string& setup_name, const std::string& params = "",
                     std::int32_t volume_size = 0, bool in_disk1 = false) {
        // Plan fields in order: stub, output program, setup name, its parameters, volume size (0
        // for one volume), whether the package goes to Disk1.dat instead of behind the stub, and
        // the input paths added below.
        PackagePlan plan{dir / "stub", dir / "pkg/setup", setup_name, params,
                         volume_size,  in_disk1,          {}};
        for (const auto& [name, data] : files) plan.files.push_back(input(name, data));
        write_package(plan);
        return dir / "pkg/setup";
    }

    // Two files in two volumes: the second volume holds the rest of b.bin.
    const std::vector<std::pair<std::string, std::string>> two_volume_files = {
        {"a.bin", bytes_of(3000, 8)}, {"b.bin", bytes_of(9000, 9)}};
    // A volume size of 10000 leaves 6000 package bytes in volume 1. The header (772), a's record
    // (517), a's 3000 bytes and b's record (517) take 4806, so 1194 bytes of b.bin land in volume
    // 1 and the other 7806 in Disk2.dat.
    std::string pack_two_volumes() {
        return pack(two_volume_files, "true", "", kFakeStubSize + 6000);
    }

    // The view and dialogs are fixture members, so what they record outlives the TSFX and can be
    // checked after extract returns or throws.
    void extract(const std::string& program, std::int32_t stub_size = kFakeStubSize) {
        TSFX sfx(dir / "pkg", program, stub_size, view, dialogs);
        sfx.Extract(dest);
    }

    // Reads setup.log, which exists only once the setup script has run.
    std::vector<std::string> log_lines() const {
        std::vector<std::string> lines;
        std::istringstream in(read_file(dir / "setup.log"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    ScratchFolder dir;
    std::string dest;
    RecordingView view;
    ScriptedDialogs dialogs;
};

TEST_F(Extraction, FiveFilesUnpackRunTheSetupProgramAndAreRemoved) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"readme.txt", "Tarvenix\n"},
        {"empty.cfg", ""},
        {"exact.bin", bytes_of(8192, 2)},
        {"over.bin", bytes_of(8193, 3)},
        {"setup.sh", kSetupScript}};
    // The script exits with 7 and extract still returns normally, so that exit status is not
    // treated as an error here.
    extract(pack(files, "setup.sh", "/i %s"));

    // Every file complete, shown with its size and progress piece by piece.
    ASSERT_EQ(view.files.size(), 5u);
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(view.files[i].name, files[i].first);
        EXPECT_EQ(view.files[i].size, static_cast<std::int32_t>(files[i].second.size()));
        EXPECT_EQ(view.extracted[files[i].first], files[i].second) << files[i].first;
        EXPECT_EQ(view.modes[files[i].first], 0600u) << files[i].first;
    }
    // Positions are cumulative byte counts after each piece. Pieces hold up to 8192 bytes, so 8193
    // bytes take two pieces, ending at 8192 and 8193, and the empty file reports none.
    EXPECT_EQ(view.files[1].positions, std::vector<std::int32_t>{});
    EXPECT_EQ(view.files[2].positions, std::vector<std::int32_t>{8192});
    EXPECT_EQ(view.files[3].positions, (std::vector<std::int32_t>{8192, 8193}));
    EXPECT_TRUE(view.executing);

    // The setup program ran in our working folder with the folder filled into its
    // parameters; as one argument, although the folder holds a blank.
    const auto lines = log_lines();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "cwd:" + fs::current_path().string());
    EXPECT_EQ(lines[1], "arg:/i");
    // %s becomes the folder with a trailing slash.
    EXPECT_EQ(lines[2], "arg:" + dest + "/");
    EXPECT_EQ(lines[3], "file:empty.cfg 600");
    EXPECT_EQ(lines[6], "file:readme.txt 600");
    // Only the setup program is made executable (700); every other file keeps 600.
    EXPECT_EQ(lines[7], "file:setup.sh 700");

    // Once the setup program returns, the extraction folder and its files are gone.
    EXPECT_FALSE(fs::exists(dest));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Extraction, VolumesSplitFileDataWhereTheVolumesEnd) {
    // Volumes of 16000 bytes; the first holds 12000 package bytes behind the stub.
    constexpr std::int32_t kVolume = 16000;
    // kFirst is 12000, so a_size works out to 10094. Header, a's record and a's data then fill
    // 11383 bytes, which leaves 617 for b's 517-byte record plus 100 bytes of b.
    constexpr std::int32_t kFirst = kVolume - kFakeStubSize;
    // A ends 617 bytes before the end of volume 1: its last piece ends with the file, B's
    // record follows in the same volume and B's first piece of 100 bytes ends with the volume.
    const std::int32_t a_size = kFirst - 617 - (772 + 517);
    // B ends exactly at the end of volume 2; C's record opens volume 3.
    const std::int32_t b_size = 100 + kVolume;
    // C, the last file, ends 100 bytes before the end of volume 3.
    const std::int32_t c_size = kVolume - 517 - 100;
    const std::vector<std::pair<std::string, std::string>> files = {{"a.bin", bytes_of(a_size, 4)},
                                                                    {"b.bin", bytes_of(b_size, 5)},
                                                                    {"c.bin", bytes_of(c_size, 6)}};
    const auto program = pack(files, "true", "", kVolume);
    // Volume 1 is the program itself. Volume 3 holds c's 517-byte record plus 15383 bytes of data,
    // which is 15900.
    ASSERT_EQ(fs::file_size(program), static_cast<std::uintmax_t>(kVolume));
    ASSERT_EQ(fs::file_size(dir / "pkg/Disk2.dat"), static_cast<std::uintmax_t>(kVolume));
    ASSERT_EQ(fs::file_size(dir / "pkg/Disk3.dat"), static_cast<std::uintmax_t>(kVolume - 100));

    extract(program);

    ASSERT_EQ(view.files.size(), 3u);
    // A piece also ends where a volume ends. b's first piece stops at 100, the next 8192 bytes end
    // at 8292, and the last piece reaches 16100 at the end of volume 2.
    EXPECT_EQ(view.files[0].positions, (std::vector<std::int32_t>{8192, a_size}));
    EXPECT_EQ(view.files[1].positions, (std::vector<std::int32_t>{100, 8292, b_size}));
    EXPECT_EQ(view.files[2].positions, (std::vector<std::int32_t>{8192, c_size}));
    for (const auto& [name, data] : files) EXPECT_EQ(view.extracted[name], data) << name;
    EXPECT_FALSE(fs::exists(dest));
}

TEST_F(Extraction, StubSizeZeroReadsThePackageFromDisk1) {
    const std::vector<std::pair<std::string, std::string>> files = {{"one.txt", "1"},
                                                                    {"two.bin", bytes_of(9000, 7)}};
    // The final argument puts the package into Disk1.dat; the stub size of 0 given to extract
    // makes the reader take it from there.
    const auto program = pack(files, "true", "", 0, true);
    ASSERT_TRUE(fs::exists(dir / "pkg/Disk1.dat"));
    extract(program, 0);
    EXPECT_EQ(view.extracted["one.txt"], "1");
    EXPECT_EQ(view.extracted["two.bin"], files[1].second);
    EXPECT_FALSE(fs::exists(dest));
}

TEST_F(Extraction, MissingVolumeIsAskedForUntilCancelled) {
    const auto program = pack_two_volumes();
    fs::rename(dir / "pkg/Disk2.dat", dir / "Disk2.away");

    // One answer is used per prompt. The first OK finds Disk2 still missing and asks again, and
    // the Cancel then aborts with Cancelled.
    dialogs.answer(true);
    dialogs.answer(false);
    EXPECT_THROW(extract(program), Cancelled);

    ASSERT_EQ(dialogs.shown().size(), 2u);
    for (const auto& box : dialogs.shown()) {
        EXPECT_EQ(box.kind, "ok_cancel");
        EXPECT_EQ(box.caption, "Insert Disk");
        EXPECT_EQ(box.text, "Please insert Disk 2.");
    }
    // What was extracted stays: a.bin whole, b.bin up to the end of volume 1.
    EXPECT_EQ(read_file(dest + "/a.bin"), two_volume_files[0].second);
    // The expected length is the 1194 bytes of b.bin that volume 1 holds.
    EXPECT_EQ(read_file(dest + "/b.bin"),
              two_volume_files[1].second.substr(0, 6000 - 772 - 517 - 3000 - 517));
}

TEST_F(Extraction, InsertedVolumeIsReadAfterOk) {
    const auto program = pack_two_volumes();
    fs::rename(dir / "pkg/Disk2.dat", dir / "Disk2.away");

    dialogs.answer(true);
    // The second OK also puts Disk2.dat back, so the retry finds it; two prompts appear in all and
    // extraction completes.
    dialogs.answer(true, [&] { fs::rename(dir / "Disk2.away", dir / "pkg/Disk2.dat"); });
    extract(program);
    EXPECT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(view.extracted["b.bin"], two_volume_files[1].second);
    EXPECT_FALSE(fs::exists(dest));
}

TEST_F(Extraction, CutOffLaterVolumeIsRefused) {
    const auto program = pack_two_volumes();
    // A volume that exists but is too short is an error naming both the volume and the file, with
    // no prompt for another disk.
    fs::resize_file(dir / "pkg/Disk2.dat", 100);
    try {
        extract(program);
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_NE(
            std::string(e.what()).find("Disk2.dat\" ends in the middle of the file \"b.bin\""),
            std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Extraction, SetupProgramThatCannotStartLeavesTheFiles) {
    struct Case {
        const char* setup_name;
        const char* why;
    };
    for (const Case& c : {Case{"no-such-setup-program", "neither extracted nor in PATH"},
                          Case{"notes.txt", "extracted, but not a program"}}) {
        SCOPED_TRACE(c.why);
        const auto program = pack({{"notes.txt", "just text\n"}}, c.setup_name);
        try {
            extract(program);
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_STREQ(e.what(), "Could not execute Setup.");
        }
        EXPECT_EQ(read_file(dest + "/notes.txt"), "just text\n");
        // A failed setup leaves the files behind, so they are removed here before the next case
        // extracts into the same folder.
        clean_up(dest);
    }
}

TEST_F(Extraction, FilesOfAnEarlierRunAreReplacedAndRemoved) {
    // Stands for the folder an earlier run left behind: a longer readme with mode 0755, and a
    // hidden file the new package does not carry.
    ASSERT_EQ(::mkdir(dest.c_str(), 0700), 0);
    write_file(dest + "/readme.txt", "old and longer text", 0755);
    write_file(dest + "/.left-over", "x");
    extract(pack({{"readme.txt", "new"}}, "true"));
    EXPECT_EQ(view.extracted["readme.txt"], "new");
    // The new contents replace the longer old ones entirely and the mode is reset to 0600. The
    // leftover hidden file disappears along with the folder.
    EXPECT_EQ(view.modes["readme.txt"], 0600u);
    EXPECT_FALSE(fs::exists(dest));
}

TEST_F(Extraction, ForeignExtractionFolderIsRefused) {
    fs::create_directory(dir / "elsewhere");
    // A link at the extraction folder's path is refused, and nothing is written into its target.
    fs::create_directory_symlink(dir / "elsewhere", dest);
    const auto program = pack({{"readme.txt", "x"}}, "true");
    EXPECT_THROW(extract(program), rt::Error);
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));

    fs::remove(dest);
    // A plain file at that path is refused too, and its contents stay as they were.
    write_file(dest, "a file in the way");
    EXPECT_THROW(extract(program), rt::Error);
    EXPECT_EQ(read_file(dest), "a file in the way");
}

TEST(CleanUp, RemovesFilesAndLinksButFollowsNoLink) {
    ScratchFolder dir;
    const std::string folder = dir / "Tarvenix_Temp";
    fs::create_directory(folder);
    write_file(dir / "precious", "keep me");
    write_file(folder + "/a", "a");
    write_file(folder + "/.hidden", "h");
    // The link points outside the folder; clean_up removes the link while its target keeps its
    // contents.
    fs::create_symlink(dir / "precious", folder + "/link");
    clean_up(folder);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(read_file(dir / "precious"), "keep me");

    // A folder inside stays, and so does the extraction folder around it.
    fs::create_directories(folder + "/sub");
    // clean_up removes only entries that are not folders, so sub survives, and the folder holding
    // it survives with it.
    write_file(folder + "/b", "b");
    clean_up(folder);
    EXPECT_TRUE(fs::exists(folder + "/sub"));
    EXPECT_FALSE(fs::exists(folder + "/b"));

    // Given a link to a folder, neither the link nor the folder's files are touched.
    fs::create_directory_symlink(folder, dir / "linked");
    write_file(folder + "/c", "c");
    clean_up(dir / "linked");
    EXPECT_TRUE(fs::exists(folder + "/c"));
}

// Hostile packages, written byte by byte.
struct HostileCase {
    const char* what;
    std::function<std::string()> package;  // the bytes behind the stub
    // A substring that the text of the expected error must contain.
    const char* message_part;
};

std::string header(std::int32_t volume_size = 0, const std::string& setup = "true") {
    const auto bytes = encode_header({volume_size, setup, ""});
    return std::string(bytes.begin(), bytes.end());
}

// more is the flag byte at offset 0. The cases below pass 2 (kMoreFiles) when another record
// should follow and the default 0 for the last file.
std::string record(const std::string& name, std::int32_t size, std::uint8_t more = 0) {
    const auto bytes = encode_record({more, size, name});
    return std::string(bytes.begin(), bytes.end());
}

// Reuses the Extraction fixture's folders and its extract, taking the package bytes from each
// case.
class HostilePackage : public Extraction, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostilePackage, IsRefusedWithoutWritingOutsideTheFolder) {
    // The program is written directly from the stub and the case's bytes, so the reader sees them
    // exactly as built, with no writer in between.
    write_file(dir / "pkg/setup", read_file(dir / "stub") + GetParam().package());
    try {
        extract(dir / "pkg/setup");
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message_part), std::string::npos)
            << e.what();
    }
    // Nothing besides the extraction folder appeared next to it or above it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "tmp dir"), fs::directory_iterator()), 1);
    // The four entries are "tmp dir", "in", "pkg" and "stub"; a setup.log or an escaped file would
    // make a fifth.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 4);
}

// Each case's what becomes its test name. In nul_in_name the NUL shows as "?" in the message. In
// cut_record, a's record says more follows, so the reader looks for b's record and finds only 9
// bytes of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostilePackage,
    testing::Values(
        HostileCase{"parent_folder", [] { return header() + record("../escape", 1) + "x"; },
                    "\"../escape\", which does not lie in the extraction folder"},
        HostileCase{"two_parents", [] { return header() + record("../../escape", 1) + "x"; },
                    "\"../../escape\""},
        HostileCase{"absolute", [] { return header() + record("/tmp/escape", 1) + "x"; },
                    "\"/tmp/escape\""},
        HostileCase{"dot_dot", [] { return header() + record("..", 1) + "x"; }, "\"..\""},
        HostileCase{"empty_name", [] { return header() + record("", 1) + "x"; }, "\"\""},
        HostileCase{"nul_in_name",
                    [] { return header() + record(std::string("ok\0/x", 5), 1) + "x"; },
                    "\"ok?/x\""},
        HostileCase{"setup_name_outside",
                    [] { return header(0, "../evil") + record("a", 1) + "x"; }, "\"../evil\""},
        HostileCase{"negative_size", [] { return header() + record("a", -5); },
                    "the file \"a\" has a negative size"},
        HostileCase{"cut_header", [] { return header().substr(0, 500); },
                    "ends in the middle of the header"},
        HostileCase{"no_package", [] { return std::string(); }, "ends in the middle of the header"},
        HostileCase{"cut_record",
                    [] { return header() + record("a", 1, 2) + "x" + record("b", 1).substr(0, 9); },
                    "ends in the middle of a file record"},
        HostileCase{"cut_data", [] { return header() + record("a", 100000) + "only this"; },
                    "ends in the middle of the file \"a\""},
        HostileCase{"negative_volume_size", [] { return header(-1) + record("a", 1) + "x"; },
                    "the volume size is negative"},
        HostileCase{"volume_too_small_for_header",
                    [] { return header(kFakeStubSize + 100) + record("a", 1) + "x"; },
                    "too small for the header"},
        HostileCase{"record_across_volume_end",
                    [] {
                        // Volume 1 holds the stub, the header, a's record and a's one byte, then
                        // just 100 bytes, too few for b's 517-byte record.
                        return header(kFakeStubSize + 772 + 517 + 1 + 100) + record("a", 1, 2) +
                               "x" + record("b", 1);
                    },
                    "a file record crosses the end of volume 1"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
