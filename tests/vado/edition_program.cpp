// What sets one dyno test program apart from the other editions' programs, which link the same
// test objects: the edition it tests and its output folder in the build tree.
#include <string_view>

#include "tests/support/test_support.hpp"
#include "tests/vado/vado_fixture.hpp"

namespace vado_test {
const std::string_view kEdition = VADO_EDITION;
}

namespace test_support {
const char* program_output_dir() {
    return TEST_OUTPUT_DIR;
}
}  // namespace test_support
