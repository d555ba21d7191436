#pragma once
// Helpers that tests in many folders need alike: the message of the error a call throws, a
// small file written and read whole, the output folder of the test program, a fixture that
// gives every test an empty folder of its own, and a cap on the size of the files written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "runtime/error.hpp"

namespace test_support {

// The message of the rt::Error that `f` throws; "(no error)" when it returns normally.
inline std::string message_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.what();
    }
    return "(no error)";
}

// The bytes of the file at path; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes data the whole content of the file at path.
inline void write_file(const std::filesystem::path& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

// The output folder of the program a test is linked into, for test objects that several
// programs share: they are compiled without TEST_OUTPUT_DIR and ask the program.
const char* program_output_dir();
#ifndef TEST_OUTPUT_DIR
#define TEST_OUTPUT_DIR ::test_support::program_output_dir()
#endif

// The full name of `name` in the test program's output folder in the build tree
// (TEST_OUTPUT_DIR, set by the CMake test helper): where a test leaves what a developer looks
// at afterwards, such as pictures and print files.
inline std::string output_path(const std::string& name) {
    return (std::filesystem::path(TEST_OUTPUT_DIR) / name).string();
}

// An empty folder under the system's temporary folder for each test, named after the test and
// the process (so test programs running side by side never share one), removed with everything
// in it when the test is over. Fixtures that add their own set-up call SetUp() first and
// TearDown() last.
class ScratchFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               (std::string(info->test_suite_name()) + "_" + std::to_string(::getpid()) + "_" +
                info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The full name of `name` in the folder.
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

// While it lives, a file may grow to `bytes` only: a write beyond fails as on a full disk
// (SIGXFSZ is ignored, so the write returns an error instead of ending the program). The limit
// and the signal's handler are restored when it goes, also when an assertion ends the test.
class FileSizeCap {
  public:
    explicit FileSizeCap(rlim_t bytes) {
        if (::getrlimit(RLIMIT_FSIZE, &before_) != 0) throw std::runtime_error("getrlimit");
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &handler_);
        rlimit capped = before_;
        capped.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &capped) != 0) {
            ::sigaction(SIGXFSZ, &handler_, nullptr);
            throw std::runtime_error("setrlimit");
        }
    }
    ~FileSizeCap() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::sigaction(SIGXFSZ, &handler_, nullptr);
    }
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

  private:
    rlimit before_{};
    struct sigaction handler_ {};
};

}  // namespace test_support
