/*
 * Unpacks a setup package into a destination folder, runs the setup program it names, then removes
 * the unpacked files. The package follows the stub inside the program file, or starts in Disk1.dat
 * when StubSize is 0, and may continue in later DiskN.dat volumes. Extract drives everything: the
 * next_volume lambda opens volumes in turn, prompting through Dialogs until each one exists, and
 * decodes the header from volume 1. Each file record is then read, and the file's bytes are copied
 * in buffer-sized pieces, moving to the next volume whenever the current one's byte budget is used
 * up. File turns every failed system call into an rt::Error naming the path, and turns an early
 * end of file into a "damaged" error.
 */
#include "stub/sfx.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/error.hpp"
#include "stub/dialogs.hpp"
#include "stub/extraction_folder.hpp"
#include "stub/run_and_wait.hpp"
#include "stub/setup_command.hpp"

namespace stub {

namespace {

// Takes the error code as an argument and builds a message of the form: Could not <what> "<path>":
// <system reason>.
[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
    throw rt::Error("Could not " + what + " \"" + path + "\": " + std::strerror(error) + ".");
}

// Used for package content that is cut off or inconsistent, as opposed to failed system calls.
[[noreturn]] void damaged(const std::string& detail) {
    throw rt::Error("The setup package is damaged: " + detail + ".");
}

// A file descriptor whose every operation is checked.
class File {
  public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    // The new object starts with fd_ at -1, so after the swap the moved-from File holds no
    // descriptor and its destructor does nothing.
    File(File&& other) noexcept { *this = std::move(other); }
    // Swapping hands the target's old descriptor to the source, which closes it when it is
    // destroyed; Extract closes `volume` before assigning, so that descriptor is -1 there.
    File& operator=(File&& other) noexcept {
        std::swap(fd_, other.fd_);
        std::swap(path_, other.path_);
        return *this;
    }
    // Closes without checking; only close() reports a failed close.
    ~File() {
        if (fd_ >= 0) ::close(fd_);
    }

    // O_CLOEXEC keeps the descriptor from being inherited by a program this process later
    // executes.
    static File open_volume(const std::string& path) {
        return File(::open(path.c_str(), O_RDONLY | O_CLOEXEC), path, "open");
    }

    // Replaces any file of that name; the new file is readable and writable by the user only.
    static File create(const std::string& path) {
        // O_NOFOLLOW makes the open fail when the final path component is a symlink, and O_TRUNC
        // empties an existing file; the 0600 mode only applies to a newly created file, so fchmod
        // sets it for an existing one too.
        File file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600),
                  path, "create");
        if (::fchmod(file.fd_, S_IRUSR | S_IWUSR) != 0) fail("create", path, errno);
        return file;
    }

    bool is_open() const { return fd_ >= 0; }

    // Any result other than the requested offset, including -1, is treated as failure.
    void seek(off_t offset) {
        if (::lseek(fd_, offset, SEEK_SET) != offset) fail("seek in", path_, errno);
    }

    // Reads exactly `size` bytes; an end of file before them means the package is cut off.
    void read_exact(unsigned char* data, std::size_t size, const std::string& what) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got = ::read(fd_, data + done, size - done);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) fail("read", path_, errno);
            if (got == 0) damaged("\"" + path_ + "\" ends in the middle of " + what);
            done += static_cast<std::size_t>(got);
        }
    }

    void write_all(const unsigned char* data, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t put = ::write(fd_, data + done, size - done);
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) fail("write", path_, errno);
            done += static_cast<std::size_t>(put);
        }
    }

    // fd_ is cleared before ::close, so the destructor will not close the descriptor a second time
    // even when this close throws.
    void close() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) fail("close", path_, errno);
    }

  private:
    // A negative descriptor means the open failed; `what` is the verb used in the message ("open"
    // or "create").
    File(int fd, std::string path, const char* what) : fd_(fd), path_(std::move(path)) {
        if (fd_ < 0) fail(what, path_, errno);
    }

    int fd_ = -1;
    std::string path_;
};

}  // namespace

// The trailing slash lets volume_path and Extract append names directly.
TSFX::TSFX(const std::string& src_dir, const std::string& self_path, std::int32_t stub_size,
           ExtractView& view, Dialogs& dialogs)
    : StubSize(stub_size),
      SrcDir(AddTrailingSlash(src_dir)),
      self_path_(self_path),
      view_(view),
      dialogs_(dialogs) {}

// Volume 1 is the program file itself when the package is embedded; otherwise, and for every later
// volume, it is SrcDir plus a name such as "Disk3.dat" for n = 3.
std::string TSFX::volume_path(int n) const {
    if (n == 1 && StubSize > 0) return self_path_;
    return SrcDir + "Disk" + std::to_string(n) + ".dat";
}

// Only checks that the path exists, repeating the prompt until it does; the later open can still
// fail and throw.
void TSFX::wait_for_volume(const std::string& path, int n) {
    struct stat st {};
    while (::stat(path.c_str(), &st) != 0) {
        if (!dialogs_.ask_ok_cancel("Insert Disk", "Please insert Disk " + std::to_string(n) + "."))
            throw Cancelled{};
    }
}

void TSFX::Extract(const std::string& dest) {
    prepare_extraction_folder(dest);
    const std::string dir = AddTrailingSlash(dest);

    // n: volume number; a: package bytes consumed of the current volume; limit: the package
    // bytes the current volume holds (no limit for a single volume).
    int n = 0;
    std::int64_t a = 0;
    std::int64_t limit = 0;
    bool limited = false;
    // The volume currently being read; it is closed before the next one is opened.
    File volume;

    // Later volumes are read from their first byte with a budget of VolumeSize. Volume 1 counts
    // the stub in VolumeSize, so with VolumeSize 1000000 and StubSize 200000 it holds 800000
    // package bytes, the header included.
    const auto next_volume = [&] {
        if (volume.is_open()) volume.close();
        ++n;
        const std::string path = volume_path(n);
        wait_for_volume(path, n);
        volume = File::open_volume(path);
        a = 0;
        // The header is decoded only from volume 1, so later volumes reuse its VolumeSize.
        if (n > 1) {
            limit = Header.VolumeSize;
            return;
        }
        if (StubSize > 0) volume.seek(StubSize);
        HeaderBytes header{};
        volume.read_exact(header.data(), header.size(), "the header");
        // Header bytes count against the first volume's budget.
        a = kHeaderSize;
        Header = decode_header(header);
        check_package_name(Header.SetupName);
        if (Header.VolumeSize < 0) damaged("the volume size is negative");
        limited = Header.VolumeSize != 0;
        limit = std::int64_t{Header.VolumeSize} - StubSize;
        if (limited && limit < static_cast<std::int64_t>(kHeaderSize))
            damaged("the first volume is too small for the header");
    };

    next_volume();
    for (;;) {
        // A record may begin at the first byte of the next volume, never across its end.
        if (limited && a == limit) next_volume();
        if (limited && limit - a < static_cast<std::int64_t>(kRecordSize))
            damaged("a file record crosses the end of volume " + std::to_string(n));
        RecordBytes record{};
        volume.read_exact(record.data(), record.size(), "a file record");
        a += kRecordSize;
        FileRecord = decode_record(record);
        check_package_name(FileRecord.FileName);
        if (FileRecord.FileSize < 0)
            damaged("the file \"" + FileRecord.FileName + "\" has a negative size");

        // A name that repeats in the package truncates and replaces the file written earlier.
        File file = File::create(dir + FileRecord.FileName);
        view_.start_file(FileRecord.FileName, FileRecord.FileSize);
        // Each piece is at most the bytes still missing, so sum never passes FileSize; a size of 0
        // skips the loop and leaves an empty file.
        std::int32_t sum = 0;
        while (sum < FileRecord.FileSize) {
            // Unlike records, file data may continue into the next volume.
            if (limited && a == limit) next_volume();
            // Example: with 5000 bytes of the file left, 3000 left in the volume and a buffer of
            // at least 3000, 3000 bytes are copied; the next pass opens the next volume for the
            // other 2000.
            std::int64_t piece = std::min<std::int64_t>(kCopyBufferSize, FileRecord.FileSize - sum);
            if (limited) piece = std::min(piece, limit - a);
            const auto bytes = static_cast<std::size_t>(piece);
            volume.read_exact(buffer_.data(), bytes, "the file \"" + FileRecord.FileName + "\"");
            file.write_all(buffer_.data(), bytes);
            a += piece;
            sum += static_cast<std::int32_t>(piece);
            view_.set_position(sum);
        }
        file.close();
        // A volume that is used up exactly at the end of a file is released here; if more records
        // follow, next_volume opens the next one.
        if (limited && a == limit) volume.close();
        if (FileRecord.More == 0) break;
    }
    if (volume.is_open()) volume.close();
    view_.show_executing();

    // The setup program: the extracted file when there is one (made executable: the package
    // carries no permissions), else the name as written, looked up in PATH.
    std::string program = dir + Header.SetupName;
    struct stat st {};
    // lstat does not follow a symlink, so a link is not chmod-ed, but its path is still the one
    // run; the chmod result is not checked.
    if (::lstat(program.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) ::chmod(program.c_str(), S_IRWXU);
    } else {
        program = Header.SetupName;
    }
    RunAndWait(program, setup_arguments(Header.SetupParams, dir));
    // Reached only when RunAndWait returns; any exception skips the cleanup and leaves the
    // extracted files.
    clean_up(dest);
}

}  // namespace stub
