#pragma once
// For readers that take a file name: each input is written to one scratch file of the fuzzing
// process and read back from there. The scratch folder lies in memory (/dev/shm) where the
// machine has one: the readers take the same path through the file system, and a disk file
// system's journal would otherwise cost more than the reading itself.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzz {

// The scratch folder of this process, made once and removed at exit.
inline const std::filesystem::path& scratch_folder() {
    static const struct Folder {
        std::filesystem::path path;
        Folder() {
            const std::filesystem::path shm = "/dev/shm";
            const std::filesystem::path base = ::access(shm.c_str(), W_OK | X_OK) == 0
                                                   ? shm
                                                   : std::filesystem::temp_directory_path();
            path = base / ("suite_fuzz_" + std::to_string(::getpid()));
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } folder;
    return folder.path;
}

// Writes the input as `name` in the scratch folder and returns the file's full name.
inline std::string write_input(const std::string& name, const std::uint8_t* data,
                               std::size_t size) {
    const std::string file = (scratch_folder() / name).string();
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return file;
}

}  // namespace fuzz
