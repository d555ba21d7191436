#pragma once
// The realization of the object tree as Qt windows: one top-level window per figure, its
// controls as child widgets, its axes drawn behind them. It follows the tree through the
// observer interface, and writes back only what the user changes (typed text, chosen rows,
// ticked boxes, window size and place, zoomed limits, current points).
#include <memory>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/ui/figure_host.hpp"

class QWidget;

namespace rt::ui {

class FigureWindow;

class Realizer : public gfx::TreeObserver, public FigureHost {
  public:
    // Follows the one tree and realizes the figures already in it. Needs a QApplication.
    Realizer();
    ~Realizer() override;
    Realizer(const Realizer&) = delete;
    Realizer& operator=(const Realizer&) = delete;

    // The top-level window of a figure, nullptr when there is none.
    QWidget* window(gfx::Handle fig) const;
    // The client area: where the axes are drawn and the controls sit.
    QWidget* client_area(gfx::Handle fig) const;
    // The widget of a control, nullptr when there is none.
    QWidget* control(gfx::Handle h) const;
    FigureWindow* figure_window(gfx::Handle fig) const;

    // Brings every window's picture up to date now.
    void flush();

    void created(gfx::Handle h) override;
    void deleted(gfx::Handle h, gfx::Type type) override;
    void changed(gfx::Handle h, const std::string& property) override;
    void raised(gfx::Handle h) override;

    // What the windows ask of it.
    void post(std::function<void()> work) override;
    void post_callback(std::string callback) override;
    void run_callback(const std::string& callback) override;
    void closing(gfx::Handle fig) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The realization of the program; made on first use (the QApplication must exist by then).
Realizer& realizer();

}  // namespace rt::ui
