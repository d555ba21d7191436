#pragma once
// Small helpers shared by the extractor tests: a scratch folder, file contents, a stand-in
// for the stub program and a view that records what the extraction showed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "stub/sfx.hpp"
#include "stub/stub_size.hpp"

namespace stub_test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string templ = (fs::temp_directory_path() / "stub_test.XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = templ;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

inline std::string bytes_of(std::size_t size, unsigned seed) {
    std::string data(size, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& c : data) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return data;
}

inline void write_file(const std::string& path, const std::string& data, unsigned mode = 0644) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.close();
    ::chmod(path.c_str(), mode);
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A stand-in for the built stub: `size` bytes holding the StubSize marker with its 0.
inline void write_fake_stub(const std::string& path, std::size_t size) {
    std::string data = bytes_of(size, 99);
    const std::string marker(STUB_SIZE_MARKER, stub::kStubSizeMarkerLength + 1);
    data.replace(100, marker.size() + 4, marker + std::string(4, '\0'));
    write_file(path, data, 0755);
}

// The StubSize value a program file carries behind its marker.
inline std::int32_t patched_stub_size(const std::string& program) {
    const std::string data = read_file(program);
    const std::string marker(STUB_SIZE_MARKER, stub::kStubSizeMarkerLength + 1);
    const auto at = data.find(marker);
    if (at == std::string::npos) return -1;
    const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at + marker.size());
    return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24);
}

// Records what the extraction showed, and what the extraction folder held when extraction was
// over (before the setup program ran and the folder was cleaned up).
class RecordingView : public stub::ExtractView {
  public:
    struct FileShown {
        std::string name;
        std::int32_t size;
        std::vector<std::int32_t> positions;
    };

    explicit RecordingView(std::string dest = {}) : dest_(std::move(dest)) {}

    void start_file(const std::string& name, std::int32_t size) override {
        files.push_back({name, size, {}});
    }
    void set_position(std::int32_t written) override { files.back().positions.push_back(written); }
    void show_executing() override {
        executing = true;
        if (dest_.empty()) return;
        for (const auto& entry : fs::directory_iterator(dest_)) {
            const auto name = entry.path().filename().string();
            extracted[name] = read_file(entry.path().string());
            modes[name] = static_cast<unsigned>(entry.status().permissions()) & 0777u;
        }
    }

    std::vector<FileShown> files;
    bool executing = false;
    std::map<std::string, std::string> extracted;
    std::map<std::string, unsigned> modes;

  private:
    std::string dest_;
};

}  // namespace stub_test
