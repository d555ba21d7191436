/*
 * Builds the sample-by-sample average that converters analyse, with values_ pointing either at the
 * caller's single channel or at the owned mean_; channel_mean copies that result out.
 */
#include "vado/compute/channels.hpp"

#include <cstddef>

#include "runtime/error.hpp"
#include "runtime/signal/large_buffer.hpp"

namespace vado {

ChannelMean::ChannelMean(const Channels& y) : values_(&mean_) {
    if (y.empty()) throw rt::Error("The recording has no channels.");
    const std::size_t n = y.front().size();
    for (const auto& ch : y)
        if (ch.size() != n) throw rt::Error("The channels of the recording differ in length.");
    if (y.size() == 1) {
        // No copy is made here: values_ aliases y's only channel, so y must outlive the object.
        values_ = &y.front();
        return;
    }
    // a whole recording: fresh memory is costly to touch in small pages
    rt::signal::reserve_large(mean_, n);
    mean_.assign(n, 0.0);
    for (const auto& ch : y)
        for (std::size_t k = 0; k < n; ++k) mean_[k] += ch[k];
    const double count = double(y.size());
    for (double& v : mean_) v /= count;
}

std::vector<double> channel_mean(const Channels& y) {
    return ChannelMean(y).values();
}

}  // namespace vado
