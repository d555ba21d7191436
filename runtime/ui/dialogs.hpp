#pragma once
// The dialogs the programs open: one interface with a Qt implementation for the user and a
// scripted one for tests, which answers from a queue and records every request.
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace rt::ui {

// One row of a file dialog's filter list: "*.wav" labelled "WAV files".
struct FileFilter {
    std::string pattern;
    std::string label;
};

// What a file dialog returns: the file name and its folder (ending in "/"), or cancelled
// (the programs' "0 and 0"), and the filter row selected when it closed (counted from 0).
struct FileChoice {
    bool cancelled = true;
    std::string name;
    std::string folder;
    std::size_t filter = 0;
    std::string path() const { return folder + name; }
};

// Who asks before a save replaces a file that exists: once, either the save-file dialog or
// the caller. Made only in the three ways below, so that a caller who asks itself names no
// file for the dialog to ask about.
class ReplaceCheck {
  public:
    using Written = std::function<std::string(const FileChoice& chosen)>;

    // The dialog asks about the chosen file itself.
    ReplaceCheck() = default;
    // The dialog asks about the file the caller writes for the chosen one (with its default
    // extension added).
    static ReplaceCheck dialog_asks_about(Written written) {
        ReplaceCheck r;
        r.written_ = std::move(written);
        return r;
    }
    // The caller asks its own question before it writes: the dialog asks none.
    static ReplaceCheck caller_asks_itself() {
        ReplaceCheck r;
        r.caller_asks_ = true;
        return r;
    }

    bool caller_asks() const { return caller_asks_; }
    // The file that the caller writes for the chosen one.
    std::string file(const FileChoice& chosen) const {
        return written_ ? written_(chosen) : chosen.path();
    }

  private:
    bool caller_asks_ = false;
    Written written_;
};

using Rgb = std::array<double, 3>;  // 0..1

enum class DialogKind { OpenFile, SaveFile, Color, Question, Error, Warning, Progress };

// Everything a dialog was asked to show.
struct DialogRequest {
    DialogKind kind = DialogKind::Error;
    std::string title;
    std::string message;
    std::vector<FileFilter> filters;   // file dialogs
    std::string folder;                // file dialogs: the folder to open in
    bool caller_asks = false;          // save-file dialog: the caller asks before replacing
    std::string replaced;              // save-file dialog: the file it asked to replace
    std::vector<std::string> buttons;  // question
    std::string default_button;        // question
    Rgb color{};                       // colour: the starting colour
    double fraction = 0;               // progress
    double progress = 0;               // progress: the window's handle
    bool closed = false;               // progress: the request closed the window
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Filter rows in order, the first selected; `folder` empty or missing: the working folder.
    virtual FileChoice open_file(const std::vector<FileFilter>& filters, const std::string& title,
                                 const std::string& folder) = 0;
    // Returns the typed name unchanged: no extension is ever added. A file that exists is
    // replaced only after one question: the dialog's, unless `replace` says the caller asks.
    virtual FileChoice save_file(const std::vector<FileFilter>& filters, const std::string& title,
                                 const std::string& folder, const ReplaceCheck& replace) = 0;
    virtual std::optional<Rgb> color(const Rgb& start) = 0;
    // The pressed button's text; empty when the dialog was closed.
    virtual std::string question(const std::string& message, const std::string& title,
                                 const std::string& button1, const std::string& button2,
                                 const std::string& default_button) = 0;
    // Open without waiting and stay until closed.
    virtual void error(const std::string& message, const std::string& title) = 0;
    virtual void warning(const std::string& message, const std::string& title) = 0;
    // An error that ended a callback (script::report_error): titled "Error Dialog", modal, and
    // one at a time: while one is open, further errors reach only the console.
    virtual void callback_error(const std::string& message) { error(message, kErrorTitle); }
    static constexpr const char* kErrorTitle = "Error Dialog";
    // A progress window (waitbar): a handle to update and close. An update repaints at once,
    // without serving any other event. `message` empty on update: keep the current one.
    virtual double progress_open(double fraction, const std::string& message,
                                 const std::string& name) = 0;
    virtual void progress_update(double handle, double fraction, const std::string& message) = 0;
    virtual void progress_close(double handle) = 0;
};

// The dialogs in use: the Qt ones unless a test installed others.
Dialogs& dialogs();
// nullptr goes back to the Qt dialogs. The caller keeps ownership.
void set_dialogs(Dialogs* d);

// The programs' names for them.
inline FileChoice uigetfile(const std::vector<FileFilter>& filters, const std::string& title,
                            const std::string& folder = {}) {
    return dialogs().open_file(filters, title, folder);
}
inline FileChoice uiputfile(const std::vector<FileFilter>& filters, const std::string& title,
                            const std::string& folder = {}, const ReplaceCheck& replace = {}) {
    return dialogs().save_file(filters, title, folder, replace);
}
inline std::optional<Rgb> uisetcolor(const Rgb& start) {
    return dialogs().color(start);
}
inline std::string questdlg(const std::string& message, const std::string& title,
                            const std::string& button1, const std::string& button2,
                            const std::string& default_button) {
    return dialogs().question(message, title, button1, button2, default_button);
}
inline void errordlg(const std::string& message, const std::string& title = Dialogs::kErrorTitle) {
    dialogs().error(message, title);
}
inline void warndlg(const std::string& message, const std::string& title = "Warning Dialog") {
    dialogs().warning(message, title);
}

// Dialogs for tests: each dialog that waits takes the next answer from the queue; with the
// queue empty it answers as a closed dialog (cancelled, no colour, empty button text). An
// answer of the wrong kind is a fault of the test and throws rt::Error. A save-file dialog
// answered with a file that exists records the file it would ask about as replaced, and
// takes the user's answer to be yes.
class ScriptedDialogs : public Dialogs {
  public:
    // The user chose `name` in `folder` with the filter row `filter` selected.
    void answer_file(std::string name, std::string folder, std::size_t filter = 0);
    void answer_cancel();
    void answer_color(const Rgb& rgb);
    void answer_button(std::string text);
    std::size_t pending() const { return answers_.size(); }

    const std::vector<DialogRequest>& requests() const { return requests_; }
    std::vector<DialogRequest> requests(DialogKind kind) const;
    void clear();

    struct ProgressState {
        double fraction = 0;
        std::string message;
        std::string name;
    };
    // Progress windows not closed yet, by handle.
    const std::map<double, ProgressState>& open_progress() const { return progress_; }

    FileChoice open_file(const std::vector<FileFilter>& filters, const std::string& title,
                         const std::string& folder) override;
    FileChoice save_file(const std::vector<FileFilter>& filters, const std::string& title,
                         const std::string& folder, const ReplaceCheck& replace) override;
    std::optional<Rgb> color(const Rgb& start) override;
    std::string question(const std::string& message, const std::string& title,
                         const std::string& button1, const std::string& button2,
                         const std::string& default_button) override;
    void error(const std::string& message, const std::string& title) override;
    void warning(const std::string& message, const std::string& title) override;
    double progress_open(double fraction, const std::string& message,
                         const std::string& name) override;
    void progress_update(double handle, double fraction, const std::string& message) override;
    void progress_close(double handle) override;

  private:
    struct Answer {
        enum Kind { File, Cancel, Color, Button } kind;
        FileChoice file;
        Rgb color{};
        std::string button;
    };
    Answer take(const char* what, std::initializer_list<Answer::Kind> fits);
    // Records a dialog that does not wait (error, warning).
    void note(DialogKind kind, const std::string& message, const std::string& title);
    FileChoice file_dialog(DialogKind kind, const std::vector<FileFilter>& filters,
                           const std::string& title, const std::string& folder,
                           const ReplaceCheck* replace);

    std::deque<Answer> answers_;
    std::vector<DialogRequest> requests_;
    std::map<double, ProgressState> progress_;
    double next_progress_ = 1;
};

// The Qt dialogs: question and file dialogs application-modal, error and warning dialogs
// modeless, the callback error dialog application-modal without waiting.
class QtDialogs : public Dialogs {
  public:
    FileChoice open_file(const std::vector<FileFilter>& filters, const std::string& title,
                         const std::string& folder) override;
    FileChoice save_file(const std::vector<FileFilter>& filters, const std::string& title,
                         const std::string& folder, const ReplaceCheck& replace) override;
    std::optional<Rgb> color(const Rgb& start) override;
    std::string question(const std::string& message, const std::string& title,
                         const std::string& button1, const std::string& button2,
                         const std::string& default_button) override;
    void error(const std::string& message, const std::string& title) override;
    void warning(const std::string& message, const std::string& title) override;
    void callback_error(const std::string& message) override;
    double progress_open(double fraction, const std::string& message,
                         const std::string& name) override;
    void progress_update(double handle, double fraction, const std::string& message) override;
    void progress_close(double handle) override;
    // The callback error dialog while it is open, else nullptr.
    QWidget* open_callback_error() const;

  private:
    double next_progress_ = 1;
    // Open progress windows, shared with their windows' deletion handlers.
    std::shared_ptr<std::map<double, QWidget*>> progress_ =
        std::make_shared<std::map<double, QWidget*>>();
};

// The programs' progress window (waitbar).
inline double waitbar_open(double fraction, const std::string& message, const std::string& name) {
    return dialogs().progress_open(fraction, message, name);
}
inline void waitbar_update(double handle, double fraction, const std::string& message = {}) {
    dialogs().progress_update(handle, fraction, message);
}
inline void waitbar_close(double handle) {
    dialogs().progress_close(handle);
}

}  // namespace rt::ui
