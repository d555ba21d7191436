/*
 * Shows one figure of the object tree as a top-level Qt window: a menu bar, a toolbar, and a
 * ClientArea that paints the figure's cached frame and hands its mouse events to a
 * ClientAreaMouse, with a ControlLayer keeping the figure's controls above it. The tree's changes
 * arrive through figure_changed, content_changed and the control_* methods and are turned into
 * apply_* steps or a repaint. Moves and resizes made by the user go back into the tree through
 * write_back_geometry, while applying_geometry_ and updating_ keep the window and the tree from
 * echoing each other's changes. Closing is only reported to the host; the window hides and deletes
 * itself once figure_gone is called.
 */
#include "runtime/ui/figure_window.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "runtime/graphics/placement.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/language.hpp"
#include "runtime/ui/printing.hpp"
#include "runtime/ui/properties.hpp"
#include "runtime/ui/screen.hpp"

namespace rt::ui {

using gfx::Handle;
using gfx::tree;
using gfx::Value;

namespace {

// Unknown names fall back to the arrow; several names share one Qt shape because Qt has no closer
// one.
Qt::CursorShape cursor_shape(const std::string& name) {
    static const std::map<std::string, Qt::CursorShape> shapes{
        {"arrow", Qt::ArrowCursor},      {"watch", Qt::WaitCursor},
        {"crosshair", Qt::CrossCursor},  {"fullcrosshair", Qt::CrossCursor},
        {"cross", Qt::CrossCursor},      {"ibeam", Qt::IBeamCursor},
        {"fleur", Qt::SizeAllCursor},    {"hand", Qt::OpenHandCursor},
        {"circle", Qt::ForbiddenCursor}, {"topl", Qt::SizeFDiagCursor},
        {"botr", Qt::SizeFDiagCursor},   {"topr", Qt::SizeBDiagCursor},
        {"botl", Qt::SizeBDiagCursor},   {"left", Qt::SizeHorCursor},
        {"right", Qt::SizeHorCursor},    {"top", Qt::SizeVerCursor},
        {"bottom", Qt::SizeVerCursor}};
    auto it = shapes.find(name);
    return it == shapes.end() ? Qt::ArrowCursor : it->second;
}

// A 16 x 16 pointer: 1 black, 2 white, anything else (NaN) transparent.
QCursor custom_cursor(Handle fig) {
    // A matrix smaller than 16 x 16 leaves the rest of the image transparent; a larger one is
    // cropped by the loop bounds below.
    const gfx::Matrix m = tree().get(fig, "PointerShapeCData").matrix();
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (std::size_t r = 0; r < std::min<std::size_t>(16, m.rows); ++r) {
        for (std::size_t c = 0; c < std::min<std::size_t>(16, m.cols); ++c) {
            double v = m(r, c);
            if (v == 1) img.setPixelColor(int(c), int(r), Qt::black);
            if (v == 2) img.setPixelColor(int(c), int(r), Qt::white);
        }
    }
    auto hot = tree().get(fig, "PointerShapeHotSpot").numbers();  // [row column], from 1
    // The hot spot is [row column] counted from 1: [8 4] gives hy 7 and hx 3; values are clamped
    // to 0..15, and a missing entry gives 0.
    int hy = hot.size() > 0 ? std::clamp(int(std::lround(hot[0])) - 1, 0, 15) : 0;
    int hx = hot.size() > 1 ? std::clamp(int(std::lround(hot[1])) - 1, 0, 15) : 0;
    // QCursor takes x before y, hence hx first.
    return QCursor(QPixmap::fromImage(img), hx, hy);
}

}  // namespace

// ---- ClientArea -----------------------------------------------------------------------------

ClientArea::ClientArea(FigureWindow* owner) : QWidget(owner), owner_(owner) {
    // Moves without a pressed button must reach mouse().move as well.
    setMouseTracking(true);
    // The frame covers the whole area, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The area takes whatever the layout leaves it; the window's size comes from apply_geometry,
    // not from the content.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setMinimumSize(1, 1);
}

void ClientArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    owner_->paint_client_area(p);
}
void ClientArea::resizeEvent(QResizeEvent*) {
    owner_->client_area_resized();
}
void ClientArea::mousePressEvent(QMouseEvent* e) {
    owner_->mouse().press(e, false);
}
void ClientArea::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double click goes through the same press path, flagged as double.
    owner_->mouse().press(e, true);
}
void ClientArea::mouseMoveEvent(QMouseEvent* e) {
    owner_->mouse().move(e);
}
void ClientArea::mouseReleaseEvent(QMouseEvent* e) {
    owner_->mouse().release(e);
}

// ---- FigureWindow ---------------------------------------------------------------------------

FigureWindow::FigureWindow(Handle fig, FigureHost& host)
    : QWidget(nullptr), fig_(fig), host_(host), cache_(fig) {
    auto* layout = new QVBoxLayout(this);
    // No margins or spacing: apply_geometry counts only the bars' heights between the window's
    // edge and the client area.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    menu_ = new QMenuBar(this);
    layout->setMenuBar(menu_);
    file_menu_ = menu_->addMenu(QString());
    // Texts are empty here and set by apply_texts, which also runs again on a language change.
    print_action_ = file_menu_->addAction(QString(), this, [this] { print_to_file(); });
    close_action_ = file_menu_->addAction(QString(), this, [this] {
        // from the event queue: the menu that asked must not go while it is in use
        host_.post([&host = host_, f = fig_] { host.closing(f); });
    });

    toolbar_ = new QToolBar(this);
    zoom_in_action_ = toolbar_->addAction(QString());
    zoom_in_action_->setCheckable(true);
    // Each zoom action sets the mode; set_zoom unchecks the other one.
    connect(zoom_in_action_, &QAction::toggled, this,
            [this](bool on) { set_zoom(on ? ZoomMode::In : ZoomMode::Off); });
    zoom_out_action_ = toolbar_->addAction(QString());
    zoom_out_action_->setCheckable(true);
    connect(zoom_out_action_, &QAction::toggled, this,
            [this](bool on) { set_zoom(on ? ZoomMode::Out : ZoomMode::Off); });
    restore_action_ =
        toolbar_->addAction(QString(), this, [this] { mouse_->zoom().restore_all(); });
    layout->addWidget(toolbar_);
    apply_texts();

    client_area_ = new ClientArea(this);
    layout->addWidget(client_area_, 1);
    // mouse_ exists before controls_, whose callback raises the zoom's band, and both exist before
    // apply_geometry and apply_visible, which lay out the controls.
    mouse_ = std::make_unique<ClientAreaMouse>(fig_, client_area_, host_);
    // the zoom's rubber band stays above the controls
    controls_ = std::make_unique<ControlLayer>(fig_, client_area_, host_,
                                               [this] { mouse_->zoom().raise_band(); });

    apply_title();
    apply_bars();
    apply_pointer();
    // Placed before it is shown, so the window never appears at a default place first.
    apply_geometry();
    apply_visible();
}

FigureWindow::~FigureWindow() = default;

void FigureWindow::apply_texts() {
    file_menu_->setTitle(ui_text("&File"));
    print_action_->setText(ui_text("Print to file\u2026"));
    close_action_->setText(ui_text("Close"));
    zoom_in_action_->setText(ui_text("Zoom In"));
    zoom_out_action_->setText(ui_text("Zoom Out"));
    restore_action_->setText(ui_text("Restore"));
}

void FigureWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) apply_texts();
    QWidget::changeEvent(e);
}

void FigureWindow::apply_title() {
    std::string name = text_of(fig_, "Name");
    QString title = QString::fromStdString(name);
    if (text_of(fig_, "NumberTitle") == "on") {
        // Figure 3 named "Data" gets "Figure 3: Data"; with an empty name just "Figure 3".
        QString n = QString("Figure %1").arg(qlonglong(fig_));
        title = name.empty() ? n : n + ": " + title;
    }
    setWindowTitle(title);
}

void FigureWindow::apply_bars() {
    bool menu = text_of(fig_, "MenuBar") == "figure";
    std::string tb = text_of(fig_, "Toolbar");
    // Toolbar "auto" follows the menu bar.
    bool tools = tb == "figure" || (tb == "auto" && menu);
    menu_->setVisible(menu);
    toolbar_->setVisible(tools);
}

void FigureWindow::apply_pointer() {
    std::string p = text_of(fig_, "Pointer");
    if (p == "custom")
        setCursor(custom_cursor(fig_));
    else
        setCursor(cursor_shape(p));
}

void FigureWindow::apply_visible() {
    bool on = text_of(fig_, "Visible") == "on";
    if (on && !isVisible()) {
        show();
        // the window's frame is known once it is shown: a window at the screen's edge moves
        // by it
        if (on_available_area(geometry()) != geometry()) apply_geometry();
        controls_->layout();
    } else if (!on && isVisible()) {
        hide();
    }
}

void FigureWindow::apply_geometry() {
    sync_screen();
    auto px = gfx::pixel_position(tree(), fig_);
    auto screen = tree().get(gfx::kRoot, "ScreenSize").numbers();
    // ScreenSize is taken as [x y width height]; any other length falls back to 1920 x 1080.
    double screen_w = screen.size() == 4 ? screen[2] : 1920;
    double screen_h = screen.size() == 4 ? screen[3] : 1080;
    // A window larger than twice the screen shows nothing more to anybody, but a typing slip
    // (a bore of 20000 mm drawn at 1:1) would otherwise ask for gigabytes of frame buffer.
    const double max_w = std::max(2 * screen_w, 2048.0), max_h = std::max(2 * screen_h, 2048.0);
    int w = std::max(1, int(std::lround(std::min(px[2], max_w))));
    int h = std::max(1, int(std::lround(std::min(px[3], max_h))));
    int extra = 0;
    if (!menu_->isHidden()) extra += menu_->sizeHint().height();
    if (!toolbar_->isHidden()) extra += toolbar_->sizeHint().height();
    // The tree counts y upward from the screen's bottom to the client area's bottom. With screen_h
    // 1080, px[1] 100, px[3] 400 and bars of 60, the client area's top is 580 and the window's is
    // 520, 460 high.
    const QRect asked(int(std::lround(px[0])), int(std::lround(screen_h - px[1] - px[3])) - extra,
                      w, h + extra);
    // The tree keeps the place the program set; only the user's own moves are written back.
    const QRect placed = on_available_area(asked);
    // Set so the move and resize events raised by setGeometry and activate are not written back as
    // the user's.
    applying_geometry_ = true;
    requested_size_ = placed.size();
    requested_pos_ = placed.topLeft();
    setGeometry(placed);
    // Settles the layout now, so the client area has its final size before the controls are laid
    // out.
    layout()->activate();
    applying_geometry_ = false;
    controls_->layout();
    mark_dirty();
}

QRect FigureWindow::on_available_area(QRect r) const {
    // The screen under the rectangle's centre, else the primary one; with no screen at all the
    // rectangle stays as asked.
    QScreen* s = QGuiApplication::screenAt(r.center());
    if (!s) s = QGuiApplication::primaryScreen();
    if (!s) return r;
    const QRect area = s->availableGeometry();
    // the frame of a window that has been shown; none before
    const QMargins frame(geometry().left() - frameGeometry().left(),
                         geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(),
                         frameGeometry().bottom() - geometry().bottom());
    QRect outer = r.marginsAdded(frame);
    // Moved inside where it fits; a window larger than the area keeps its size and starts at
    // the area's top left corner, where its title and menu are.
    outer.moveLeft(std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())));
    outer.moveTop(std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())));
    return outer.marginsRemoved(frame);
}

void FigureWindow::write_back_geometry() {
    // Nothing is written while the window applies the tree's own geometry, or after the figure is
    // gone.
    if (applying_geometry_ || !tree().exists(fig_)) return;
    // Only what the user did is written back: the window keeps the size the tree asked for
    // otherwise, even if the bars took a pixel more or less than their size hints.
    // (the client area's place: a shown window's pos() includes its frame)
    if (size() == requested_size_ && geometry().topLeft() == requested_pos_) return;
    auto screen = tree().get(gfx::kRoot, "ScreenSize").numbers();
    double screen_h = screen.size() == 4 ? screen[3] : 1080;
    // The client area's top left on screen: its offset inside the window plus the window's top
    // left.
    QPoint tl = client_area_->mapTo(this, QPoint(0, 0)) + geometry().topLeft();
    std::array<double, 4> px{double(tl.x()), screen_h - tl.y() - client_area_->height(),
                             double(client_area_->width()), double(client_area_->height())};
    // Recorded before the comparison below, so later events compare against what the window now
    // holds.
    requested_size_ = size();
    requested_pos_ = geometry().topLeft();
    auto cur = gfx::pixel_position(tree(), fig_);
    bool same = true;
    for (int i = 0; i < 4; ++i)
        if (std::abs(cur[std::size_t(i)] - px[std::size_t(i)]) >= 0.5) same = false;
    if (same) return;
    // Setting the position raises figure_changed("Position"), which skips apply_geometry while
    // updating_ is non-zero.
    ++updating_;
    gfx::set_pixel_position(tree(), fig_, px);
    --updating_;
}

void FigureWindow::client_area_resized() {
    write_back_geometry();
    controls_->layout();
    mark_dirty();
}

void FigureWindow::moveEvent(QMoveEvent*) {
    write_back_geometry();
}

void FigureWindow::closeEvent(QCloseEvent* e) {
    // The tree decides: the figure is deleted, and the window goes with it.
    e->ignore();
    host_.closing(fig_);
}

void FigureWindow::figure_gone() {
    // The controls go before the window hides, while it still exists.
    controls_->clear();
    hide();
    // Deferred, as this may run while one of the window's own events is being served.
    deleteLater();
}

void FigureWindow::figure_changed(const std::string& property) {
    if (property == "Name" || property == "NumberTitle") {
        apply_title();
    } else if (property == "Position" || property == "Units") {
        if (!updating_) apply_geometry();
    } else if (property == "MenuBar" || property == "Toolbar") {
        apply_bars();
        // The bars change the height added above the client area, so the window is placed again.
        apply_geometry();
    } else if (property == "Pointer" || property == "PointerShapeCData" ||
               property == "PointerShapeHotSpot") {
        apply_pointer();
    } else if (property == "Visible") {
        apply_visible();
    } else if (property == "Color" || property == "Colormap") {
        mark_dirty();
    }
}

// ---- axes content ---------------------------------------------------------------------------

void FigureWindow::content_changed(Handle h, const std::string& property) {
    // Only a change the cache says affects the drawing schedules a repaint.
    if (cache_.changed(h, property)) client_area_->update();
}

void FigureWindow::content_deleted(Handle h) {
    // The zoom drops whatever it keeps for the deleted object.
    mouse_->zoom().forget(h);
    cache_.deleted(h);
    if (client_area_) client_area_->update();
}

void FigureWindow::mark_dirty() {
    cache_.invalidate();
    if (client_area_) client_area_->update();
}

const QImage& FigureWindow::frame() {
    // At a device pixel ratio of 1.5, a 400 x 300 area asks for a 600 x 450 frame.
    const double dpr = client_area_->devicePixelRatioF();
    return cache_.frame(QSize(std::max(1, int(std::lround(client_area_->width() * dpr))),
                              std::max(1, int(std::lround(client_area_->height() * dpr)))),
                        dpr);
}

void FigureWindow::paint_client_area(QPainter& p) {
    p.drawImage(0, 0, frame());
}

void FigureWindow::flush() {
    // repaint draws at once rather than queueing, so a stale frame is rebuilt before a caller such
    // as printing goes on.
    if (isVisible() && cache_.stale()) client_area_->repaint();
}

// ---- controls -------------------------------------------------------------------------------

QWidget* FigureWindow::control(Handle h) const {
    return controls_->control(h);
}

void FigureWindow::control_created(Handle h) {
    controls_->created(h);
}

void FigureWindow::control_changed(Handle h, const std::string& property) {
    controls_->changed(h, property);
}

void FigureWindow::control_deleted(Handle h) {
    controls_->deleted(h);
}

render::ControlPainter FigureWindow::control_painter() const {
    return controls_->painter();
}

// ---- zoom -----------------------------------------------------------------------------------

void FigureWindow::set_zoom(ZoomMode mode) {
    mouse_->zoom().set_mode(mode);
    // Blocked so unchecking one action does not run its toggled handler: switching from Zoom In to
    // Zoom Out would otherwise end in Off.
    QSignalBlocker b1(zoom_in_action_), b2(zoom_out_action_);
    zoom_in_action_->setChecked(mode == ZoomMode::In);
    zoom_out_action_->setChecked(mode == ZoomMode::Out);
}

ZoomMode FigureWindow::zoom_mode() const {
    return mouse_->zoom().mode();
}

// ---- menu -----------------------------------------------------------------------------------

void FigureWindow::print_to_file() {
    std::vector<FileFilter> filters;
    for (const auto& t : print_types())
        filters.push_back({"*" + std::string(t.suffix), ui_text(t.label).toStdString()});
    filters.push_back({"*.*", ui_text("All Files").toStdString()});
    // the dialog asks about the file written, which may carry the suffix of the type chosen
    const auto replace =
        ReplaceCheck::dialog_asks_about([](const FileChoice& c) { return print_target(c).file; });
    FileChoice c =
        dialogs().save_file(filters, ui_text("Print to file").toStdString(), "", replace);
    // A cancelled dialog prints nothing.
    if (c.cancelled) return;
    const PrintTarget target = print_target(c);
    try {
        // Pending changes are painted before the figure is printed.
        flush();
        print_figure(fig_, target.file, target.device, {}, control_painter());
    } catch (const std::exception& e) {
        // A failure is shown in a dialog instead of leaving the menu's slot as an exception.
        dialogs().error(e.what(), Dialogs::kErrorTitle);
    }
}

}  // namespace rt::ui
