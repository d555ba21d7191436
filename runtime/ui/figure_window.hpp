#pragma once
// One figure on screen: a top-level window with the menu bar, the toolbar and the client
// area, in which the axes are drawn (a cached frame) and the controls sit. The window keeps
// its chrome and its place on the screen; its controls, its mouse and its frame have owners
// of their own.
#include <QImage>
#include <QWidget>
#include <memory>
#include <string>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/render/render.hpp"
#include "runtime/ui/control_layer.hpp"
#include "runtime/ui/figure_host.hpp"
#include "runtime/ui/frame_cache.hpp"
#include "runtime/ui/interaction.hpp"

class QMenu;
class QMenuBar;
class QToolBar;
class QAction;

namespace rt::ui {

class FigureWindow;

// The client area.
class ClientArea : public QWidget {
  public:
    explicit ClientArea(FigureWindow* owner);
    FigureWindow* owner() const { return owner_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

  private:
    FigureWindow* owner_;
};

class FigureWindow : public QWidget {
  public:
    FigureWindow(gfx::Handle fig, FigureHost& host);
    ~FigureWindow() override;

    gfx::Handle handle() const { return fig_; }
    ClientArea* client_area() const { return client_area_; }
    QWidget* control(gfx::Handle h) const;

    // Tree events for this figure and everything in it.
    void figure_changed(const std::string& property);
    void control_created(gfx::Handle h);
    void control_changed(gfx::Handle h, const std::string& property);
    void control_deleted(gfx::Handle h);
    void content_changed(gfx::Handle h, const std::string& property);
    void content_deleted(gfx::Handle h);
    // The tree no longer has the figure: the window goes.
    void figure_gone();

    // The cached frame, brought up to date with the tree.
    const QImage& frame();
    void flush();

    // Paints the window's controls into a print of its figure, as they look on screen.
    render::ControlPainter control_painter() const;

    // The zoom's mode, with the toolbar showing it.
    void set_zoom(ZoomMode mode);
    ZoomMode zoom_mode() const;

    // Called by the client area.
    void client_area_resized();
    void paint_client_area(QPainter& p);
    ClientAreaMouse& mouse() { return *mouse_; }

  protected:
    void changeEvent(QEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void moveEvent(QMoveEvent*) override;

  private:
    // The menu's and toolbar's texts, in the language installed.
    void apply_texts();
    void apply_title();
    void apply_geometry();
    void apply_bars();
    void apply_pointer();
    void apply_visible();
    // Where a window the program places stands: on the screen's available area.
    QRect on_available_area(QRect r) const;
    void write_back_geometry();
    void mark_dirty();
    void print_to_file();

    gfx::Handle fig_;
    FigureHost& host_;
    ClientArea* client_area_ = nullptr;
    QMenuBar* menu_ = nullptr;
    QMenu* file_menu_ = nullptr;
    QAction* print_action_ = nullptr;
    QAction* close_action_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QAction* zoom_in_action_ = nullptr;
    QAction* zoom_out_action_ = nullptr;
    QAction* restore_action_ = nullptr;
    int updating_ = 0;  // writing the user's move or resize into the tree
    bool applying_geometry_ = false;
    QSize requested_size_;
    QPoint requested_pos_;

    FrameCache cache_;  // the axes content as last drawn
    std::unique_ptr<ClientAreaMouse> mouse_;
    std::unique_ptr<ControlLayer> controls_;
};

}  // namespace rt::ui
