// The list-file format of the tire and gearing lists: records cut at every fourth ";".
#include "vado/list_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/error.hpp"
#include "tests/support/test_support.hpp"
#include "vado_fixture.hpp"

namespace {

using Reader = vado_test::StartedProgram;

TEST_F(Reader, CutsRecordsAtEveryFourthSemicolonSkippingOneByte) {
    struct Case {
        const char* text;
        std::vector<vado::ListRecord> records;
    };
    const Case cases[] = {
        {"a;b;c;1.3;\nd;e;f;2;\n", {{"a", "b", "c", "1.300"}, {"d", "e", "f", "2.000"}}},
        {"a;b;c;1.3;\nd;e;f;2;", {{"a", "b", "c", "1.300"}, {"d", "e", "f", "2.000"}}},
        // Any single byte is skipped; a second one belongs to the next name.
        {"a;b;c;x;Xd;e;f;;\r\ng;;;1,5;",
         {{"a", "b", "c", ""}, {"d", "e", "f", ""}, {"\ng", "", "", ""}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        test_support::write_file("t.txt", c.text);
        EXPECT_EQ(vado::read_list_table("t.txt"), c.records) << c.text;
    }
    test_support::write_file("t.txt", "a;b;c;1;\nd;e;");
    EXPECT_THROW(vado::read_list_table("t.txt"), rt::Error);
    EXPECT_THROW(vado::read_list_table("none.txt"), rt::Error);
}

}  // namespace
