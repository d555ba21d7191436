#pragma once
// What the three hand editors share: the window with its axes and bottom bar, the recording
// the window was opened on, and the modal wait with its report.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/signal/matrix.hpp"
#include "vado/compute/channels.hpp"
#include "vado/compute/editors.hpp"
#include "vado/text_table.hpp"

namespace vado {

// Tags of the objects the editors find again.
inline constexpr const char* kSpectrumImageTag = "SpectrumI";
inline constexpr const char* kPeakTraceTag = "SpectrumP";
inline constexpr const char* kStrokeTag = "TempPlot";
inline constexpr const char* kTargetTag = "wav_cut_file";

// How one editor's frame differs from the others'.
struct FrameKind {
    double axes_left;                       // of the axes' normalized position
    bool toolbar;                           // the platform's toolbar stays
    std::string TextTable::*continue_text;  // the continue button
};

// The recording an editor window was opened on, kept in the window for the saves while the
// editor waits, and its path (empty when there was no current recording).
struct EditorInput {
    SharedChannels y;
    double fs = 0;
    std::string path;
};
// Lets the window keep its input until the editor reports, on every way out: a window left open
// by a run that failed has no recording to save.
class KeptInput {
  public:
    KeptInput(rt::gfx::Handle window, EditorInput input);
    ~KeptInput();
    KeptInput(const KeptInput&) = delete;
    KeptInput& operator=(const KeptInput&) = delete;

  private:
    rt::gfx::Handle window_;
};

struct EditorFrame {
    rt::gfx::Handle window = 0;
    rt::gfx::Handle axes = 0;
    std::shared_ptr<const KeptInput> input;  // until the editor reports
};

// The window, its axes (hold on) and the seven controls of the bottom bar. The Save callback
// is made from the current recording's path, quoted for a callback string. The window keeps
// the recording y at fs for the saves as long as the frame lives.
EditorFrame editor_frame(const TextTable& st, const FrameKind& kind, const SharedChannels& y,
                         double fs, const std::string& file_callback,
                         const std::function<std::string(const std::string&)>& save_callback);

// The editor window the mouse handlers and saves work on: the newest window named like an
// editor. Throws rt::Error when there is none.
rt::gfx::Handle editor_window(const TextTable& st);
// Its axes, found by their Tag.
rt::gfx::Handle editor_axes(const TextTable& st, rt::gfx::Handle window);

// The recording an editor window was opened on; throws rt::Error when its editor has
// reported.
EditorInput editor_input(rt::gfx::Handle window);

// A channel choice as a callback string writes it: 1, 2 or [1 2]; throws rt::Error otherwise.
ChannelChoice channel_choice(const rt::gfx::Value& v);

// Notes that the window's recording was saved under path: it is the current recording from
// now on, and the window's report names the last such name.
void note_saved(rt::gfx::Handle window, const std::string& path);
// The name the window's recording was last saved under, if it was saved while the editor
// waited.
std::optional<std::string> saved_name(rt::gfx::Handle window);

// The kept interval [a b]: the axes' x limits.
std::array<double, 2> kept_interval(rt::gfx::Handle axes);

// The modal wait: serves events until the window is invisible or closed. Returns true when
// the user continued; after Cancel or the close box the window is closed, the main window's
// busy state ended, and false returned.
bool editor_continued(rt::gfx::Handle window);

// Closes the window when the report leaves, also by an error.
class CloseWhenDone {
  public:
    explicit CloseWhenDone(rt::gfx::Handle window) : window_(window) {}
    ~CloseWhenDone();
    CloseWhenDone(const CloseWhenDone&) = delete;
    CloseWhenDone& operator=(const CloseWhenDone&) = delete;

  private:
    rt::gfx::Handle window_;
};

// The magnitude spectrum of channels ch (from 1; two are averaged) of y at fs over the band
// mr .. Mr (1/min) with band factor L: one row per engine speed, one column per window centre.
struct EditorSpectrum {
    rt::signal::Matrix<double> magnitudes;
    std::vector<double> centres;  // s
    std::vector<double> speeds;   // 1/min
};
EditorSpectrum editor_spectrum(const Channels& y, double fs, const std::vector<int>& ch, double L,
                               double mr, double Mr, std::size_t grid_points,
                               const std::function<std::size_t(std::size_t samples)>& overlap);

// The magnitudes as an image's CData and back: the same numbers, column after column.
rt::gfx::Value image_data(rt::signal::Matrix<double> magnitudes);
rt::signal::Matrix<double> magnitudes_of(const rt::gfx::Value& cdata);

// Draws the magnitudes as the image "SpectrumI" with its title, limits and captions.
rt::gfx::Handle show_spectrum(const EditorFrame& f, rt::signal::Matrix<double> magnitudes,
                              const std::vector<double>& centres, const std::vector<double>& speeds,
                              const std::string& title);

}  // namespace vado
