// The package writer: the stub with StubSize set, the package behind it, and volumes cut where
// the extractor expects them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/error.hpp"
#include "stub/package_format.hpp"
#include "stub/package_writer.hpp"
#include "stub_test_support.hpp"

namespace {

using namespace stub;
using namespace stub_test;

// The packed program should start with these 3000 fake stub bytes, the value StubSize is expected
// to carry.
constexpr std::size_t kFakeStubSize = 3000;

class PackageWriter : public testing::Test {
  protected:
    void SetUp() override {
        write_fake_stub(dir / "stub", kFakeStubSize);
        write_file(dir / "a.txt", "hello");
        write_file(dir / "empty", "");
        write_file(dir / "data.bin", bytes_of(20000, 1));
    }

    PackagePlan plan(std::int32_t volume_size = 0) const {
        // Volume size 0 gives a single volume, and package_in_disk1 false keeps the package inside
        // the program file. The three files cover a short file, an empty one and one that is 20000
        // bytes long.
        return {dir / "stub",
                dir / "setup",
                "setup.sh",
                "/i %s",
                volume_size,
                false,
                {dir / "a.txt", dir / "empty", dir / "data.bin"}};
    }

    // The package bytes of every volume in order.
    std::string package_bytes(std::size_t skip) const {
        // The stub part of the first file is skipped, then Disk2.dat, Disk3.dat and so on are
        // appended until the first number with no file.
        std::string bytes = read_file(dir / "setup").substr(skip);
        for (int n = 2; fs::exists(dir / ("Disk" + std::to_string(n) + ".dat")); ++n)
            bytes += read_file(dir / ("Disk" + std::to_string(n) + ".dat"));
        return bytes;
    }

    ScratchFolder dir;
};

TEST_F(PackageWriter, SingleVolumeFollowsTheStubDirectly) {
    const auto written = write_package(plan());
    EXPECT_EQ(written, std::vector<std::string>{dir / "setup"});
    EXPECT_EQ(patched_stub_size(dir / "setup"), static_cast<std::int32_t>(kFakeStubSize));
    // The packed program is executable (mode 0755).
    EXPECT_TRUE(fs::status(dir / "setup").permissions() == fs::perms(0755));

    const std::string program = read_file(dir / "setup");
    // 3000 stub bytes + 772 header bytes + 3 × 517 record bytes + 5 + 0 + 20000 content bytes =
    // 25328.
    ASSERT_EQ(program.size(), kFakeStubSize + 772 + 3 * 517 + 5 + 0 + 20000);
    const auto at = [&](std::size_t offset) {
        return reinterpret_cast<const unsigned char*>(program.data() + offset);
    };
    HeaderBytes header;
    std::copy(at(kFakeStubSize), at(kFakeStubSize + 772), header.begin());
    const auto h = decode_header(header);
    // A single-volume package carries a VolumeSize of 0 in its header.
    EXPECT_EQ(h.VolumeSize, 0);
    EXPECT_EQ(h.SetupName, "setup.sh");
    EXPECT_EQ(h.SetupParams, "/i %s");

    std::size_t offset = kFakeStubSize + 772;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"a.txt", "hello"}, {"empty", ""}, {"data.bin", bytes_of(20000, 1)}};
    for (std::size_t i = 0; i < files.size(); ++i) {
        RecordBytes bytes;
        std::copy(at(offset), at(offset + 517), bytes.begin());
        const auto record = decode_record(bytes);
        // Every record but the last has More set to 2; the last has More set to 0.
        EXPECT_EQ(record.More, i + 1 < files.size() ? 2 : 0);
        EXPECT_EQ(record.FileName, files[i].first);
        ASSERT_EQ(record.FileSize, static_cast<std::int32_t>(files[i].second.size()));
        offset += 517;
        EXPECT_EQ(program.substr(offset, files[i].second.size()), files[i].second);
        offset += files[i].second.size();
    }
    // Nothing follows the last file's content.
    EXPECT_EQ(offset, program.size());
    // The stub in front is unchanged apart from its StubSize.
    std::string stub = read_file(dir / "stub");
    // Bytes 100 to 136 hold the marker that write_fake_stub placed there, with its StubSize, so
    // only they may differ from the stub.
    EXPECT_EQ(program.substr(0, 100), stub.substr(0, 100));
    EXPECT_EQ(program.substr(137, kFakeStubSize - 137), stub.substr(137));
}

TEST_F(PackageWriter, VolumesHoldVolumeSizeBytesEachAndContinueThePackage) {
    write_package(plan());
    // The single-volume package bytes are kept as the reference for the split package.
    std::string single = package_bytes(kFakeStubSize);
    fs::remove(dir / "setup");

    const auto written = write_package(plan(9000));
    EXPECT_EQ(written,
              (std::vector<std::string>{dir / "setup", dir / "Disk2.dat", dir / "Disk3.dat"}));
    // With a volume size of 9000, the first file holds the 3000 stub bytes and 6000 package bytes.
    // Disk2.dat holds 9000 bytes, and Disk3.dat holds the rest: 22328 − 6000 − 9000 = 7328.
    EXPECT_EQ(fs::file_size(dir / "setup"), 9000u);
    EXPECT_EQ(fs::file_size(dir / "Disk2.dat"), 9000u);
    EXPECT_EQ(fs::file_size(dir / "Disk3.dat"), single.size() - 6000 - 9000);
    // Apart from the volume size in the header, the volumes together are the single package.
    std::string joined = package_bytes(kFakeStubSize);
    // Offset 256 of the header holds VolumeSize; it is patched so that the two byte strings can be
    // compared whole.
    put_int32(reinterpret_cast<unsigned char*>(single.data()) + 256, 9000);
    EXPECT_EQ(joined, single);
}

TEST_F(PackageWriter, Disk1LeavesTheProgramAsTheBareStub) {
    auto s = plan(8000);
    s.package_in_disk1 = true;
    const auto written = write_package(s);
    EXPECT_EQ(written, (std::vector<std::string>{dir / "setup", dir / "Disk1.dat",
                                                 dir / "Disk2.dat", dir / "Disk3.dat"}));
    // The program file is a byte-for-byte copy of the stub, so StubSize keeps the marker's 0. The
    // 22328 package bytes fill Disk1.dat and Disk2.dat (8000 each) and Disk3.dat (6328).
    EXPECT_EQ(read_file(dir / "setup"), read_file(dir / "stub"));
    EXPECT_EQ(patched_stub_size(dir / "setup"), 0);
    EXPECT_EQ(fs::file_size(dir / "Disk1.dat"), 8000u);
    HeaderBytes header;
    const std::string disk1 = read_file(dir / "Disk1.dat");
    std::copy(disk1.begin(), disk1.begin() + 772, header.begin());
    EXPECT_EQ(decode_header(header).SetupName, "setup.sh");
}

// Each case has a label for the test name, a change to the valid plan, and a part of the expected
// error message.
struct Refusal {
    const char* what;
    std::function<void(PackagePlan&, const ScratchFolder&)> change;
    const char* message_part;
};

class PackageWriterRefusal : public PackageWriter, public testing::WithParamInterface<Refusal> {};

TEST_P(PackageWriterRefusal, WritesNothing) {
    auto s = plan();
    GetParam().change(s, dir);
    try {
        write_package(s);
        // FAIL() returns from the test, so the check for leftover files runs only after an error
        // was thrown.
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message_part), std::string::npos)
            << e.what();
    }
    // Only the inputs and the "twice" stub copy may remain: no program file and no volume.
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const auto name = entry.path().filename().string();
        EXPECT_TRUE(name == "stub" || name == "a.txt" || name == "empty" || name == "data.bin" ||
                    name == "twice")
            << "left behind: " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackageWriterRefusal,
    testing::Values(
        Refusal{"setup name with a folder",
                [](PackagePlan& s, const ScratchFolder&) { s.setup_name = "../setup.sh"; },
                "\"../setup.sh\""},
        Refusal{"absolute setup name",
                [](PackagePlan& s, const ScratchFolder&) { s.setup_name = "/bin/sh"; },
                "\"/bin/sh\""},
        Refusal{"file without a name",
                [](PackagePlan& s, const ScratchFolder& d) { s.files.push_back(d / ""); },
                "does not lie in the extraction folder"},
        Refusal{"unmatched quote",
                [](PackagePlan& s, const ScratchFolder&) { s.setup_params = "/i '%s"; },
                "unmatched quote"},
        Refusal{"missing file",
                [](PackagePlan& s, const ScratchFolder& d) { s.files.push_back(d / "gone"); },
                "Could not open"},
        Refusal{"header does not fit volume 1",
                [](PackagePlan& s, const ScratchFolder&) { s.volume_size = 3771; },
                "leaves no room for the header"},
        // 3000 + 772 + 517 + 5 + 517 = 4811: the record of "empty" would end 1 byte too late.
        Refusal{"record across a volume end",
                [](PackagePlan& s, const ScratchFolder&) { s.volume_size = 4810; },
                "the file record of \"empty\" would cross the end of volume 1"},
        Refusal{"negative volume size",
                [](PackagePlan& s, const ScratchFolder&) { s.volume_size = -1; }, "negative"},
        Refusal{"not a stub",
                [](PackagePlan& s, const ScratchFolder& d) { s.stub_program = d / "a.txt"; },
                "marker is missing"},
        Refusal{"marker twice",
                [](PackagePlan& s, const ScratchFolder& d) {
                    // Two copies of the stub back to back carry the marker twice.
                    write_file(d / "twice", read_file(d / "stub") + read_file(d / "stub"));
                    s.stub_program = d / "twice";
                },
                "marker is not unique"}),
    [](const auto& info) {
        // Parameterized test names may hold only letters, digits and '_', so every other character
        // of the label becomes '_'.
        std::string name = info.param.what;
        for (auto& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(PackageWriter, RecordMayStartAtTheFirstByteOfAVolume) {
    // 3000 + 772 + 517 + 5 = 4294: the record of "empty" opens volume 2.
    auto s = plan(4294);
    // The first volume ends exactly where the record of "empty" begins, so the whole record lies
    // in Disk2.dat and is accepted.
    write_package(s);
    EXPECT_EQ(fs::file_size(dir / "setup"), 4294u);
    const std::string disk2 = read_file(dir / "Disk2.dat");
    RecordBytes record;
    std::copy(disk2.begin(), disk2.begin() + 517, record.begin());
    EXPECT_EQ(decode_record(record).FileName, "empty");
}

}  // namespace
