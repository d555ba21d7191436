/*
 * Holds the existence tests, path splitting, message texts and atomic writing declared beside it.
 * A write goes through AtomicReplacement. Its constructor creates an empty, randomly named
 * temporary file next to the target and gives it the old file's permissions. The caller fills that
 * file. commit() then flushes it to disk and renames it over the target, and a replacement
 * destroyed before that unlinks the temporary. write_file_atomic reopens the temporary, writes
 * every byte and closes it before committing, and each failure throws rt::Error worded by
 * write_error_text, with the target unchanged.
 */
#include "runtime/files/file_helpers.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "runtime/error.hpp"

namespace rt::files {

namespace fs = std::filesystem;

bool is_file(const std::string& path) {
    // The error_code overload reports a missing path or denied access as false instead of
    // throwing.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool is_folder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string folder_part(const std::string& path) {
    // Example: "a/b/c.mat" has its last slash at index 3, giving "a/b/"; "c.mat" gives an empty
    // string.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string write_error_text(const std::string& path, const std::string& reason) {
    return "Cannot write the file \"" + path + "\": " + reason;
}

std::string read_error_text(const std::string& path, std::string_view what,
                            const std::string& reason) {
    return "Cannot read the " + std::string(what) + " \"" + path + "\": " + reason;
}

namespace {

std::string errno_text(int err) {
    return std::strerror(err);
}

// Opens a new, uniquely named file beside target; returns its descriptor and name.
int create_temp_beside(const std::string& target, std::string& temp) {
    // One generator per thread, seeded once, so writers on different threads draw names without
    // sharing state.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        // A draw of 0x1f gives ".000000000000001f.tmp": 21 characters plus the terminator, inside
        // the 24-byte buffer.
        std::snprintf(suffix, sizeof suffix, ".%016llx.tmp",
                      static_cast<unsigned long long>(rng()));
        temp = target + suffix;
        // Mode 0666 lets the umask decide, as for any newly created file.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL makes open fail with EEXIST when the name is taken, so only a file this call
        // created is returned; a taken name draws another, up to 100 tries.
        if (fd >= 0) return fd;
        // Any other failure, such as a missing folder or no permission, would recur for every
        // name, so it ends at once with the system's reason.
        if (errno != EEXIST) throw rt::Error(write_error_text(target, errno_text(errno)));
    }
    throw rt::Error(write_error_text(target, "no temporary file name is free"));
}

// Keeps the permissions of a file that is being replaced.
void copy_mode_of_existing(const std::string& target, int fd) {
    struct stat st {};
    // Only an existing regular file lends its mode; when stat fails because there is no file yet,
    // the temporary keeps its umask-derived mode. 07777 keeps the permission, setuid, setgid and
    // sticky bits and drops the file-type bits.
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
}

void write_all(int fd, const char* data, std::size_t size, const std::string& target) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw rt::Error(write_error_text(target, errno_text(errno)));
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace

AtomicReplacement::AtomicReplacement(std::string target) : target_(std::move(target)) {
    // Both checks run before any temporary exists, so these errors leave nothing on disk.
    if (target_.empty()) throw rt::Error(write_error_text(target_, "the file name is empty"));
    if (is_folder(target_)) throw rt::Error(write_error_text(target_, "it is a folder"));
    const int fd = create_temp_beside(target_, temp_);
    // The descriptor only serves creation and the mode; writers reopen temp_path() by name, so it
    // is closed here.
    copy_mode_of_existing(target_, fd);
    ::close(fd);
}

AtomicReplacement::~AtomicReplacement() {
    // Any failure before the rename leaves committed_ false, so the temporary is removed; after a
    // successful rename its name no longer exists and nothing is unlinked.
    if (!committed_) ::unlink(temp_.c_str());
}

void AtomicReplacement::commit() {
    // fsync on a fresh descriptor flushes whatever earlier writers put into the file, so the data
    // reaches the disk before the rename makes it visible under the target's name.
    const int fd = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // errno is saved first because close may overwrite it.
        const int err = errno;
        if (fd >= 0) ::close(fd);
        throw rt::Error(write_error_text(target_, errno_text(err)));
    }
    ::close(fd);
    // rename inside one folder swaps the target in one step: readers see the old file or the new
    // one, never a part.
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        throw rt::Error(write_error_text(target_, errno_text(errno)));
    committed_ = true;
}

std::string read_whole_file(const std::string& path, std::string_view what) {
    auto fail = [&](const char* reason) { return rt::Error(read_error_text(path, what, reason)); };
    std::ifstream in(path, std::ios::binary);
    if (!in) throw fail("the file cannot be opened");
    std::ostringstream data;
    data << in.rdbuf();
    // bad() reports a read error; reaching the end sets only eof, which is no failure.
    if (in.bad()) throw fail("the file cannot be read");
    return data.str();
}

void write_file_atomic(const std::string& path, std::string_view data) {
    AtomicReplacement replacement(path);
    const int fd = ::open(replacement.temp_path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) throw rt::Error(write_error_text(path, errno_text(errno)));
    try {
        write_all(fd, data.data(), data.size(), path);
    } catch (...) {
        ::close(fd);
        // The descriptor is closed before the error travels on; the replacement's destructor then
        // removes the temporary.
        throw;
    }
    // close can report a delayed write error, so it is checked before the rename.
    if (::close(fd) != 0) throw rt::Error(write_error_text(path, errno_text(errno)));
    replacement.commit();
}

void write_file_atomic(const std::string& path, const std::vector<unsigned char>& data) {
    // The bytes are viewed as chars without copying; an empty vector writes an empty file.
    write_file_atomic(path,
                      std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

}  // namespace rt::files
