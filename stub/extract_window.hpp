#pragma once
// The extract window: a small fixed window with the name of the file being unpacked and a
// progress bar. A one-shot timer starts the whole job a second after the window is up.
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "stub/sfx.hpp"

class QLabel;
class QProgressBar;

namespace stub {

class Dialogs;

// What the job needs to know about where it runs.
struct JobSettings {
    std::string self_path;    // the program's own file
    std::int32_t stub_size;   // where the package starts in it (0: in Disk1.dat)
    std::string temp_folder;  // the user's temporary folder
};

class ExtractWindow : public QWidget, public ExtractView {
  public:
    ExtractWindow(JobSettings settings, Dialogs& dialogs);

    QLabel* Label() const { return label_; }
    QProgressBar* ProgressBar() const { return progress_bar_; }
    QTimer& Timer() { return timer_; }

    // The job: unpack, run the setup program, clean up, then report the program's exit code
    // through `on_done`: 0 when done or when the user cancelled a volume prompt, 1 after an
    // error, which is shown in an error box first.
    void OnStartTimer();
    std::function<void(int exit_code)> on_done;

    void start_file(const std::string& name, std::int32_t size) override;
    void set_position(std::int32_t written) override;
    void show_executing() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void set_label(const QString& text);
    void finish(int exit_code);

    JobSettings settings_;
    Dialogs& dialogs_;
    QLabel* label_;
    QProgressBar* progress_bar_;
    QTimer timer_;
    bool job_started_ = false;
};

// Builds the extract window, centres it on the screen and shows it; its timer runs.
std::unique_ptr<ExtractWindow> NewExtractWindow(JobSettings settings, Dialogs& dialogs);

}  // namespace stub
