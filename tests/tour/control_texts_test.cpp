// A tour of every window of the three programs on the screen the test program is given (one
// of the screens users have, see CMakeLists.txt): every control shows its whole text. The
// controls drawn in a smaller font than their own to fit are listed on the output.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "calc/head/operation_table.hpp"
#include "calc/portime/operation_table.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/script/operations.hpp"
#include "runtime/ui/realizer.hpp"
#include "tests/vado/result_fixture.hpp"
#include "vado/eraser_window.hpp"
#include "vado/hand_editors.hpp"
#include "vado/tire_calculator.hpp"
#include "vado/tire_lists.hpp"

namespace {

namespace fs = std::filesystem;
namespace gfx = rt::gfx;

// What of a text the widget cannot show in the font it is drawn with, or "" when all of it
// shows: the room is the box the widget's style draws its text in.
std::string cut_of(QWidget* w) {
    const QFontMetrics m(w->font());
    auto line = [&](const QString& text, const QRect& room) -> std::string {
        if (text.isEmpty()) return "";
        const int wide = m.horizontalAdvance(text);
        if (wide <= room.width() && m.height() <= room.height() + 1) return "";
        return "\"" + text.toStdString() + "\" needs " + std::to_string(wide) + " x " +
               std::to_string(m.height()) + " px, has " + std::to_string(room.width()) + " x " +
               std::to_string(room.height());
    };
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        return line(b->text(), b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b));
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {  // check box, radio button
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const auto element = qobject_cast<QRadioButton*>(b) ? QStyle::SE_RadioButtonContents
                                                            : QStyle::SE_CheckBoxContents;
        return line(b->text(), b->style()->subElementRect(element, &opt, b));
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {  // wraps at blanks
        if (l->text().isEmpty()) return "";
        const QRect room = l->contentsRect();
        const QRect used = m.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                          int(l->alignment()) | Qt::TextWordWrap, l->text());
        if (used.width() <= room.width() && used.height() <= room.height() + 1) return "";
        return "\"" + l->text().toStdString() + "\" needs " + std::to_string(used.width()) + " x " +
               std::to_string(used.height()) + " px, has " + std::to_string(room.width()) + " x " +
               std::to_string(room.height());
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {  // each row as it shows when chosen
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        const QRect room =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        for (int i = 0; i < c->count(); ++i)
            if (const std::string cut = line(c->itemText(i), room); !cut.empty()) return cut;
        return "";
    }
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        for (int i = 0; i < l->count(); ++i)
            if (const std::string cut = line(l->item(i)->text(), l->viewport()->rect());
                !cut.empty())
                return cut;
        return "";
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // An edit scrolls its text sideways (a recording's path is longer than any field);
        // its line must show whole.
        if (m.height() <= e->height()) return "";
        return "a line of " + std::to_string(m.height()) + " px in " + std::to_string(e->height());
    }
    return "";
}

class ControlTexts : public vado_test::ResultFixture {
  protected:
    // Looks at every control of every window on screen not seen before.
    void walk(const std::string& what) {
        for (gfx::Handle fig : gfx::tree().figures()) {
            if (!seen_.insert(fig).second || gfx::get(fig, "Visible").text() != "on") continue;
            std::string name = gfx::get(fig, "Name").text();
            if (name.empty()) name = gfx::get(fig, "Tag").text();
            const std::string window = what + " (" + name + ")";
            for (gfx::Handle h : gfx::findobj(fig, {{"Type", "uicontrol"}})) {
                if (gfx::get(h, "Visible").text() != "on") continue;
                QWidget* w = rt::ui::realizer().control(h);
                ASSERT_NE(w, nullptr) << window;
                ++controls_;
                const std::string cut = cut_of(w);
                EXPECT_EQ(cut, "") << window << ", " << gfx::get(h, "Style").text();
                const double asked = gfx::get(h, "FontSize").number();
                if (gfx::get(h, "FontUnits").text() == "points" &&
                    w->font().pointSizeF() < asked - 0.01)
                    std::cout << "smaller: " << window << " | " << vado_test::kEdition << " | "
                              << screen_ << " | " << gfx::get(h, "Style").text() << " \""
                              << gfx::get(h, "String").text() << "\" | " << asked << " pt -> "
                              << w->font().pointSizeF() << " pt\n";
            }
        }
    }

    // Opens an editor while the run waits in it: the walk, then the close box.
    void in_editor(const std::string& what, const std::function<void()>& open) {
        vado_test::ScriptedUser user;
        user.start({{[this] {
                         return !gfx::findobj({{"Name", st_.cut_File}}).empty();
                     },
                     [this, what] {
                         walk(what);
                         for (gfx::Handle h : gfx::findobj({{"Name", st_.cut_File}})) gfx::close(h);
                     }}});
        open();
        vado_test::serve_events();
    }

    std::set<gfx::Handle> seen_;
    int controls_ = 0;
    const std::string screen_ = std::to_string(QGuiApplication::primaryScreen()->size().width()) +
                                "x" +
                                std::to_string(QGuiApplication::primaryScreen()->size().height());
};

// Two seconds of a tone at 100 Hz on both channels.
vado::Channels tone(double fs) {
    std::vector<double> y(std::size_t(2 * fs));
    for (std::size_t k = 0; k < y.size(); ++k)
        y[k] = 0.5 * std::sin(2 * std::numbers::pi * 100 * double(k) / fs);
    return {y, y};
}

// Wheel pulses 20 times a second on both channels.
vado::Channels pulses(double fs) {
    std::vector<double> y(std::size_t(2 * fs));
    for (std::size_t k = 0; k < y.size(); ++k) y[k] = k % std::size_t(fs / 20) < 4 ? 2 : 0;
    return {y, y};
}

TEST_F(ControlTexts, EveryControlOfEveryWindowShowsItsWholeText) {
    SCOPED_TRACE(std::string(vado_test::kEdition) + " on " + screen_);
    walk("dyno");

    for (const char* table : {"tire_tab.txt", "gearing_tab.txt"})
        fs::copy_file(fs::path(PROJECT_DATA_DIR) / table, table);
    vado::wheel();
    vado::wheel_tab();
    vado::gearing_tab();
    vado_test::serve_events();
    walk("dyno");

    // A two-curve and a one-curve result window with three runs each, with the numbers a real
    // run gives (five-digit engine speeds, two decimals).
    set_text("wav_file", "/recordings/run.wav");
    for (int y_choice : {1, 5}) {
        for (int i = 0; i < 3; ++i) {
            std::vector<double> peaks =
                y_choice == 1 ? std::vector<double>{25.67, 19.1} : std::vector<double>{19.1};
            for (double& v : peaks) v *= 1 + 0.1 * i;
            const auto run = vado_test::ramp_run(400, 3432.92 - 100 * i, 11015.77 - 120 * i, peaks);
            vado::plot_diag(run.x, run.y, {0, 0, 1}, "Run " + std::to_string(i + 1), 1, y_choice,
                            1 + 0.01 * i);
        }
    }
    vado_test::serve_events();
    walk("dyno result");

    rt::script::set_program_table(&table_);
    const double fs = 8820;
    in_editor("dyno spectrum cut", [&] {
        vado::cut_file_spect(vado::share(tone(fs)), fs, {1, 2}, 1, st_, 1000, 10000);
    });
    in_editor("dyno pulse cut", [&] {
        vado::cut_file_digi(vado::share(pulses(fs)), fs, vado::PulseSource::wheel, 1.325, 1, st_);
    });
    in_editor("dyno eraser", [&] {
        vado::era_file_spect(vado::share(tone(fs)), fs, {1, 2}, 1, st_, 1000, 10000);
    });

    // The calculators, each on its own as its program runs it.
    gfx::close_all();
    vado_test::serve_events();
    for (const char* p :
         {"kugelQS_kugelKO.bmp", "dachQS_kugelKO.bmp", "dachQS_dachKO.bmp", "auslassmassen.bmp"})
        fs::copy_file(fs::path(PROJECT_DATA_DIR) / p, p);
    rt::script::set_program_table(&head::operation_table());
    rt::script::run_callback("head", head::operation_table());
    vado_test::serve_events();
    walk("head");
    // the other two shape pairs, chosen in the popups: piston 1 or 2 with head 1 or 2
    for (const auto& [piston, head] : {std::pair{1, 1}, std::pair{2, 2}}) {
        gfx::set(gfx::findobj({{"Tag", "popup_piston"}}).front(), {{"Value", piston}});
        gfx::set(gfx::findobj({{"Tag", "popup_head"}}).front(), {{"Value", head}});
        rt::script::run_callback("head", head::operation_table());
        vado_test::serve_events();
        seen_.clear();
        walk("head, piston " + std::to_string(piston) + ", head " + std::to_string(head));
    }
    gfx::close_all();
    vado_test::serve_events();
    rt::script::set_program_table(&portime::operation_table());
    portime::operation_table().call("portime");
    vado_test::serve_events();
    walk("portime");
    rt::script::set_program_table(nullptr);

    EXPECT_GT(controls_, 150) << "the tour saw every window";
}

}  // namespace
