#pragma once
// File and folder helpers: existence tests, the folder part of a path and the atomic
// replacement every user file is written with (a temporary file in the same folder, renamed
// over the target only once it is complete, so a failed write leaves the old file intact).
#include <string>
#include <string_view>
#include <vector>

namespace rt::files {

// True when path names an existing regular file (a relative path counts from the working
// folder). Never throws.
bool is_file(const std::string& path);

// True when path names an existing folder. Never throws.
bool is_folder(const std::string& path);

// The folder part of a path: everything up to and including the last "/"; empty when the path
// holds no "/".
std::string folder_part(const std::string& path);

// The whole content of the file at path, as bytes. Throws rt::Error "Cannot read the <what>
// "path": the file cannot be opened" (or "cannot be read") when it cannot.
std::string read_whole_file(const std::string& path, std::string_view what = "file");

// Writes data to path atomically. Throws rt::Error naming the file when it cannot be written.
void write_file_atomic(const std::string& path, std::string_view data);
void write_file_atomic(const std::string& path, const std::vector<unsigned char>& data);

// A temporary file beside a target that replaces the target on commit() and is removed
// otherwise. For writers that need a file name of their own (libraries that open the file
// themselves).
class AtomicReplacement {
  public:
    explicit AtomicReplacement(std::string target);  // creates the empty temporary file
    ~AtomicReplacement();
    AtomicReplacement(const AtomicReplacement&) = delete;
    AtomicReplacement& operator=(const AtomicReplacement&) = delete;

    const std::string& temp_path() const { return temp_; }
    const std::string& target() const { return target_; }
    // Flushes the temporary file to disk and renames it over the target.
    void commit();

  private:
    std::string target_;
    std::string temp_;
    bool committed_ = false;
};

// The message of a failed write, shared by every writer: Cannot write the file "path": reason
std::string write_error_text(const std::string& path, const std::string& reason);
// The message of a failed read, shared by every reader: Cannot read the <what> "path": reason
std::string read_error_text(const std::string& path, std::string_view what,
                            const std::string& reason);

}  // namespace rt::files
