#pragma once
// Shared by the dyno program's tests: which edition the test program was linked with, and a
// fixture that starts the program in a fresh working folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/error.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/realizer.hpp"
#include "vado/main_window.hpp"
#include "vado/program_start.hpp"

namespace vado_test {

// "de", "en" or "fr": set by the program the tests are linked into (edition_program.cpp).
extern const std::string_view kEdition;

// Picks the German, English or French entry for the edition under test.
inline std::string by_edition(std::string de, std::string en, std::string fr) {
    if (kEdition == "de") return de;
    if (kEdition == "en") return en;
    return fr;
}
inline int by_edition(int de, int en, int fr) {
    return kEdition == "de" ? de : kEdition == "en" ? en : fr;
}

// A fresh working folder that the test runs in; the previous one is restored afterwards.
class WorkFolder {
  public:
    WorkFolder() {
        previous_ = std::filesystem::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // the process id keeps test runs side by side (another build, a sanitizer run) apart
        dir_ = std::filesystem::temp_directory_path() /
               ("vado_test_" + std::string(kEdition) + "_" + info->test_suite_name() + "_" +
                info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }
    ~WorkFolder() {
        std::filesystem::current_path(previous_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path previous_, dir_;
};

// Serves what Qt has pending.
void serve_events();

// A user scripted to act in windows the program opens while it waits in them: each step runs
// from the event loop once its window is there (ready()), after the events before it have
// been served. The program opens such a window only after its own work (reading, converting,
// a progress window that serves events meanwhile), so a fixed delay may come too early on a
// loaded machine. The steps not yet run when the user is destroyed are dropped.
class ScriptedUser {
  public:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void start(std::vector<Step> steps);

  private:
    struct Script {
        std::vector<Step> steps;
        std::size_t next = 0;
    };
    static void schedule(const std::shared_ptr<Script>& script);

    std::shared_ptr<Script> script_;
};

// The program just started in a fresh working folder without a start configuration, its
// windows on screen and its dialogs answered by the test.
class StartedProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::gfx::tree().reset();
        rt::ui::realizer();
        rt::ui::set_dialogs(&dialogs_);
        vado::qor_vado();
        serve_events();
    }
    void TearDown() override {
        rt::gfx::close_all();
        serve_events();
        rt::ui::set_dialogs(nullptr);
        rt::gfx::tree().reset();
    }

    rt::gfx::Value prop(std::string_view tag, std::string_view name) const {
        return rt::gfx::get(vado::main_control(tag), name);
    }
    void set_text(std::string_view tag, const std::string& text) {
        rt::gfx::set(vado::main_control(tag), {{"String", text}});
    }
    void set_value(std::string_view tag, double v) {
        rt::gfx::set(vado::main_control(tag), {{"Value", v}});
    }

    WorkFolder folder_;
    rt::ui::ScriptedDialogs dialogs_;
};

}  // namespace vado_test
