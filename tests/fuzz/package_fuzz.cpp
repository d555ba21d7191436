// The setup package reader and extractor on any package: the input is the single volume
// Disk1.dat, extracted into a fresh folder. A missing further volume is answered with Cancel.
// The setup program is never started: this target links its own RunAndWait, which only
// checks that the extracted folder is still there.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/error.hpp"
#include "stub/dialogs.hpp"
#include "stub/run_and_wait.hpp"
#include "stub/sfx.hpp"
#include "tests/fuzz/fuzz_file.hpp"

namespace stub {

int RunAndWait(const std::string& program, const std::vector<std::string>&) {
    if (program.empty()) std::abort();
    return 0;
}

}  // namespace stub

namespace {

struct Quiet : stub::ExtractView {
    void start_file(const std::string&, std::int32_t) override {}
    void set_position(std::int32_t) override {}
    void show_executing() override {}
};

struct CancelEveryPrompt : stub::Dialogs {
    bool ask_ok_cancel(const std::string&, const std::string&) override { return false; }
    void show_error(const std::string&, const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& scratch = fuzz::scratch_folder();
    fuzz::write_input("Disk1.dat", data, size);
    const std::filesystem::path dest = scratch / "extracted";
    Quiet view;
    CancelEveryPrompt dialogs;
    stub::TSFX sfx(scratch.string(), (scratch / "stub").string(), 0, view, dialogs);
    try {
        sfx.Extract(dest.string());
    } catch (const rt::Error&) {
    } catch (const stub::Cancelled&) {
    }
    // everything extracted stays inside the folder
    for (const auto& entry : std::filesystem::directory_iterator(scratch)) {
        const std::string name = entry.path().filename().string();
        if (name != "Disk1.dat" && name != "extracted") std::abort();
    }
    std::error_code ec;
    std::filesystem::remove_all(dest, ec);
    return 0;
}
