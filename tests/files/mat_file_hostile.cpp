// Parameter files that lie about what they hold, and saves that the disk cuts short.
#include <gtest/gtest.h>
#include <matio.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"
#include "runtime/files/mat_file.hpp"
#include "tests/support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace rt::files;
using test_support::message_of;

// What save_par writes: numbers and texts, about 1.8 kB.
std::vector<MatVariable> parameter_set(double m) {
    std::vector<MatVariable> vars;
    for (const char* name : {"m",       "cw",      "r",       "u",     "l",     "fl",  "J",  "ur",
                             "komment", "wav_kom", "cutvmax", "xaxis", "yaxis", "A",   "W",  "sig1",
                             "sig2",    "T",       "P",       "mr",    "Mr",    "cbh", "fro"})
        vars.push_back({name, std::vector<double>{m++}});
    vars.push_back({"tit", std::string("Run 3 – Straße")});
    vars.push_back({"wavfile", std::string("/home/u/runs/run3.wav")});
    return vars;
}

class HostileMatFile : public test_support::ScratchFolderTest {
  protected:
    // A file matio writes from one variable made by the caller.
    std::string write_with_matio(const std::string& name, matvar_t* var,
                                 matio_compression compression = MAT_COMPRESSION_NONE) {
        const std::string file = path(name);
        mat_t* mat = Mat_CreateVer(file.c_str(), nullptr, MAT_FT_MAT5);
        EXPECT_NE(mat, nullptr);
        EXPECT_EQ(Mat_VarWrite(mat, var, compression), 0);
        Mat_VarFree(var);
        Mat_Close(mat);
        return file;
    }
    std::string write_bytes(const std::string& name, const std::string& bytes) {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    std::string variable_error(const std::string& file, const std::string& name,
                               const std::string& reason) {
        return "Variable \"" + name + "\" " + reason + " in the MAT file \"" + file + "\".";
    }
};

// Kinds a parameter file never holds are refused by name, however matio stored them.
TEST_F(HostileMatFile, OnlyRealDenseDoublesAndCharacterRowsAreRead) {
    std::vector<std::string> files;
    {
        // sparse 3 x 3 and 1000 x 1000 identities (the small one read as pointer bits, the
        // large one read past its 48-byte record)
        for (std::size_t n : {std::size_t(3), std::size_t(1000)}) {
            std::vector<mat_uint32_t> ir(n), jc(n + 1);
            std::vector<double> values(n, 1.0);
            for (std::size_t k = 0; k < n; ++k) ir[k] = mat_uint32_t(k), jc[k] = mat_uint32_t(k);
            jc[n] = mat_uint32_t(n);
            mat_sparse_t sparse{};
            sparse.nzmax = sparse.nir = sparse.ndata = int(n);
            sparse.njc = int(n + 1);
            sparse.ir = ir.data();
            sparse.jc = jc.data();
            sparse.data = values.data();
            size_t dims[2] = {n, n};
            files.push_back(write_with_matio("sparse" + std::to_string(n) + ".cfg",
                                             Mat_VarCreate("m", MAT_C_SPARSE, MAT_T_DOUBLE, 2, dims,
                                                           &sparse, MAT_F_DONT_COPY_DATA)));
        }
    }
    double re[2] = {1, 2}, im[2] = {3, 4};
    mat_complex_split_t z{re, im};
    size_t row2[2] = {1, 2};
    files.push_back(
        write_with_matio("complex.cfg", Mat_VarCreate("m", MAT_C_DOUBLE, MAT_T_DOUBLE, 2, row2, &z,
                                                      MAT_F_COMPLEX | MAT_F_DONT_COPY_DATA)));
    std::int32_t ints[2] = {1, 2};
    files.push_back(write_with_matio("int32.cfg", Mat_VarCreate("m", MAT_C_INT32, MAT_T_INT32, 2,
                                                                row2, ints, MAT_F_DONT_COPY_DATA)));
    std::uint8_t truth[2] = {1, 0};
    files.push_back(
        write_with_matio("logical.cfg", Mat_VarCreate("m", MAT_C_UINT8, MAT_T_UINT8, 2, row2, truth,
                                                      MAT_F_LOGICAL | MAT_F_DONT_COPY_DATA)));
    char16_t two_rows[4] = {u'a', u'b', u'c', u'd'};
    size_t square[2] = {2, 2};
    files.push_back(write_with_matio(
        "char_rows.cfg",
        Mat_VarCreate("m", MAT_C_CHAR, MAT_T_UINT16, 2, square, two_rows, MAT_F_DONT_COPY_DATA)));
    double cube[8] = {};
    size_t dims3[3] = {2, 2, 2};
    files.push_back(write_with_matio("cube.cfg", Mat_VarCreate("m", MAT_C_DOUBLE, MAT_T_DOUBLE, 3,
                                                               dims3, cube, MAT_F_DONT_COPY_DATA)));
    matvar_t* cells[2] = {Mat_VarCreate(nullptr, MAT_C_DOUBLE, MAT_T_DOUBLE, 2, row2, re, 0),
                          nullptr};
    size_t one[2] = {1, 1};
    files.push_back(
        write_with_matio("cell.cfg", Mat_VarCreate("m", MAT_C_CELL, MAT_T_CELL, 2, one, cells, 0)));

    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(message_of([&] { load_mat(file, {}); }),
                  variable_error(file, "m", "has an unsupported type"));
    }
}

// Sizes are checked against the bytes that are there: a claim of 100 million elements in a
// small file, a file cut off in the middle of a variable or of its header.
TEST_F(HostileMatFile, SizesMustFitTheFile) {
    const std::string good = path("good.cfg");
    save_mat(good, {{"m", std::vector<double>{1, 2, 3}}, {"tit", std::string("ok")}});
    const std::string bytes = test_support::read_file(good);
    // header 128, matrix tag 8, flags 16, then the size element's tag: columns at 164
    ASSERT_EQ(bytes.substr(0, 6), "MATLAB");
    std::string huge = bytes;
    const std::int32_t columns = 100000000;
    std::memcpy(huge.data() + 164, &columns, 4);
    const std::string claim = write_bytes("claim.cfg", huge);
    EXPECT_EQ(message_of([&] { load_mat(claim, {"m"}); }),
              variable_error(claim, "m", "is damaged (its size does not match its data)"));

    for (std::size_t cut : {std::size_t(200), std::size_t(185), std::size_t(180)}) {
        const std::string file = write_bytes("cut.cfg", bytes.substr(0, cut));
        SCOPED_TRACE(cut);
        EXPECT_EQ(message_of([&] { load_mat(file, {"m"}); }),
                  variable_error(file, "m", "is cut off"));
    }
    // cut before the variable's name
    for (std::size_t cut : {std::size_t(131), std::size_t(140), std::size_t(170)}) {
        const std::string file = write_bytes("cut.cfg", bytes.substr(0, cut));
        SCOPED_TRACE(cut);
        EXPECT_EQ(message_of([&] { load_mat(file, {"m"}); }),
                  "Cannot read the MAT file \"" + file + "\": the file is cut off");
    }
    // cut off in the second variable: the whole file is refused, naming it
    const std::string second = write_bytes("second.cfg", bytes.substr(0, bytes.size() - 4));
    EXPECT_EQ(message_of([&] { load_mat(second, {"m"}); }),
              variable_error(second, "tit", "is cut off"));
    EXPECT_EQ(std::get<std::vector<double>>(load_mat(good, {"m"})[0]),
              (std::vector<double>{1, 2, 3}));
}

// Files written compressed (as most parameter files from elsewhere are) read the same; their
// compressed part is held to the same checks.
TEST_F(HostileMatFile, CompressedVariables) {
    double row[3] = {1.5, -2, 3};
    size_t dims[2] = {1, 3};
    const std::string file = write_with_matio(
        "zipped.cfg",
        Mat_VarCreate("m", MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims, row, MAT_F_DONT_COPY_DATA),
        MAT_COMPRESSION_ZLIB);
    EXPECT_EQ(std::get<std::vector<double>>(load_mat(file, {"m"})[0]),
              (std::vector<double>{1.5, -2, 3}));
    const std::string bytes = test_support::read_file(file);
    const std::string cut = write_bytes("cut.cfg", bytes.substr(0, bytes.size() - 5));
    EXPECT_EQ(message_of([&] { load_mat(cut, {"m"}); }),
              "Cannot read the MAT file \"" + cut + "\": the file is cut off");

    // a compressed element whose matrix claims 100 MB from a few bytes
    const std::uint32_t claim[2] = {14, 100000000};
    std::string inner(reinterpret_cast<const char*>(claim), sizeof claim);
    inner += std::string(64, '\0');
    uLongf packed_size = compressBound(uLong(inner.size()));
    std::string packed(packed_size, '\0');
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                       reinterpret_cast<const Bytef*>(inner.data()), uLong(inner.size())),
              Z_OK);
    packed.resize(packed_size);
    const std::uint32_t tag[2] = {15, std::uint32_t(packed.size())};
    const std::string bomb =
        write_bytes("bomb.cfg", bytes.substr(0, 128) +
                                    std::string(reinterpret_cast<const char*>(tag), 8) + packed);
    EXPECT_EQ(message_of([&] { load_mat(bomb, {"m"}); }),
              "Cannot read the MAT file \"" + bomb + "\": the file is damaged");
}

// A file from a big-endian machine reads the same.
TEST_F(HostileMatFile, BigEndianFilesRead) {
    auto be32 = [](std::uint32_t v) {
        std::string s(4, '\0');
        for (int k = 0; k < 4; ++k) s[std::size_t(k)] = char(v >> (24 - 8 * k));
        return s;
    };
    std::string header(116, ' ');
    header.replace(0, 10, "MATLAB 5.0");
    header += std::string(8, '\0') + std::string("\x01\x00", 2) + "MI";
    std::string value(8, '\0');
    const double x = 2.25;
    std::uint64_t bits;
    std::memcpy(&bits, &x, 8);
    for (int k = 0; k < 8; ++k) value[std::size_t(k)] = char(bits >> (56 - 8 * k));
    const std::string matrix = be32(6) + be32(8) + be32(6) + be32(0)               // flags: double
                               + be32(5) + be32(8) + be32(1) + be32(1)             // size 1 x 1
                               + be32((1u << 16) | 1) + std::string("m\0\0\0", 4)  // name
                               + be32(9) + be32(8) + value;
    const std::string file =
        write_bytes("be.cfg", header + be32(14) + be32(std::uint32_t(matrix.size())) + matrix);
    EXPECT_EQ(std::get<std::vector<double>>(load_mat(file, {"m"})[0]), std::vector<double>{2.25});
}

// Every write failing at any byte of the file: the save reports it, naming the file, and
// the old file stays as it was with no temporary file beside it. The limit on the size of
// files this process may write makes each write beyond it fail.
TEST_F(HostileMatFile, AFailedWriteAnywhereKeepsTheOldFile) {
    const std::string file = path("p.cfg");
    save_mat(file, parameter_set(1));
    const std::string old = test_support::read_file(file);
    const std::string probe = path("probe.cfg");
    save_mat(probe, parameter_set(100));
    const std::size_t full = test_support::read_file(probe).size();
    fs::remove(probe);
    ASSERT_GT(full, 1000u);

    std::vector<std::size_t> saved_anyway;
    std::vector<std::string> messages;
    // every byte of the header and the first variables, then every fifth (which meets every
    // position within the 8-byte blocks of the format)
    for (std::size_t limit = 0; limit < full; limit += limit < 256 ? 1 : 5) {
        std::string m;
        {
            const test_support::FileSizeCap cap(limit);
            m = message_of([&] { save_mat(file, parameter_set(100)); });
        }
        if (m == "(no error)")
            saved_anyway.push_back(limit);
        else if (messages.empty() || messages.back() != m)
            messages.push_back(m);
    }

    EXPECT_TRUE(saved_anyway.empty()) << saved_anyway.size() << " saves reported success";
    for (const std::string& m : messages)
        EXPECT_EQ(m.rfind("Cannot write the file \"" + file + "\": ", 0), 0u) << m;
    EXPECT_EQ(test_support::read_file(file), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
    save_mat(file, parameter_set(100));
    EXPECT_EQ(mat_scalar(load_mat_variable(file, "m"), "m"), 100);
}

// The same on a real full file system: a small tmpfs of our own, where the test may mount one
// (as root); skipped otherwise.
class FullDisk : public HostileMatFile {
  protected:
    void SetUp() override {
        HostileMatFile::SetUp();
        mount_point_ = dir_ / "disk";
        fs::create_directories(mount_point_);
        // a mount namespace of our own, so nothing outside the test ever sees the mount
        if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mount_point_.c_str(), "tmpfs", 0, "size=128k") != 0)
            GTEST_SKIP() << "no small file system can be mounted here (needs root): "
                         << std::strerror(errno);
        mounted_ = true;
    }
    void TearDown() override {
        if (mounted_) umount2(mount_point_.c_str(), MNT_DETACH);
        HostileMatFile::TearDown();
    }
    // Fills the file system up to `free_bytes` left.
    void fill_leaving(std::size_t free_bytes) {
        const std::string filler = (mount_point_ / "filler").string();
        {
            std::ofstream out(filler, std::ios::binary);
            const std::string block(4096, 'x');
            while (out.write(block.data(), std::streamsize(block.size()))) {
            }
        }
        const auto size = fs::file_size(filler);
        fs::resize_file(filler, size > free_bytes ? size - free_bytes : 0);
    }
    fs::path mount_point_;
    bool mounted_ = false;
};

TEST_F(FullDisk, ASaveThatDoesNotFitKeepsTheOldFile) {
    const std::string file = (mount_point_ / "p.cfg").string();
    save_mat(file, parameter_set(1));
    const std::string old = test_support::read_file(file);
    std::vector<MatVariable> big = parameter_set(100);
    big.push_back({"trace", std::vector<double>(10000, 0.5)});  // 80 kB

    fill_leaving(0);
    EXPECT_EQ(message_of([&] {
                  save_mat(file, parameter_set(100));
              }).rfind("Cannot write the file \"" + file + "\": ", 0),
              0u);
    EXPECT_EQ(test_support::read_file(file), old);

    fill_leaving(20 * 1024);
    EXPECT_EQ(message_of([&] {
                  save_mat(file, big);
              }).rfind("Cannot write the file \"" + file + "\": ", 0),
              0u);
    EXPECT_EQ(test_support::read_file(file), old);
    // nothing left behind but the old file and the filler
    EXPECT_EQ(std::distance(fs::directory_iterator(mount_point_), {}), 2);
}

}  // namespace
