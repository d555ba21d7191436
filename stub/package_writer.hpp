#pragma once
// Writes a setup package: the stub program with its StubSize set and the package appended, and,
// with a volume size, the package continued in Disk%d.dat files beside it.
#include <cstdint>
#include <string>
#include <vector>

namespace stub {

struct PackagePlan {
    std::string stub_program;  // the built stub
    std::string output;        // the setup program to write; volume files go beside it
    std::string setup_name;    // the program to start after extraction
    std::string setup_params;  // its parameter template ("%s": the extraction folder)
    // Bytes per volume file, the first counted with the stub in front; 0: one volume.
    std::int32_t volume_size = 0;
    // StubSize 0: the program is the bare stub and the package starts in Disk1.dat.
    bool package_in_disk1 = false;
    std::vector<std::string> files;  // stored under their own names, in this order
};

// Writes the files and returns their paths (the program first, then the volume files). Every
// file is written under a temporary name and renamed at the end, so a failure leaves no half
// package. Throws rt::Error when a name, the template or the volume size cannot make a package
// that the stub reads back.
std::vector<std::string> write_package(const PackagePlan& plan);

}  // namespace stub
