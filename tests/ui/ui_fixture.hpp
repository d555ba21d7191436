#pragma once
// A window test: a fresh tree, scripted dialogs and a small operation table whose entries
// record that they ran.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/error.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/script/operations.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/event_loop.hpp"
#include "runtime/ui/language.hpp"
#include "runtime/ui/program.hpp"
#include "runtime/ui/realizer.hpp"

namespace rt::ui::testing {

using gfx::Handle;
using gfx::Value;

// Installs the English texts again when it goes, also when an assertion ends the test that
// switched to another language: the tests after it expect the texts' own words.
struct EnglishAfterwards {
    EnglishAfterwards() = default;
    EnglishAfterwards(const EnglishAfterwards&) = delete;
    EnglishAfterwards& operator=(const EnglishAfterwards&) = delete;
    ~EnglishAfterwards() { use_qt_and_platform_translations("en"); }
};

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gfx::tree().reset();
        realizer();
        set_dialogs(&scripted);
        script::set_program_table(&table);
    }
    void TearDown() override {
        gfx::close_all();
        serve();
        set_dialogs(nullptr);
        script::set_program_table(nullptr);
    }

    // An operation that records its name in `ran` and then does `extra`.
    void op(const std::string& name, std::function<void()> extra = {}) {
        table.add({name,
                   [this, name, extra](const script::Args&, int) {
                       ran.push_back(name);
                       if (extra) extra();
                       return script::Outs{};
                   },
                   0, 0});
    }

    // Runs what the events queued (callbacks run from the queue).
    static void serve() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // A window of the given client area size in pixels, without menu bar and toolbar.
    static Handle window(int w, int h, gfx::Props extra = {}) {
        gfx::Props p{{"Units", "pixels"},
                     {"Position", Value{100, 100, double(w), double(h)}},
                     {"MenuBar", "none"},
                     {"NumberTitle", "off"}};
        p.insert(p.end(), extra.begin(), extra.end());
        Handle f = gfx::figure(p);
        serve();
        return f;
    }

    static QWidget* client_area(Handle fig) { return realizer().client_area(fig); }
    template <class W = QWidget>
    static W* widget(Handle h) {
        return qobject_cast<W*>(realizer().control(h));
    }

    script::OperationTable table;
    std::vector<std::string> ran;
    ScriptedDialogs scripted;
};

}  // namespace rt::ui::testing
