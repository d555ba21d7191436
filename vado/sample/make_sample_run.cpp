// Writes the sample recording: make_sample_run FILE (data/sample_run.wav in the project).
#include <cstdio>
#include <exception>

#include "runtime/files/file_helpers.hpp"
#include "vado/sample/sample_recording.hpp"

// Writes the bytes of sample_run_wav() to the one file named on the command line through
// rt::files::write_file_atomic; a wrong argument count returns 2, and a thrown std::exception
// prints its message and returns 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_run FILE\n");
        return 2;
    }
    try {
        rt::files::write_file_atomic(argv[1], vado::sample::sample_run_wav());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
