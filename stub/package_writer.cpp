/*
 * Builds a setup package: the stub program with its StubSize patched, followed by the header, then
 * a record and the data of each file, cut into volume files at the same boundaries the extractor
 * reads from. write_package checks every input before anything is written. VolumeWriter then
 * streams the blocks and data into a growing list of OutputFile objects. Each OutputFile stays
 * under a temporary name until finish() renames them all, and any exception removes the temporary
 * files as the objects are destroyed.
 */
#include "stub/package_writer.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "runtime/error.hpp"
#include "stub/extraction_folder.hpp"
#include "stub/package_format.hpp"
#include "stub/setup_command.hpp"
#include "stub/stub_size.hpp"

namespace stub {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
    throw rt::Error("Could not " + what + " \"" + path + "\": " + std::strerror(error) + ".");
}

// "/src/a.txt" gives "a.txt"; a path without "/" is returned whole.
std::string base_name(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<unsigned char> read_whole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("open", path, errno);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (in.bad()) fail("read", path, errno);
    return bytes;
}

// Sets StubSize in a copy of the stub program.
void patch_stub_size(std::vector<unsigned char>& program, const std::string& path,
                     std::int32_t stub_size) {
    // The terminating NUL is part of the pattern, so a longer string that only begins with the
    // marker text does not count as a match.
    const std::string marker(STUB_SIZE_MARKER, kStubSizeMarkerLength + 1);  // with its NUL
    auto found = program.end();
    // Every match is counted, so that a second copy of the marker is detected rather than one
    // being patched at random.
    int count = 0;
    for (auto it = program.begin();
         (it = std::search(it, program.end(), marker.begin(), marker.end())) != program.end();
         ++it) {
        found = it;
        ++count;
    }
    // The four bytes after the marker are where the int32 goes, so they must lie inside the
    // program.
    if (count != 1 || program.end() - found < static_cast<std::ptrdiff_t>(marker.size() + 4))
        throw rt::Error("\"" + path + "\" is not the stub program: its StubSize marker " +
                        (count == 0 ? "is missing." : "is not unique."));
    put_int32(&*found + marker.size(), stub_size);
}

// One output file, written under a temporary name in its folder and renamed by commit().
class OutputFile {
  public:
    // mkstemp replaces the XXXXXX and creates the file in the target's own folder, so the later
    // rename does not cross file systems.
    OutputFile(std::string path, mode_t mode)
        : path_(std::move(path)), temp_(path_ + ".XXXXXX"), mode_(mode) {
        const int fd = ::mkstemp(temp_.data());
        if (fd < 0) fail("create", path_, errno);
        file_ = ::fdopen(fd, "wb");
        if (file_ == nullptr) {
            ::close(fd);
            ::unlink(temp_.c_str());
            fail("create", path_, errno);
        }
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // A file that was never committed is unlinked, so an exception anywhere during packing leaves
    // only files from a complete run.
    ~OutputFile() {
        if (file_ != nullptr) std::fclose(file_);
        if (!committed_) ::unlink(temp_.c_str());
    }

    void write(const unsigned char* data, std::size_t size) {
        if (std::fwrite(data, 1, size, file_) != size) fail("write", path_, errno);
    }
    void close() {
        if (file_ == nullptr) return;
        // mkstemp creates the file with mode 0600, so the wanted mode is applied here; errno is
        // saved before fclose can change it.
        const bool mode_set = ::fchmod(::fileno(file_), mode_) == 0;
        const int error = errno;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!mode_set) fail("write", path_, error);
        if (!closed) fail("write", path_, errno);
    }
    void commit() {
        if (::rename(temp_.c_str(), path_.c_str()) != 0) fail("write", path_, errno);
        committed_ = true;
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::string temp_;
    mode_t mode_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
};

// The package as a stream of bytes cut into volumes exactly where the stub expects them.
class VolumeWriter {
  public:
    // The stub counts against the first volume. With volume_size 100000 and a 40000-byte stub, the
    // program file takes 60000 package bytes. With package_in_disk1, stub_size is 0 and Disk1.dat
    // opens at once for the whole first volume.
    VolumeWriter(const PackagePlan& plan, const std::vector<unsigned char>& program,
                 std::int32_t stub_size)
        : plan_(plan),
          folder_(folder_of(plan.output)),
          limited_(plan.volume_size != 0),
          capacity_(std::int64_t{plan.volume_size} - stub_size) {
        files_.push_back(std::make_unique<OutputFile>(plan.output, 0755));
        files_.back()->write(program.data(), program.size());
        if (plan.package_in_disk1) open_volume_file();
    }

    // A header or record: whole within one volume, or from the first byte of the next.
    void put_block(const unsigned char* data, std::size_t size, const std::string& what) {
        // A volume that is exactly full is closed first, so the block starts at byte 0 of the next
        // volume.
        if (limited_ && used_ == capacity_) next_volume();
        // Blocks are never split. With 1000 bytes of capacity and 600 used, a 517-byte record
        // finds only 400 bytes left and throws.
        if (limited_ && capacity_ - used_ < static_cast<std::int64_t>(size))
            throw rt::Error("The volume size " + std::to_string(plan_.volume_size) +
                            " does not fit the package: " + what +
                            " would cross the end of volume " + std::to_string(n_) + ".");
        files_.back()->write(data, size);
        used_ += static_cast<std::int64_t>(size);
    }

    // File data, which may continue in the next volume.
    void put_data(std::ifstream& in, std::int64_t size, const std::string& path) {
        std::vector<unsigned char> buffer(kCopyBufferSize);
        while (size > 0) {
            if (limited_ && used_ == capacity_) next_volume();
            std::int64_t piece = std::min<std::int64_t>(size, kCopyBufferSize);
            // A piece never runs past the end of the current volume; the next pass of the loop
            // moves on to the next volume.
            if (limited_) piece = std::min(piece, capacity_ - used_);
            in.read(reinterpret_cast<char*>(buffer.data()), piece);
            // A shorter read means the file shrank after its size was taken with stat.
            if (in.gcount() != piece) throw rt::Error("\"" + path + "\" changed while packing.");
            files_.back()->write(buffer.data(), static_cast<std::size_t>(piece));
            used_ += piece;
            size -= piece;
        }
    }

    // Every file is closed before any is renamed, so a failed close leaves all of them under
    // temporary names.
    std::vector<std::string> finish() {
        std::vector<std::string> paths;
        for (auto& file : files_) file->close();
        for (auto& file : files_) {
            file->commit();
            paths.push_back(file->path());
        }
        return paths;
    }

  private:
    void next_volume() {
        ++n_;
        // Volumes after the first hold the full volume_size, with no stub in front.
        capacity_ = plan_.volume_size;
        used_ = 0;
        open_volume_file();
    }
    void open_volume_file() {
        files_.back()->close();
        files_.push_back(
            std::make_unique<OutputFile>(folder_ + "Disk" + std::to_string(n_) + ".dat", 0644));
    }

    const PackagePlan& plan_;
    std::string folder_;
    bool limited_;
    std::int64_t capacity_;  // package bytes the current volume holds
    std::int64_t used_ = 0;
    // The first volume file is named Disk1.dat.
    int n_ = 1;
    std::vector<std::unique_ptr<OutputFile>> files_;
};

}  // namespace

std::vector<std::string> write_package(const PackagePlan& plan) {
    check_package_name(plan.setup_name);
    // The result is discarded; the call only throws on a template the stub could not split.
    setup_arguments(plan.setup_params, "/");  // refuses an unmatched quote
    if (plan.volume_size < 0) throw rt::Error("The volume size must not be negative.");

    std::vector<std::string> names;
    std::vector<std::int64_t> sizes;
    for (const auto& path : plan.files) {
        names.push_back(base_name(path));
        check_package_name(names.back());
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) fail("open", path, errno);
        if (!S_ISREG(st.st_mode)) throw rt::Error("\"" + path + "\" is not a file.");
        // The record stores the size as an int32.
        if (st.st_size > std::numeric_limits<std::int32_t>::max())
            throw rt::Error("\"" + path + "\" is too large for a setup package (2 GB at most).");
        sizes.push_back(st.st_size);
    }
    if (plan.files.empty()) throw rt::Error("A setup package needs at least one file.");

    std::vector<unsigned char> program = read_whole(plan.stub_program);
    if (program.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw rt::Error("\"" + plan.stub_program + "\" is too large to be the stub program.");
    // In Disk1 mode the program file carries no package bytes, so StubSize is 0.
    const auto stub_size =
        plan.package_in_disk1 ? std::int32_t{0} : static_cast<std::int32_t>(program.size());
    patch_stub_size(program, plan.stub_program, stub_size);
    // The header cannot be split, so the first volume must hold it. With volume_size 1000 and a
    // 300-byte stub, 700 bytes are less than 772, and the message asks for at least 1072.
    if (plan.volume_size != 0 &&
        std::int64_t{plan.volume_size} - stub_size < static_cast<std::int64_t>(kHeaderSize))
        throw rt::Error("The volume size " + std::to_string(plan.volume_size) +
                        " leaves no room for the header in the first volume (it must be at least " +
                        std::to_string(std::int64_t{stub_size} + kHeaderSize) + ").");

    VolumeWriter out(plan, program, stub_size);
    const auto header = encode_header({plan.volume_size, plan.setup_name, plan.setup_params});
    out.put_block(header.data(), header.size(), "the header");
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        // The last record's More is 0, which ends the extractor's loop.
        const bool last = i + 1 == plan.files.size();
        const auto record = encode_record(
            {last ? std::uint8_t{0} : kMoreFiles, static_cast<std::int32_t>(sizes[i]), names[i]});
        out.put_block(record.data(), record.size(), "the file record of \"" + names[i] + "\"");
        std::ifstream in(plan.files[i], std::ios::binary);
        if (!in) fail("open", plan.files[i], errno);
        out.put_data(in, sizes[i], plan.files[i]);
    }
    return out.finish();
}

}  // namespace stub
