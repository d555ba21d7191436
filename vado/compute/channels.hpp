#pragma once
// What the converters take and give: a recording as one vector of samples per channel (as the
// WAV reader returns them), and a speed over time.
#include <memory>
#include <utility>
#include <vector>

namespace vado {

// One vector per channel, all of the same length.
using Channels = std::vector<std::vector<double>>;

// A recording the run hands to a hand editor, whose window keeps it while the user works in it:
// shared and never changed, so that neither copies tens of megabytes. Never null.
using SharedChannels = std::shared_ptr<const Channels>;
// y, moved into a shared recording.
inline SharedChannels share(Channels y) {
    return std::make_shared<const Channels>(std::move(y));
}

// A speed over time: t in seconds, v in the converter's unit per second; equal lengths.
struct SpeedTrack {
    std::vector<double> t;
    std::vector<double> v;
};

// The samples a converter analyses: the channels of a recording averaged sample by sample. A
// single channel, or a recording averaged while it was read (rt::signal::read_wav_mean), is
// used where it lies: a minute of audio is tens of megabytes, and a copy costs more time than
// the conversion itself.
class ChannelMean {
  public:
    // The mean of y; a single channel is not copied, so y must outlive this object. Throws
    // rt::Error when there is no channel or the channels differ in length.
    explicit ChannelMean(const Channels& y);
    // Samples that are already one channel (averaged, or the one channel a caller picked),
    // not copied: they must outlive this object.
    static ChannelMean view(const std::vector<double>& samples) { return ChannelMean(&samples); }

    ChannelMean(const ChannelMean&) = delete;
    ChannelMean& operator=(const ChannelMean&) = delete;

    const std::vector<double>& values() const { return *values_; }

  private:
    explicit ChannelMean(const std::vector<double>* samples) : values_(samples) {}

    std::vector<double> mean_;
    const std::vector<double>* values_;
};

// The channels averaged sample by sample (a single channel comes back as it is). Throws
// rt::Error when there is no channel or the channels differ in length.
std::vector<double> channel_mean(const Channels& y);

}  // namespace vado
