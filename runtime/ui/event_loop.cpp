#include "runtime/ui/event_loop.hpp"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <functional>

#include "runtime/ui/dialogs.hpp"

namespace rt::ui {

using gfx::Handle;
using gfx::tree;
using gfx::Value;

namespace {

bool g_serving = false;  // run() is serving events: the last figure gone ends it

QWidget* open_callback_error() {
    auto* qt = dynamic_cast<QtDialogs*>(&dialogs());
    return qt ? qt->open_callback_error() : nullptr;
}

void wait_for_callback_error() {
    QWidget* box = open_callback_error();
    if (!box) return;
    QEventLoop loop;
    QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

void last_figure_gone() {
    if (!g_serving) return;
    // Checked again from the queue: an operation may close its last window and open the next.
    // A callback that closed the last window and then failed: the program ends once the
    // user has read why.
    QTimer::singleShot(0, qApp, [] {
        if (!g_serving || !tree().figures().empty()) return;
        if (QWidget* box = open_callback_error())
            QObject::connect(box, &QObject::destroyed, qApp, [] { last_figure_gone(); });
        else
            QApplication::quit();
    });
}

// Ends the program once its last figure is gone, while run() serves events.
class LastFigureWatch : public gfx::TreeObserver {
  public:
    void deleted(Handle, gfx::Type type) override {
        if (type == gfx::Type::Figure && tree().figures().empty()) last_figure_gone();
    }
};

bool same_value(const Value& have, const Value& want) {
    if (have.is_text() && want.is_text()) return have.text() == want.text();
    if (have.is_numbers() && want.is_numbers()) return have.numbers() == want.numbers();
    return have == want;
}

// Ends a nested loop when the watched object changes as waited for, or goes.
class Watcher : public gfx::TreeObserver {
  public:
    Watcher(Handle h, std::function<bool()> done, QEventLoop& loop)
        : h_(h), done_(std::move(done)), loop_(loop) {}
    void changed(Handle h, const std::string&) override {
        if (h == h_ && done_()) loop_.quit();
    }
    void deleted(Handle h, gfx::Type) override {
        if (h == h_) loop_.quit();
    }

  private:
    Handle h_;
    std::function<bool()> done_;
    QEventLoop& loop_;
};

void wait_until(Handle h, const std::function<bool()>& done) {
    if (!tree().exists(h) || done()) return;
    QEventLoop loop;
    Watcher watcher(
        h, [&] { return !tree().exists(h) || done(); }, loop);
    tree().add_observer(&watcher);
    try {
        loop.exec();
    } catch (...) {
        tree().remove_observer(&watcher);
        throw;
    }
    tree().remove_observer(&watcher);
}

}  // namespace

namespace detail {

void run_callback_now(const std::string& callback) {
    try {
        script::run_callback(callback, script::program_table());
    } catch (const std::exception& e) {  // no program table
        script::report_error(e);
    }
}

}  // namespace detail

int QtEventLoop::exec() {
    if (tree().figures().empty()) {
        // a start that failed before its first window: the user still reads why
        wait_for_callback_error();
        return 0;
    }
    g_serving = true;
    LastFigureWatch watch;
    tree().add_observer(&watch);
    int rc = QApplication::exec();
    tree().remove_observer(&watch);
    g_serving = false;
    return rc;
}

void post_callback(std::string callback) {
    if (callback.empty()) return;
    QMetaObject::invokeMethod(
        qApp, [cb = std::move(callback)] { detail::run_callback_now(cb); }, Qt::QueuedConnection);
}

void waitfor(Handle h, const std::string& property, const Value& value) {
    // the name is checked before waiting: a misspelt property would wait for ever
    if (tree().exists(h)) tree().canonical(h, property);
    wait_until(h, [&] { return same_value(tree().get(h, property), value); });
}

void waitfor(Handle h) {
    wait_until(h, [] { return false; });
}

void pause(double seconds) {
    if (!(seconds > 0)) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(int(std::lround(seconds * 1000)), &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace rt::ui
