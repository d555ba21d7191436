#include "vado/edited_recordings.hpp"

#include <optional>

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"
#include "runtime/signal/wav.hpp"
#include "runtime/ui/dialogs.hpp"
#include "vado/compute/recording_edits.hpp"
#include "vado/editor_frame.hpp"
#include "vado/main_window.hpp"
#include "vado/text_table.hpp"

namespace vado {

namespace gfx = rt::gfx;

namespace {

// The target of a save in the editor window: the target edit's text, ".wav" appended when it
// holds no "." at all. Empty when the file exists and the user does not want it replaced.
std::optional<std::string> save_target(const TextTable& st, gfx::Handle window) {
    const auto edit = gfx::findobj(window, {{"Tag", kTargetTag}});
    if (edit.empty())
        throw rt::Error(filled(edition_messages().window_lacks, {st.cut_File, kTargetTag}));
    std::string target = gfx::get(edit.front(), "String").text();
    if (target.find('.') == std::string::npos) target += ".wav";
    if (rt::files::is_file(target)) {
        const std::string answer =
            rt::ui::questdlg(target + "\n" + st.file_overw, target, st.yes, st.no, st.no);
        if (answer != st.yes) return std::nullopt;
    }
    return target;
}

// Writes the recording of the editor window (atomically) and notes the save: the written file
// is the current recording, and the window's report names it.
void write_edited(gfx::Handle window, const std::string& target, const Channels& y, double fs) {
    if (!(fs >= 1 && fs <= 2147483647.0) || fs != double(int(fs)))
        throw rt::Error(edition_messages().unwritable_rate);
    rt::signal::write_wav(target, rt::signal::WavData{int(fs), y});
    note_saved(window, target);
}

}  // namespace

void save_wav_cut(const std::string&) {
    const TextTable st = strings();
    const gfx::Handle window = editor_window(st);
    // everything the save needs is found before the user is asked anything
    const EditorInput in = editor_input(window);
    const auto [a, b] = kept_interval(editor_axes(st, window));
    const auto target = save_target(st, window);
    if (!target) return;
    const std::size_t rows = in.y->empty() ? 0 : in.y->front().size();
    write_edited(window, *target, cut_rows(*in.y, rows_in_interval(rows, in.fs, a, b, false)),
                 in.fs);
}

void save_wav_era(const std::string&, const std::vector<int>& ch, double L) {
    const TextTable st = strings();
    const gfx::Handle window = editor_window(st);
    const EditorInput in = editor_input(window);
    const gfx::Handle axes = editor_axes(st, window);
    const auto [a, b] = kept_interval(axes);
    const auto trace = gfx::findobj(axes, {{"Tag", kPeakTraceTag}});
    if (trace.empty())
        throw rt::Error(filled(edition_messages().window_lacks, {st.cut_File, kPeakTraceTag}));
    const auto target = save_target(st, window);
    if (!target) return;
    const ErasedRecording edited =
        tone_from_trace(*in.y, in.fs, ch, L, gfx::get(trace.front(), "XData").numbers(),
                        gfx::get(trace.front(), "YData").numbers(), a, b);
    write_edited(window, *target, edited.y, in.fs);
}

namespace {

void choose_and_save(const std::optional<std::pair<std::vector<int>, double>>& eraser) {
    const TextTable st = strings();
    const gfx::Handle window = editor_window(st);
    // a window that cannot save asks for no name
    const EditorInput in = editor_input(window);
    const auto edit = gfx::findobj(window, {{"Tag", kTargetTag}});
    if (edit.empty())
        throw rt::Error(filled(edition_messages().window_lacks, {st.cut_File, kTargetTag}));
    // without a current recording (the main window closed) the window's own recording stands
    // in for it, as in its Save
    const std::string current = current_recording();
    const std::string source = current.empty() ? in.path : current;
    // the save asks before it replaces a file: the dialog does not ask a second time
    const rt::ui::FileChoice choice =
        rt::ui::uiputfile({{"*.wav", st.wav_file}, {"*.*", st.all_file}}, st.wav_files,
                          recording_folder(source), rt::ui::ReplaceCheck::caller_asks_itself());
    if (choice.cancelled) return;
    gfx::set(edit.front(), {{"String", choice.path()}});
    if (eraser)
        save_wav_era(source, eraser->first, eraser->second);
    else
        save_wav_cut(source);
}

}  // namespace

void put_wav_filename() {
    choose_and_save(std::nullopt);
}

void put_wav_filename(const std::vector<int>& ch, double L) {
    choose_and_save(std::make_pair(ch, L));
}

}  // namespace vado
