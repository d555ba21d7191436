#pragma once
// Reading the setup package volume by volume into the extraction folder, running the setup
// program it names and removing what was unpacked.
#include <array>
#include <cstdint>
#include <string>

#include "stub/package_format.hpp"

namespace stub {

class Dialogs;

// What the extraction shows while it works (the extract window in the program).
class ExtractView {
  public:
    virtual ~ExtractView() = default;
    // A new file begins: its name and size (the progress range).
    virtual void start_file(const std::string& name, std::int32_t size) = 0;
    // Bytes of the current file written so far.
    virtual void set_position(std::int32_t written) = 0;
    // Extraction is over; the setup program starts.
    virtual void show_executing() = 0;
};

// Thrown when the user cancels a volume prompt: the program then ends at once with exit
// code 0, leaving what was extracted.
struct Cancelled {};

class TSFX {
  public:
    // `src_dir` is the folder of the volume files, `self_path` the program's own file (volume 1
    // when `stub_size` > 0, the package starting at that offset).
    TSFX(const std::string& src_dir, const std::string& self_path, std::int32_t stub_size,
         ExtractView& view, Dialogs& dialogs);

    // Unpacks every file into `dest` (created when missing), starts the setup program, waits
    // for it, then deletes the files and the folder. Errors throw rt::Error and leave what was
    // extracted; a cancelled volume prompt throws Cancelled.
    void Extract(const std::string& dest);

    std::int32_t StubSize;
    std::string SrcDir;
    TSFXHeader Header;
    TSFXFileRecord FileRecord;

  private:
    std::string volume_path(int n) const;
    void wait_for_volume(const std::string& path, int n);

    std::string self_path_;
    ExtractView& view_;
    Dialogs& dialogs_;
    std::array<unsigned char, kCopyBufferSize> buffer_{};
};

}  // namespace stub
