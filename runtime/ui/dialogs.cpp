/*
 * Chooses the dialogs in use and implements the scripted test dialogs. `dialogs()` returns the
 * installed `Dialogs` if there is one, else a function-local `QtDialogs`. `ScriptedDialogs`
 * records every call as a `DialogRequest` in `requests_`. Each dialog that waits pops the front of
 * `answers_` through `take()`, which turns an empty queue into Cancel. Progress windows live in
 * `progress_` under handles from a counter, so update and close must pass the handle that open
 * returned.
 */
#include "runtime/ui/dialogs.hpp"

#include <filesystem>

#include "runtime/error.hpp"

namespace rt::ui {

namespace {
// Not owned; nullptr selects the Qt dialogs.
Dialogs* g_installed = nullptr;
}

Dialogs& dialogs() {
    // Constructed on the first call to `dialogs()`, even if a test installed its own dialogs
    // before that call.
    static QtDialogs qt;
    return g_installed ? *g_installed : qt;
}

void set_dialogs(Dialogs* d) {
    g_installed = d;
}

// ---- ScriptedDialogs ------------------------------------------------------------------------

void ScriptedDialogs::answer_file(std::string name, std::string folder, std::size_t filter) {
    Answer a{Answer::File, {}, {}, {}};
    a.file = FileChoice{false, std::move(name), std::move(folder), filter};
    answers_.push_back(std::move(a));
}
void ScriptedDialogs::answer_cancel() {
    answers_.push_back(Answer{Answer::Cancel, {}, {}, {}});
}
void ScriptedDialogs::answer_color(const Rgb& rgb) {
    answers_.push_back(Answer{Answer::Color, {}, rgb, {}});
}
void ScriptedDialogs::answer_button(std::string text) {
    answers_.push_back(Answer{Answer::Button, {}, {}, std::move(text)});
}

std::vector<DialogRequest> ScriptedDialogs::requests(DialogKind kind) const {
    std::vector<DialogRequest> out;
    for (const auto& r : requests_)
        if (r.kind == kind) out.push_back(r);
    return out;
}

void ScriptedDialogs::clear() {
    answers_.clear();
    requests_.clear();
    progress_.clear();
}

// A queue of [Color] asked for a question pops that answer and then throws, so a wrong answer is
// consumed, not kept for a later dialog.
ScriptedDialogs::Answer ScriptedDialogs::take(const char* what,
                                              std::initializer_list<Answer::Kind> fits) {
    if (answers_.empty()) return Answer{Answer::Cancel, {}, {}, {}};
    Answer a = answers_.front();
    answers_.pop_front();
    // Cancel fits every waiting dialog, so `answer_cancel` serves file, colour and question
    // dialogs alike.
    if (a.kind == Answer::Cancel) return a;
    for (auto k : fits)
        if (a.kind == k) return a;
    throw Error(std::string("The scripted answer does not fit the ") + what + " dialog.");
}

FileChoice ScriptedDialogs::file_dialog(DialogKind kind, const std::vector<FileFilter>& filters,
                                        const std::string& title, const std::string& folder,
                                        const ReplaceCheck* replace) {
    DialogRequest r;
    r.kind = kind;
    r.title = title;
    r.filters = filters;
    r.folder = folder;
    // Recorded before the answer is taken, so even a cancelled save dialog shows who would have
    // asked.
    r.caller_asks = replace && replace->caller_asks();
    requests_.push_back(r);
    // If the answer has the wrong kind, `take` throws, but this request is already in `requests_`.
    Answer a = take(kind == DialogKind::OpenFile ? "open-file" : "save-file", {Answer::File});
    if (a.kind != Answer::File) return FileChoice{};
    // Only when the dialog itself asks: `replace->file` gives the chosen path, or the name the
    // caller writes for it. `requests_.back()` is still this request because `take` records
    // nothing.
    if (replace && !replace->caller_asks()) {
        const std::string written = replace->file(a.file);
        std::error_code ec;
        // With the `error_code` overload, a path whose status cannot be read counts as absent
        // instead of throwing; an existing file is accepted as if the user said yes.
        if (std::filesystem::exists(written, ec)) requests_.back().replaced = written;
    }
    return a.file;
}

FileChoice ScriptedDialogs::open_file(const std::vector<FileFilter>& filters,
                                      const std::string& title, const std::string& folder) {
    return file_dialog(DialogKind::OpenFile, filters, title, folder, nullptr);
}

FileChoice ScriptedDialogs::save_file(const std::vector<FileFilter>& filters,
                                      const std::string& title, const std::string& folder,
                                      const ReplaceCheck& replace) {
    return file_dialog(DialogKind::SaveFile, filters, title, folder, &replace);
}

std::optional<Rgb> ScriptedDialogs::color(const Rgb& start) {
    DialogRequest r;
    r.kind = DialogKind::Color;
    r.color = start;
    requests_.push_back(r);
    Answer a = take("colour", {Answer::Color});
    if (a.kind != Answer::Color) return std::nullopt;
    return a.color;
}

std::string ScriptedDialogs::question(const std::string& message, const std::string& title,
                                      const std::string& button1, const std::string& button2,
                                      const std::string& default_button) {
    DialogRequest r;
    r.kind = DialogKind::Question;
    r.message = message;
    r.title = title;
    r.buttons = {button1, button2};
    r.default_button = default_button;
    requests_.push_back(r);
    Answer a = take("question", {Answer::Button});
    // With a Cancel answer or an empty queue, the result is an empty string, as from a closed
    // dialog.
    return a.kind == Answer::Button ? a.button : std::string();
}

void ScriptedDialogs::note(DialogKind kind, const std::string& message, const std::string& title) {
    DialogRequest r;
    r.kind = kind;
    r.message = message;
    r.title = title;
    requests_.push_back(r);
}

void ScriptedDialogs::error(const std::string& message, const std::string& title) {
    note(DialogKind::Error, message, title);
}

void ScriptedDialogs::warning(const std::string& message, const std::string& title) {
    note(DialogKind::Warning, message, title);
}

double ScriptedDialogs::progress_open(double fraction, const std::string& message,
                                      const std::string& name) {
    // Post-increment yields handles 1, 2, 3 and so on; the counter only grows, so a closed handle
    // is never handed out again.
    double h = next_progress_++;
    progress_[h] = ProgressState{fraction, message, name};
    DialogRequest r;
    r.kind = DialogKind::Progress;
    r.fraction = fraction;
    r.message = message;
    r.title = name;
    r.progress = h;
    requests_.push_back(r);
    return h;
}

void ScriptedDialogs::progress_update(double handle, double fraction, const std::string& message) {
    auto it = progress_.find(handle);
    if (it == progress_.end()) throw Error("Invalid progress window handle.");
    it->second.fraction = fraction;
    // An empty message keeps the stored one, and the request records the message in force, not the
    // empty argument.
    if (!message.empty()) it->second.message = message;
    DialogRequest r;
    r.kind = DialogKind::Progress;
    r.fraction = fraction;
    r.message = it->second.message;
    r.title = it->second.name;
    r.progress = handle;
    requests_.push_back(r);
}

void ScriptedDialogs::progress_close(double handle) {
    auto it = progress_.find(handle);
    // Closing an unknown or already-closed handle does nothing, whereas an update with such a
    // handle throws.
    if (it == progress_.end()) return;
    DialogRequest r;
    r.kind = DialogKind::Progress;
    r.fraction = it->second.fraction;
    r.message = it->second.message;
    r.title = it->second.name;
    r.progress = handle;
    r.closed = true;
    requests_.push_back(r);
    // Erased only after the request is built, so the close record carries the window's last
    // fraction, message and name.
    progress_.erase(it);
}

}  // namespace rt::ui
