#pragma once
// Helpers that tests in many folders need alike: the message of the error a call throws, a
// small file written and read whole, the output folder of the test program, and a fixture that
// gives every test an empty folder of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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

}  // namespace test_support
