#include "stub/extract_window.hpp"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <exception>

#include "stub/dialogs.hpp"
#include "stub/extraction_folder.hpp"

namespace stub {

namespace {
constexpr int kClientWidth = 217;
constexpr int kClientHeight = 57;
constexpr int kStartDelayMs = 1000;
const char* const kExecuting = "Executing ...";
}  // namespace

ExtractWindow::ExtractWindow(JobSettings settings, Dialogs& dialogs)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      settings_(std::move(settings)),
      dialogs_(dialogs),
      label_(new QLabel(this)),
      progress_bar_(new QProgressBar(this)) {
    setWindowTitle("Extracting ...");
    move(192, 107);
    setFixedSize(kClientWidth, kClientHeight);

    timer_.setSingleShot(true);
    timer_.setInterval(kStartDelayMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { OnStartTimer(); });

    QFont font = label_->font();
    font.setPointSize(8);
    label_->setFont(font);
    label_->move(8, 8);
    label_->adjustSize();

    progress_bar_->setGeometry(8, 32, 201, 17);
    progress_bar_->setTextVisible(false);
    progress_bar_->setRange(0, 100);
    progress_bar_->setValue(0);

    timer_.start();
}

void ExtractWindow::set_label(const QString& text) {
    label_->setText(text);
    label_->adjustSize();
    // No events are served while copying: the label shows its new text right away.
    label_->repaint();
}

void ExtractWindow::start_file(const std::string& name, std::int32_t size) {
    // An empty range would make Qt draw a busy bar; an empty file shows an empty bar instead.
    progress_bar_->setRange(0, size > 0 ? size : 1);
    progress_bar_->setValue(0);
    set_label(QString::fromStdString(name));
}

void ExtractWindow::set_position(std::int32_t written) {
    progress_bar_->setValue(written);
    progress_bar_->repaint();
}

void ExtractWindow::show_executing() {
    set_label(kExecuting);
    setWindowTitle(kExecuting);
}

void ExtractWindow::OnStartTimer() {
    // Stopped first: the wait for the setup program serves events, and the job must not
    // start twice.
    timer_.stop();
    job_started_ = true;
    int code = 0;
    try {
        TSFX sfx(folder_of(settings_.self_path), settings_.self_path, settings_.stub_size, *this,
                 dialogs_);
        sfx.Extract(extraction_folder(settings_.temp_folder));
    } catch (const Cancelled&) {
        code = 0;
    } catch (const std::exception& e) {
        dialogs_.show_error("Error", e.what());
        code = 1;
    }
    finish(code);
}

void ExtractWindow::finish(int exit_code) {
    if (on_done) on_done(exit_code);
}

void ExtractWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // Closed before the job began: the program ends. Once the job runs, it finishes its wait
    // and clean-up first; the window just goes away.
    if (!job_started_) {
        timer_.stop();
        finish(0);
    }
}

std::unique_ptr<ExtractWindow> NewExtractWindow(JobSettings settings, Dialogs& dialogs) {
    auto window = std::make_unique<ExtractWindow>(std::move(settings), dialogs);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    return window;
}

}  // namespace stub
