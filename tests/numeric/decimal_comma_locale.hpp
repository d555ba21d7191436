#pragma once
// A Qt application switches the C library to the user's locale when it starts. This fixture
// does the same with a locale that writes numbers with a decimal comma, so that a test can
// check that numbers still read and print as the programs write them. Skipped when the
// machine has no such locale.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace numeric_test {

class DecimalCommaLocale : public testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::setlocale(LC_ALL, nullptr);
        for (const char* name :
             {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"}) {
            if (std::setlocale(LC_ALL, name) &&
                std::string(std::localeconv()->decimal_point) == ",")
                return;
        }
        std::setlocale(LC_ALL, previous_.c_str());
        GTEST_SKIP() << "this machine has no locale with a decimal comma";
    }
    void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

  private:
    std::string previous_;
};

}  // namespace numeric_test
