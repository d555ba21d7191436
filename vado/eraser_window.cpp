// The eraser window and its mouse: a stroke's points are gathered as markers while the button
// is down, and at the release every spectrum cell near one of them is set to 0 and the peak
// trace is found anew.
#include "vado/eraser_window.hpp"

#include <cmath>
#include <limits>

#include "runtime/error.hpp"
#include "runtime/graphics/plot.hpp"
#include "runtime/script/operations.hpp"
#include "runtime/ui/zoom.hpp"
#include "vado/compute/recording_edits.hpp"
#include "vado/compute/tone_spectrum.hpp"
#include "vado/converters.hpp"
#include "vado/editor_frame.hpp"

namespace vado {

namespace gfx = rt::gfx;
using rt::script::Args;
using rt::script::Outs;

namespace {

// The tone converter's grid, so the trace the run continues with is what it would find.
constexpr std::size_t kEraserGridPoints = 1501;
// Half the window: a column every 0.2 s.
constexpr std::size_t kEraserOverlap = 1764;

// The axes start 0.17 from the left, the platform toolbar is removed, and the continue button
// shows st.cut_done.
const FrameKind kEraserFrame{0.17, false, &TextTable::cut_done};

// The eraser's pointer: a white square with an X, hot spot in its middle.
gfx::Matrix eraser_pointer() {
    const double clear = std::numeric_limits<double>::quiet_NaN();
    // The border rows and columns and both diagonals from 2 to 13 are set to 2, the rest stays
    // NaN, which gives the square with its X; togeraser sets the hot spot (8, 8).
    gfx::Matrix m(16, 16, clear);
    for (std::size_t i = 0; i < 16; ++i) m(0, i) = m(15, i) = m(i, 0) = m(i, 15) = 2;
    for (std::size_t r = 2; r <= 13; ++r) m(r, r) = m(r, 15 - r) = 2;
    return m;
}

// A single NaN point: the stroke line starts with it, and erase_stop skips index 0 when it gathers
// the points.
const gfx::Value kSeed{std::numeric_limits<double>::quiet_NaN()};

gfx::Handle tagged(gfx::Handle axes, const char* tag) {
    const auto found = gfx::findobj(axes, {{"Tag", tag}});
    if (found.empty())
        throw rt::Error(filled(edition_messages().window_lacks, {strings().cut_File, tag}));
    return found.front();
}

}  // namespace

EraseResult era_file_spect(const SharedChannels& y, double fs, const ChannelChoice& ch, double L,
                           const TextTable& st, double mr, double Mr) {
    // ch and L as the callback strings write them: "[1  2]" and "2", L to its last digit so
    // that a save writes the tone that Done hands on
    const std::string args = "[" +
                             rt::script::number_text(std::vector<double>(ch.begin(), ch.end())) +
                             "]," + rt::script::number_text(L);
    // The frame's input stays in the window while f lives, that is until this function returns, so
    // saves during the wait find the recording.
    const EditorFrame f = editor_frame(
        st, kEraserFrame, y, fs, "put_wav_filename(" + args + ");",
        [&](const std::string& path) { return "save_wav_era('" + path + "'," + args + ")"; });

    // 1501 engine speeds over mr..Mr and a fixed overlap of 1764 samples, whatever the recording's
    // length.
    EditorSpectrum s = editor_spectrum(*y, fs, ch, L, mr, Mr, kEraserGridPoints,
                                       [](std::size_t) { return kEraserOverlap; });
    // The trace is found before the magnitudes are moved into the image on the next line.
    const std::vector<double> trace = peak_trace(s.magnitudes, s.speeds);
    show_spectrum(f, std::move(s.magnitudes), s.centres, s.speeds, st.titera);
    // Drawn in black over the image and tagged, so erase_stop and the code after the wait find it
    // again.
    gfx::plot(f.axes, s.centres, trace, "k", {{"EraseMode", "none"}, {"Tag", kPeakTraceTag}});
    // Installs the mouse handlers on the window just made, which editor_window finds as the newest
    // one of its name.
    togeraser();

    EraseResult r;
    // After Cancel or the close box, r is returned with ok false and empty curves.
    if (!editor_continued(f.window)) return r;
    // Set up only after continue, so the window closes on every way out of the report, errors
    // included.
    CloseWhenDone closer(f.window);
    const auto [a, b] = kept_interval(f.axes);
    const gfx::Handle line = tagged(f.axes, kPeakTraceTag);
    // The trace is read back from the line, so every erasure made during the wait shapes the tone.
    ErasedRecording edited = tone_from_trace(*y, fs, ch, L, gfx::get(line, "XData").numbers(),
                                             gfx::get(line, "YData").numbers(), a, b);
    r.y = std::move(edited.y);
    r.f = std::move(edited.f);
    r.t = std::move(edited.t);
    r.saved_as = saved_name(f.window);
    r.ok = true;
    return r;
}

void togeraser() {
    const TextTable st = strings();
    const gfx::Handle fig = editor_window(st);
    const gfx::Handle ax = editor_axes(st, fig);
    // Zoom is switched off so the button-down handler below receives the clicks.
    rt::ui::zoom(fig, false);
    const std::string number = rt::script::number_text(fig);
    gfx::set(fig,
             {{"Pointer", "custom"},
              {"PointerShapeCData", eraser_pointer()},
              {"PointerShapeHotSpot", gfx::Value{8, 8}},
              {"WindowButtonDownFcn", "erase,set(" + number + ",'WindowButtonMotionFcn', 'erase')"},
              {"WindowButtonUpFcn", "set(" + number + ",'WindowButtonMotionFcn', '')"}});
    const gfx::Value blue{0, 0, 0.5};
    // Markers only, no connecting line; XData and YData start with the NaN seed.
    gfx::line(ax, {{"XData", kSeed},
                   {"YData", kSeed},
                   {"Tag", kStrokeTag},
                   {"LineStyle", "none"},
                   {"Marker", "s"},
                   {"MarkerSize", 16},
                   {"MarkerFaceColor", blue},
                   {"MarkerEdgeColor", blue},
                   {"EraseMode", "none"}});
}

void erase() {
    const TextTable st = strings();
    const gfx::Handle fig = editor_window(st);
    const gfx::Handle ax = editor_axes(st, fig);
    const gfx::Handle stroke = tagged(ax, kStrokeTag);
    const gfx::Matrix point = gfx::get(ax, "CurrentPoint").matrix();
    if (point.rows > 0 && point.cols > 1) {
        // a point outside the axes is not taken: it would erase nothing and draw a marker
        // outside the picture
        const double x = point(0, 0), y = point(0, 1);
        const auto xl = gfx::get(ax, "XLim").numbers(), yl = gfx::get(ax, "YLim").numbers();
        // Both limit vectors are read as two numbers; points on the border are kept.
        if (x >= xl[0] && x <= xl[1] && y >= yl[0] && y <= yl[1]) {
            std::vector<double> xs = gfx::get(stroke, "XData").numbers();
            std::vector<double> ys = gfx::get(stroke, "YData").numbers();
            xs.push_back(x);
            ys.push_back(y);
            gfx::set(stroke,
                     {{"XData", gfx::Value(std::move(xs))}, {"YData", gfx::Value(std::move(ys))}});
        }
    }
    // Replaces the release handler togeraser installed, so the release that ends a stroke runs
    // erase_stop.
    gfx::set(fig, {{"WindowButtonUpFcn", "erase_stop"}});
}

void erase_stop() {
    // The release position is added as the stroke's last point.
    erase();
    const TextTable st = strings();
    const gfx::Handle fig = editor_window(st);
    const gfx::Handle ax = editor_axes(st, fig);
    // The watch shows during the computation; with both handlers cleared, moves add no points
    // until the next press.
    gfx::set(fig, {{"Pointer", "watch"},
                   {"PointerShapeHotSpot", gfx::Value{1, 1}},
                   {"WindowButtonMotionFcn", ""},
                   {"WindowButtonUpFcn", ""}});

    const gfx::Handle stroke = tagged(ax, kStrokeTag);
    const std::vector<double> sx = gfx::get(stroke, "XData").numbers();
    const std::vector<double> sy = gfx::get(stroke, "YData").numbers();
    std::vector<std::array<double, 2>> points;
    // Starts at 1 to skip the NaN seed, and stops at the shorter of the two vectors.
    for (std::size_t i = 1; i < sx.size() && i < sy.size(); ++i) points.push_back({sx[i], sy[i]});

    // In pixels, Position gives the axes' size, so dx and dy are data units per pixel: XLim 0..10
    // s over 500 pixels gives dx = 0.02.
    gfx::set(ax, {{"Units", "pixels"}});
    const auto box = gfx::get(ax, "Position").numbers();
    const auto xl = gfx::get(ax, "XLim").numbers(), yl = gfx::get(ax, "YLim").numbers();
    const double dx = (xl[1] - xl[0]) / box[2], dy = (yl[1] - yl[0]) / box[3];

    const gfx::Handle image = tagged(ax, kSpectrumImageTag);
    const std::vector<double> xs = gfx::get(image, "XData").numbers();
    const std::vector<double> ys = gfx::get(image, "YData").numbers();
    rt::signal::Matrix<double> magnitudes = magnitudes_of(gfx::get(image, "CData"));
    erase_around(magnitudes, xs, ys, points, dx, dy);
    // The trace is found over the image's YData, its engine speeds.
    const std::vector<double> trace = peak_trace(magnitudes, ys);
    gfx::set(image, {{"CData", image_data(std::move(magnitudes))}});

    const gfx::Handle line = tagged(ax, kPeakTraceTag);
    // The stroke and the trace change under EraseMode normal, so their old drawing leaves the
    // screen; both go back to none for the next stroke.
    gfx::set(stroke, {{"EraseMode", "normal"}, {"XData", kSeed}, {"YData", kSeed}});
    gfx::set(line, {{"EraseMode", "normal"}, {"YData", gfx::Value(trace)}});
    gfx::set(stroke, {{"EraseMode", "none"}});
    gfx::set(line, {{"EraseMode", "none"}});
    // The eraser pointer returns for the next stroke.
    gfx::set(fig, {{"Pointer", "custom"}, {"PointerShapeHotSpot", gfx::Value{8, 8}}});
}

Outs era_file_spect_operation(const Args& in, int) {
    const EraseResult r =
        era_file_spect(share(channels_of(in[0])), in[1].number(), channel_choice(in[2]),
                       in[3].number(), strings(), in[5].number(), in[6].number());
    // Outputs are the cleaned samples as a matrix, 1 or 0 for ok, and the tone's f and t; in[4] is
    // never read.
    return {sample_matrix(r.y), gfx::Value(r.ok ? 1.0 : 0.0), gfx::Value(r.f), gfx::Value(r.t)};
}

}  // namespace vado
