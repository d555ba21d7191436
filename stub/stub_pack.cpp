// stub_pack: builds a setup package, the stub program with the package appended (and, with a
// volume size, continued in Disk%d.dat files beside it).
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "stub/package_writer.hpp"

namespace {

// Printed after each usage error and for --help.
const char* const kUsage =
    "usage: stub_pack --stub STUB --output SETUP_PROGRAM --setup NAME [--params TEMPLATE]\n"
    "                 [--volume-size BYTES] [--disk1] FILE...\n"
    "  --stub          the built stub program\n"
    "  --output        the self-extracting setup program to write\n"
    "  --setup         the file to start after extraction (a name inside the package,\n"
    "                  else a program found in PATH)\n"
    "  --params        its parameters; %s is the extraction folder with a trailing /, %% is %\n"
    "  --volume-size   bytes per volume file, the first counted with the stub (0: one volume)\n"
    "  --disk1         leave the program as the bare stub and start the package in Disk1.dat\n"
    "  FILE...         the files to pack, stored under their own names, in this order\n";

// Exit code 2 sets usage errors apart from failures while writing (1).
int usage_error(const std::string& message) {
    std::cerr << "stub_pack: " << message << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    stub::PackagePlan plan;
    bool have_setup = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Consumes the next argument as the option's value, so a value that starts with "--" is
        // not parsed as an option; it returns false when nothing follows.
        const auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        bool ok = true;
        std::string number;
        if (arg == "--stub") {
            ok = value(plan.stub_program);
        } else if (arg == "--output") {
            ok = value(plan.output);
        } else if (arg == "--setup") {
            // have_setup records that the option was given, so an empty --setup "" still counts,
            // while the other required values are checked by emptiness.
            ok = have_setup = value(plan.setup_name);
        } else if (arg == "--params") {
            ok = value(plan.setup_params);
        } else if (arg == "--volume-size") {
            ok = value(number);
            char* end = nullptr;
            // strtoll runs only when a value exists; otherwise `!ok` short-circuits before *end is
            // read. "12k" stops at 'k' and is refused, as are "-1" and 2147483648.
            const long long size = ok ? std::strtoll(number.c_str(), &end, 10) : 0;
            if (!ok || number.empty() || *end != '\0' || size < 0 || size > 0x7fffffff)
                return usage_error("--volume-size needs a number of bytes from 0 to 2147483647");
            // After the range check, the value fits in int32.
            plan.volume_size = static_cast<std::int32_t>(size);
        } else if (arg == "--disk1") {
            plan.package_in_disk1 = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg.starts_with("--")) {
            return usage_error("unknown option " + arg);
        } else {
            plan.files.push_back(arg);
        }
        // Missing values for the other options are reported here, after the chain; --volume-size
        // has already returned its own message.
        if (!ok) return usage_error(arg + " needs a value");
    }
    if (plan.stub_program.empty() || plan.output.empty() || !have_setup || plan.files.empty())
        return usage_error("--stub, --output, --setup and at least one file are needed");

    try {
        // write_package returns the paths it wrote, and they are printed one per line.
        for (const auto& path : stub::write_package(plan)) std::cout << path << "\n";
    } catch (const std::exception& e) {
        std::cerr << "stub_pack: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
