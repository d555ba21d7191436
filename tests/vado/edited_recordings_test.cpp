// Saving from the hand editors: the target name, the overwrite question, the written file and
// the current recording afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "editor_support.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/signal/wav.hpp"
#include "tests/support/test_support.hpp"
#include "vado/eraser_window.hpp"
#include "vado/hand_editors.hpp"
#include "vado/main_window.hpp"

namespace {

namespace fs = std::filesystem;
namespace gfx = rt::gfx;
using rt::ui::DialogKind;
using vado::Channels;
using vado_test::EditorTest;

// Serves both as the sample rate and as the number of frames in one second, so one second of the
// axes spans 8820 frames.
constexpr int kRate = 8820;

// A 16-bit stereo recording of three seconds: a 100 Hz tone left, a ramp right.
void write_pcm16(const std::string& path) {
    // Three seconds give 3 * 8820 = 26460 frames.
    const std::size_t n = 3 * kRate;
    std::vector<std::int16_t> samples;
    const auto tone = vado_test::sweep(100, 100, kRate, n);
    for (std::size_t k = 0; k < n; ++k) {
        // The tone is scaled to the 16-bit range; with the sweep's default amplitude of 0.5 it
        // peaks near ±16384.
        samples.push_back(std::int16_t(std::lround(tone[k] * 32767)));
        // The right channel is a ramp that runs from -30000 to -3541 over the 26460 frames and
        // never wraps, so each frame holds a different value and a shifted cut would show.
        samples.push_back(std::int16_t(int(k % 60000) - 30000));
    }
    // Both helpers write the value's bytes in host order, and the WAV layout is little-endian.
    auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    // Two samples per frame of two bytes each: 26460 * 4 = 105840 data bytes.
    const std::uint32_t bytes = std::uint32_t(samples.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size counts "WAVE" (4), the format chunk with its header (24) and the data chunk
    // header (8), so 36 plus the data.
    u32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    // Plain 16-byte format chunk: PCM code 1, two channels, the rate, 8820 * 4 = 35280 bytes per
    // second, 4-byte frames, 16 bits.
    u32(o, 16);
    u16(o, 1);
    u16(o, 2);
    u32(o, kRate);
    u32(o, kRate * 4);
    u16(o, 4);
    u16(o, 16);
    o.write("data", 4);
    u32(o, bytes);
    o.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(bytes));
}

// Each test starts with source.wav on disk, named as the main window's recording, and its decoded
// channels in input.
class Saves : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        source = (folder_.dir() / "source.wav").string();
        write_pcm16(source);
        set_text("wav_file", source);
        // The expected values come through the same reader that later reads the written files, so
        // comparisons share one decoding.
        input = rt::signal::read_wav(source).channels;
    }
    std::string at_folder(const std::string& name) const { return (folder_.dir() / name).string(); }
    std::string recording() const { return prop("wav_file", "String").text(); }
    // Opens the spectrum cut window, runs the steps, and continues.
    vado::CutResult cut_window(std::vector<std::function<void()>> steps) {
        // Continuing is appended last so the run returns after the caller's steps; without it the
        // run would wait until the guard timer closes the window.
        steps.push_back([this] { press(st.cut_next); });
        user(steps);
        // Runs the cut window on a shared copy of input and blocks while the scripted user acts in
        // it.
        return vado::cut_file_spect(vado::share(input), kRate, {1}, 1, st, 1000, 10000);
    }

    std::string source;
    Channels input;
};

TEST_F(Saves, TheTargetNameAndTheOverwriteQuestion) {
    // A folder with a dot in its name checks that only a dot in the file name stops .wav from
    // being appended.
    fs::create_directory(folder_.dir() / "runs.old");
    struct Case {
        const char* what;
        std::string typed;
        std::string written;               // the file that must be written
        bool exists;                       // it holds "old" before
        std::vector<std::string> answers;  // to the question; none: the dialog is closed
        bool asked, writes;
    } cases[] = {
        {"a name without a dot gets .wav",
         at_folder("cut"),
         at_folder("cut.wav"),
         false,
         {},
         false,
         true},
        {"a dot only in a folder",
         at_folder("runs.old/test"),
         at_folder("runs.old/test"),
         false,
         {},
         false,
         true},
        {"an existing file, yes",
         at_folder("old.wav"),
         at_folder("old.wav"),
         true,
         {st.yes},
         true,
         true},
        {"an existing file, no",
         at_folder("old.wav"),
         at_folder("old.wav"),
         true,
         {st.no},
         true,
         false},
        {"an existing file, closed",
         at_folder("old.wav"),
         at_folder("old.wav"),
         true,
         {},
         true,
         false},
    };
    for (const auto& c : cases) {
        // Clears what an earlier case may have written, so a file exists only where the case says
        // so.
        fs::remove(c.written);
        // The content "old" lets a declined overwrite be proved by reading the file back.
        if (c.exists) std::ofstream(c.written) << "old";
        // A write in an earlier case makes its file the current recording, so each case starts
        // from the source again.
        set_text("wav_file", source);
        dialogs_.clear();
        // Answers are queued before the run; with none queued the question dialog counts as
        // closed.
        for (const auto& a : c.answers) dialogs_.answer_button(a);
        const auto r = cut_window({[&] { type_target(c.typed); }, [&] { press(st.save); }});
        ASSERT_TRUE(r.ok) << c.what;
        const auto questions = dialogs_.requests(DialogKind::Question);
        // The question comes once at most, and only when the target already exists.
        ASSERT_EQ(questions.size(), c.asked ? 1u : 0u) << c.what;
        if (c.asked) {
            // The message is the full path, a newline and the overwrite text; No is the default.
            EXPECT_EQ(questions[0].message, c.written + "\n" + st.file_overw) << c.what;
            EXPECT_EQ(questions[0].title, c.written) << c.what;
            EXPECT_EQ(questions[0].buttons, (std::vector<std::string>{st.yes, st.no})) << c.what;
            EXPECT_EQ(questions[0].default_button, st.no) << c.what;
        }
        if (c.writes) {
            EXPECT_EQ(rt::signal::read_wav(c.written).channels.size(), 2u) << c.what;
            // After a write, the main window's recording names the written file.
            EXPECT_EQ(recording(), c.written) << c.what << ": the written file is current";
            EXPECT_EQ(r.saved_as, c.written) << c.what << ": the window's report names it";
        } else {
            // Declined or closed, the old content stays and the recording is still the source.
            EXPECT_EQ(test_support::read_file(c.written), "old") << c.what;
            EXPECT_EQ(recording(), source) << c.what << ": the recording stays";
            EXPECT_EQ(r.saved_as, std::nullopt) << c.what;
        }
    }
}

TEST_F(Saves, TheCutIsWrittenAsFloatWithTheSameValuesAndSavingTwiceAsksTheSecondTime) {
    const std::string target = at_folder("cut.wav");
    // Catches the axes' limits after the second save.
    std::array<double, 2> lim{};
    // One Yes is queued, for the second save only.
    dialogs_.answer_button(st.yes);
    const auto r = cut_window({[&] {
                                   // Limits 1 to 2 s select frames 8820 to 17640.
                                   gfx::set(editor_axes(), {{"XLim", gfx::Value{1.0, 2.0}}});
                               },
                               [&] { type_target(target); }, [&] { press(st.save); },
                               [&] {
                                   // The first save wrote a new file, so nothing was asked; the
                                   // second press finds the file and asks.
                                   EXPECT_TRUE(dialogs_.requests(DialogKind::Question).empty());
                                   press(st.save);
                                   const auto l = gfx::get(editor_axes(), "XLim").numbers();
                                   lim = {l[0], l[1]};
                               }});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(dialogs_.requests(DialogKind::Question).size(), 1u);

    // 32-bit float, a plain 16-byte format chunk, the source's rate
    const std::string bytes = test_support::read_file(target);
    // Ensures the whole 44-byte header is there before fields are read at fixed offsets.
    ASSERT_GT(bytes.size(), 44u);
    auto u32 = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    // Offset 16 holds the format chunk size, 20 the format code (3 is IEEE float), 24 the rate,
    // and 32 block align in the low half with bits per sample in the high half.
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u32(20) & 0xFFFF, 3u);
    EXPECT_EQ(u32(24), std::uint32_t(kRate));
    EXPECT_EQ(u32(32) >> 16, 32u);

    // the rows strictly inside the interval, the 16-bit values unchanged
    const auto written = rt::signal::read_wav(target);
    ASSERT_EQ(written.channels.size(), 2u);
    // Strictly inside 8820..17640 means frames 8821..17639, which is 8819 = kRate - 1 frames.
    ASSERT_EQ(written.frames(), std::size_t(kRate) - 1);
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t k = 0; k < written.frames(); k += 97)
            EXPECT_EQ(written.channels[c][k], input[c][kRate + 1 + k]);
    // the cut window itself goes on with both ends
    EXPECT_EQ(r.y[0].size(), std::size_t(kRate) + 1);
}

TEST_F(Saves, TheFileButtonAsksForTheNameInTheRecordingsFolder) {
    fs::create_directory(folder_.dir() / "out");
    // Folder strings end in a slash because the dialog requests report folders that way.
    const std::string out = (folder_.dir() / "out").string() + "/";
    // chosen, cancelled, chosen and the question declined
    dialogs_.answer_file("picked", out);
    dialogs_.answer_cancel();
    dialogs_.answer_file("source.wav", folder_.dir().string() + "/");
    dialogs_.answer_button(st.no);
    std::string target_after_cancel, target_after_no, recording_after_no;
    // Reads the target field, tagged wav_cut_file.
    auto target = [&] {
        return gfx::get(gfx::findobj(editor(), {{"Tag", "wav_cut_file"}}).front(), "String").text();
    };
    const auto r = cut_window({[&] { press(st.get_file); },
                               [&] {
                                   // The first pick wrote picked.wav at once and made it the
                                   // current recording.
                                   EXPECT_EQ(recording(), out + "picked.wav");
                                   press(st.get_file);
                               },
                               [&] {
                                   target_after_cancel = target();
                                   press(st.get_file);
                               },
                               [&] {
                                   target_after_no = target();
                                   recording_after_no = recording();
                               }});
    ASSERT_TRUE(r.ok);
    const auto requests = dialogs_.requests(DialogKind::SaveFile);
    ASSERT_EQ(requests.size(), 3u);
    // The first dialog opens in the folder of the current recording, the source's.
    EXPECT_EQ(requests[0].folder, folder_.dir().string() + "/");
    EXPECT_EQ(requests[0].title, st.wav_files);
    std::vector<std::string> filters;
    for (const auto& f : requests[0].filters) filters.push_back(f.pattern + " " + f.label);
    EXPECT_EQ(filters, (std::vector<std::string>{"*.wav " + st.wav_file, "*.* " + st.all_file}));
    EXPECT_EQ(requests[1].folder, out) << "the written file is the current recording";
    // replacing the source is asked once, by the save: never by the dialog as well
    for (const auto& r : requests) {
        // Every request leaves the overwrite question to the caller and names no file to replace.
        EXPECT_TRUE(r.caller_asks);
        EXPECT_EQ(r.replaced, "");
    }
    EXPECT_EQ(dialogs_.requests(DialogKind::Question).size(), 1u);
    // Only the pick of the existing source.wav leads to a question.
    EXPECT_TRUE(fs::exists(out + "picked.wav"));
    // After the cancel the field still shows the name as picked, without the .wav that the written
    // file received.
    EXPECT_EQ(target_after_cancel, out + "picked");
    // the declined question leaves the chosen name in the target and the recording as it was
    EXPECT_EQ(target_after_no, folder_.dir().string() + "/source.wav");
    EXPECT_EQ(recording_after_no, out + "picked.wav");
    EXPECT_EQ(rt::signal::read_wav(source).channels, input) << "the source is not touched";
}

TEST_F(Saves, AFailedWriteChangesNothing) {
    // The folder missing does not exist, so the write must fail.
    const std::string target = at_folder("missing/cut.wav");
    testing::internal::CaptureStderr();
    const auto r = cut_window({[&] { type_target(target); }, [&] { press(st.save); }});
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(r.ok);
    // The failure goes to stderr and names the target.
    EXPECT_NE(err.find(target), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(recording(), source);
}

// Save and the file button write the cleaned recording that Done hands on, whatever the band
// factor: a whole one, a third, or a drum's.
TEST_F(Saves, TheEraserWritesWhatTheRunGoesOnWith) {
    // A factor that is neither whole nor a simple fraction, about 0.4417.
    const double drum = 4 / 1.5 * 1.325 / 8;
    struct Case {
        const char* what;
        double L;
        bool file_button;
    } cases[] = {
        {"Save, L 1", 1, false},
        {"Save, L 1/3", 1.0 / 3, false},
        {"Save, a drum's L", drum, false},
        {"file button, L 1/3", 1.0 / 3, true},
        {"file button, a drum's L", drum, true},
    };
    const std::string target = at_folder("clean.wav");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(target);
        set_text("wav_file", source);
        dialogs_.clear();
        // For the file button the dialog's answer supplies the name; otherwise it is typed.
        if (c.file_button) dialogs_.answer_file("clean.wav", folder_.dir().string() + "/");
        user({[&] {
                  // With L 1 the Save button's callback names the source, the channel list [2] and
                  // the factor 1.
                  if (c.L == 1) {
                      EXPECT_EQ(gfx::get(editor_control(st.save), "Callback").text(),
                                "save_wav_era('" + source + "',[2],1)");
                  }
                  if (c.file_button) {
                      press(st.get_file);
                  } else {
                      type_target(target);
                      press(st.save);
                  }
              },
              [&] { press(st.cut_done); }});
        // the band around the left channel's 100 Hz
        const auto r =
            vado::era_file_spect(vado::share(input), kRate, {2}, c.L, st, 1000 / c.L, 10000 / c.L);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(recording(), target);
        ASSERT_TRUE(fs::exists(target));
        const auto written = rt::signal::read_wav(target);
        ASSERT_EQ(written.channels.size(), 2u);
        // The file must hold exactly as many frames as the handed-on recording.
        ASSERT_EQ(written.frames(), r.y[0].size());
        for (std::size_t ch = 0; ch < 2; ++ch)
            for (std::size_t k = 0; k < written.frames(); ++k)
                ASSERT_NEAR(written.channels[ch][k], r.y[ch][k], 1e-7) << ch << " " << k;
    }
}

// An editor window left open by a run that failed while building it no longer holds its
// recording: Save and the file button say so before they ask anything, and write nothing; in
// the cut and in the eraser window alike.
TEST_F(Saves, AWindowWithoutItsRecordingAsksNothing) {
    const std::string old = at_folder("old.wav");
    // Content "old" shows any write.
    std::ofstream(old) << "old";
    // A silent pulse channel gives no speed; a channel that the recording lacks has no
    // spectrum. Either window stays, its run has ended.
    const Channels silent{std::vector<double>(3 * kRate), std::vector<double>(3 * kRate)};
    // A single channel, so the channel 2 asked for below is absent.
    const Channels mono{input[0]};
    const struct {
        const char* what;
        Channels recording;
        std::function<void(const vado::SharedChannels&)> failing_run;
    } windows[] = {
        {"pulse cut window", silent,
         [&](const vado::SharedChannels& y) {
             vado::cut_file_digi(y, kRate, vado::PulseSource::wheel, 1.325, 1, st, {1});
         }},
        {"eraser window", mono,
         [&](const vado::SharedChannels& y) {
             vado::era_file_spect(y, kRate, {2}, 1, st, 1000, 10000);
         }},
    };
    const std::string gone =
        vado_test::by_edition("Das Bearbeitungsfenster enthält seine Aufnahme nicht mehr.",
                              "The editor window no longer holds its recording.",
                              "La fenêtre d'édition ne contient plus son enregistrement.");
    for (const auto& window : windows) {
        SCOPED_TRACE(window.what);
        // Observes whether anyone still holds the recording once the failing run has ended.
        std::weak_ptr<const Channels> held;
        {
            // The scope drops the test's own pointer, so expiry can only mean the window let go
            // too.
            const vado::SharedChannels y = vado::share(window.recording);
            held = y;
            EXPECT_THROW(window.failing_run(y), rt::Error);
        }
        // The failed run leaves exactly one editor window open.
        ASSERT_EQ(gfx::findobj({{"Name", st.cut_File}}).size(), 1u);
        EXPECT_TRUE(held.expired()) << "the window let go of its recording";
        for (const std::string& button : {st.save, st.get_file}) {
            SCOPED_TRACE(button);
            dialogs_.clear();
            dialogs_.answer_file("old.wav", folder_.dir().string() + "/");
            // Answers are queued that would lead to a write if a button asked anything; the checks
            // below show none is used.
            dialogs_.answer_button(st.yes);
            type_target(old);
            testing::internal::CaptureStderr();
            press(button);
            // The button's work runs in the event loop, so it is served before stderr capture
            // ends.
            vado_test::serve_events();
            const std::string err = testing::internal::GetCapturedStderr();
            // The message appears alone, once, followed by a newline.
            EXPECT_EQ(err, gone + "\n");
            EXPECT_TRUE(dialogs_.requests(DialogKind::Question).empty());
            EXPECT_TRUE(dialogs_.requests(DialogKind::SaveFile).empty());
            EXPECT_EQ(test_support::read_file(old), "old");
            EXPECT_EQ(recording(), source);
        }
        // Closes the window, so the next case finds only its own.
        gfx::close(editor());
    }
}

// With the main window closed there is no current recording: the file button asks for the
// name in the folder of the editor's own recording and writes the file, as Save does.
TEST_F(Saves, TheFileButtonSavesWhenTheMainWindowIsClosed) {
    fs::create_directory(folder_.dir() / "out");
    const std::string out = (folder_.dir() / "out").string() + "/";
    for (const auto& window : vado_test::kSavingEditors) {
        SCOPED_TRACE(window.what);
        dialogs_.clear();
        fs::remove(out + "after.wav");
        dialogs_.answer_file("after.wav", out);
        // A value other than "" makes the check fail if the step never ran.
        std::string err = "unread";
        user({[&] {
                  // The main window closes while the editor waits, so no current recording
                  // remains.
                  gfx::close(vado::main_window());
                  testing::internal::CaptureStderr();
                  press(st.get_file);
                  vado_test::serve_events();
                  err = testing::internal::GetCapturedStderr();
              },
              [&] { press(window.eraser ? st.cut_done : st.cut_next); }});
        const std::optional<std::string> saved_as =
            window.eraser
                ? vado::era_file_spect(vado::share(input), kRate, {2}, 1, st, 1000, 10000).saved_as
                : vado::cut_file_spect(vado::share(input), kRate, {1}, 1, st, 1000, 10000).saved_as;
        // A run ended by the guard timer would make every check below meaningless.
        ASSERT_FALSE(timed_out);
        EXPECT_EQ(err, "");
        const auto requests = dialogs_.requests(DialogKind::SaveFile);
        ASSERT_EQ(requests.size(), 1u);
        // The folder is the one holding source.wav, not out.
        EXPECT_EQ(requests[0].folder, folder_.dir().string() + "/");
        ASSERT_TRUE(fs::exists(out + "after.wav"));
        EXPECT_EQ(rt::signal::read_wav(out + "after.wav").channels.size(), 2u);
        EXPECT_EQ(saved_as, out + "after.wav") << "the window's report names it";
        // the next case starts with the program anew
        gfx::close_all();
        vado_test::serve_events();
        // Empties the object tree, so the program started next builds its windows anew.
        gfx::tree().reset();
        vado::qor_vado();
        vado_test::serve_events();
        // The restarted main window needs the source again as its recording.
        set_text("wav_file", source);
    }
}

}  // namespace
