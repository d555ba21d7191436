#pragma once
// The two message boxes of the extractor: the volume prompt and the error box. The program
// shows them with Qt; tests answer them through the scripted provider.
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace stub {

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // A warning box with OK and Cancel; true when the user chose OK.
    virtual bool ask_ok_cancel(const std::string& caption, const std::string& text) = 0;
    // An error box with OK.
    virtual void show_error(const std::string& caption, const std::string& text) = 0;
};

// Message boxes without an owner window.
class QtDialogs : public Dialogs {
  public:
    bool ask_ok_cancel(const std::string& caption, const std::string& text) override;
    void show_error(const std::string& caption, const std::string& text) override;
};

// Answers from a queue and records every box it was shown. A prompt with no answer left is a
// fault of the test and throws std::logic_error.
class ScriptedDialogs : public Dialogs {
  public:
    struct Shown {
        std::string kind;  // "ok_cancel" or "error"
        std::string caption;
        std::string text;
    };

    // Queues the answer to the next OK/Cancel prompt; `before` runs first, as the user's own
    // action (inserting the disk, say).
    void answer(bool ok, std::function<void()> before = {});

    bool ask_ok_cancel(const std::string& caption, const std::string& text) override;
    void show_error(const std::string& caption, const std::string& text) override;

    const std::vector<Shown>& shown() const { return shown_; }
    std::size_t answers_left() const { return answers_.size(); }

  private:
    struct Answer {
        bool ok;
        std::function<void()> before;
    };
    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
};

}  // namespace stub
