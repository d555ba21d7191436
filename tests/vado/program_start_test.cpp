// The program's start: root defaults, the main window, and the start configuration.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "runtime/files/mat_file.hpp"
#include "vado/parameter_files.hpp"
#include "vado/program_start.hpp"
#include "vado/text_table.hpp"
#include "vado_fixture.hpp"

namespace {

namespace gfx = rt::gfx;

// Records the order of the root's defaults and of what the start prints.
class StartRecorder : public gfx::TreeObserver {
  public:
    // Keeps a reference to the fixture's console stream, which must outlive the recorder.
    // ProgramStart declares console_ before recorder_, so the stream is built first.
    explicit StartRecorder(std::ostringstream& console) : console_(console) {}
    // Counts each UI-control change made after anything was printed. A start that sets all
    // controls before printing its line leaves the count at 0.
    void changed(gfx::Handle h, const std::string&) override {
        if (gfx::tree().type_of(h) == gfx::Type::UIControl && !console_.str().empty())
            ++changes_after_console_line;
    }
    int changes_after_console_line = 0;

  private:
    std::ostringstream& console_;
};

class ProgramStart : public ::testing::Test {
  protected:
    // Starts the program with the console captured.
    void start() {
        // Clears the object tree, so the start builds its root defaults and window on an empty
        // tree.
        gfx::tree().reset();
        gfx::tree().add_observer(&recorder_);
        // Sends cout into console_ for the start, keeping the previous buffer to put back.
        auto* old = std::cout.rdbuf(console_.rdbuf());
        try {
            vado::qor_vado();
        } catch (...) {
            std::cout.rdbuf(old);
            gfx::tree().remove_observer(&recorder_);
            throw;
        }
        std::cout.rdbuf(old);
        gfx::tree().remove_observer(&recorder_);
    }
    // Clears the tree after each test, so windows from one test do not reach the next.
    void TearDown() override { gfx::tree().reset(); }

    // The work folder the tests write qor_vado_start.cfg into.
    vado_test::WorkFolder folder_;
    std::ostringstream console_;
    StartRecorder recorder_{console_};
};

TEST_F(ProgramStart, SetsTheRootDefaultsAndPrintsNothingWithoutAStartFile) {
    start();
    EXPECT_EQ(gfx::get(gfx::kRoot, "DefaultFigurePaperType").text(), "A4");
    EXPECT_EQ(gfx::get(gfx::kRoot, "DefaultFigureUnits").text(), "centimeters");
    EXPECT_EQ(gfx::get(gfx::kRoot, "DefaultFigurePaperUnits").text(), "centimeters");
    EXPECT_EQ(gfx::get(gfx::kRoot, "DefaultUicontrolUnits").text(), "normalized");
    // A window opened later measures in centimetres and places its controls in fractions.
    const gfx::Handle later = gfx::figure();
    EXPECT_EQ(gfx::get(later, "Units").text(), "centimeters");
    EXPECT_EQ(gfx::get(gfx::uicontrol(later), "Units").text(), "normalized");
    // Without qor_vado_start.cfg, the start prints nothing.
    EXPECT_EQ(console_.str(), "");
}

TEST_F(ProgramStart, LoadsTheStartConfigurationBeforeItSaysSo) {
    vado::RunParameters p;
    p.m = 95.5, p.cw = 0.6, p.r = 7.1, p.u = 1.2, p.l = 6, p.fl = 0.5, p.J = 2.5, p.ur = 1.1,
    p.A = 0.5, p.W = 2, p.komment = 1, p.cutvmax = 0, p.sig_ch1 = 1, p.sig_ch2 = 3, p.xaxis = 2,
    p.yaxis = 5, p.wav_kom = 1, p.T = 25, p.P = 990, p.tit = "Start", p.mr = 2000, p.Mr = 12000,
    p.cbh = 0, p.fro = 0.02;
    // Writes the start file under the name the start looks for, in the working folder.
    rt::files::save_mat("qor_vado_start.cfg", vado::parameter_file_variables(p, "run.wav"));
    start();
    EXPECT_EQ(console_.str(), "loading qor_vado_start.cfg\n");
    // Every control change came before the line was printed, so the line reports a load already
    // done.
    EXPECT_EQ(recorder_.changes_after_console_line, 0);
    EXPECT_EQ(gfx::get(vado::main_control("total_mass"), "String").text(), "95.5");
    EXPECT_EQ(gfx::get(vado::main_control("wav_file"), "String").text(), "run.wav");
    // The drum pair 1 and 3 shows cylin_perim and the roll_sens label.
    EXPECT_EQ(gfx::get(vado::main_control("cylin_perim"), "Visible").text(), "on");
    EXPECT_EQ(gfx::get(vado::main_control("wheel_sens_txt"), "String").text(),
              vado::strings().roll_sens);
}

TEST_F(ProgramStart, AnUnreadableStartConfigurationStopsBeforeTheLine) {
    std::ofstream("qor_vado_start.cfg") << "not a parameter file";
    // A malformed start file throws before anything is printed. The main window already exists by
    // then and keeps its start-up text "200.0".
    EXPECT_THROW(start(), rt::Error);
    EXPECT_EQ(console_.str(), "");
    // The window stands with its defaults.
    EXPECT_EQ(gfx::get(vado::main_control("total_mass"), "String").text(), "200.0");
}

}  // namespace
