/*
 * Reads WAV recordings into per-channel sample vectors and builds the bytes of float or 16-bit PCM
 * WAV files. Before libsndfile sees a file, check_structure walks its RIFF chunks with pread and
 * rejects any size that runs past the end. Reader then hands the same descriptor to the library,
 * checks the reported format and reads normalised doubles in fixed blocks, which read_wav splits
 * by channel and read_wav_mean averages. For writing, encode_plain_wav lays out the 44-byte header
 * and calls a per-frame writer, once checked_frames has confirmed that the channels are equally
 * long.
 */
#include "runtime/signal/wav.hpp"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"
#include "runtime/signal/large_buffer.hpp"

namespace rt::signal {

namespace {

std::string read_error(const std::string& path, const std::string& reason) {
    return rt::files::read_error_text(path, "WAV file", reason);
}

// Byte 0 is the lowest; each byte is widened to uint32_t before shifting, so byte 3 shifted by 24
// stays unsigned.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// Reads exactly n bytes at offset without moving the file position, looping over short reads and
// retrying after EINTR. End of file (a read of zero) and any other error both return false, which
// callers report as truncation.
bool read_at(int fd, void* buf, std::size_t n, std::uint64_t offset) {
    auto* p = static_cast<unsigned char*>(buf);
    while (n > 0) {
        const ssize_t got = ::pread(fd, p, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

// Walks the RIFF chunks up to the format and data chunks and checks that every size stays
// inside the file, before any library trusts them.
void check_structure(int fd, const std::string& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw rt::Error(read_error(path, std::strerror(errno)));
    const auto size = static_cast<std::uint64_t>(st.st_size);
    unsigned char head[12];
    // The size test comes first, so a file shorter than the 12 bytes of "RIFF", size and "WAVE" is
    // never read past its end.
    if (size < 12 || !read_at(fd, head, 12, 0)) {
        throw rt::Error(read_error(path, "the header is truncated"));
    }
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        throw rt::Error(read_error(path, "it is not a RIFF WAVE file"));
    bool have_fmt = false, have_data = false;
    std::uint64_t pos = 12;
    // Chunks are visited in file order until both a format and a data chunk have been seen; chunks
    // with other ids are only skipped.
    while (!(have_fmt && have_data)) {
        unsigned char chunk[8];
        // pos + 8 > size catches a chunk header cut off by the end of the file.
        if (pos + 8 > size || !read_at(fd, chunk, 8, pos)) {
            throw rt::Error(
                read_error(path, have_fmt ? "it has no data chunk" : "the header is truncated"));
        }
        const std::uint64_t len = le32(chunk + 4);
        const std::uint64_t body = pos + 8;
        // Written as len > size - body so nothing can wrap: body never exceeds size after the test
        // above. Example: in a 100-byte file a header at 92 gives body 100, and only len 0 passes.
        if (len > size - body)
            throw rt::Error(
                read_error(path, "the file is truncated (a chunk reaches past its end)"));
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            // Bytes 2-3 of the format chunk hold the channel count and bytes 4-7 the sample rate.
            // The sample format itself is left to check_format.
            if (len < 16 || !read_at(fd, fmt, 16, body))
                throw rt::Error(read_error(path, "the format chunk is too short"));
            const unsigned channels = le16(fmt + 2);
            if (channels == 0) throw rt::Error(read_error(path, "it has no channels"));
            if (channels > 2)
                throw rt::Error(read_error(path, "it has " + std::to_string(channels) +
                                                     " channels; only one or two are supported"));
            if (le32(fmt + 4) == 0) throw rt::Error(read_error(path, "its sample rate is 0"));
            have_fmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!have_fmt) throw rt::Error(read_error(path, "the data comes before the format"));
            have_data = true;
        }
        // RIFF bodies are padded to an even length, so an odd len skips one more byte: a chunk at
        // 36 with len 5 puts the next header at 50.
        pos = body + len + (len & 1);
    }
}

// Only the sub-format bits are compared, so this holds for plain and extensible files alike; the
// major type is tested in check_format.
bool supported_subtype(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_PCM_16:
        case SF_FORMAT_PCM_24:
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
            return true;
        default:
            return false;
    }
}

void put32(unsigned char*& p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) *p++ = static_cast<unsigned char>(v >> (8 * i));
}
void put16(unsigned char*& p, std::uint16_t v) {
    *p++ = static_cast<unsigned char>(v);
    *p++ = static_cast<unsigned char>(v >> 8);
}
void put_id(unsigned char*& p, const char* id) {
    std::memcpy(p, id, 4);
    p += 4;
}

}  // namespace

namespace {

// An open recording whose structure and format have been checked.
class Reader {
  public:
    explicit Reader(const std::string& path) : path_(path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw rt::Error(read_error(path, std::strerror(errno)));
        // Until sf_open_fd is called the descriptor is still ours, so a failed structure check
        // must close it here.
        try {
            check_structure(fd, path);
        } catch (...) {
            ::close(fd);
            throw;
        }
        file_ = sf_open_fd(fd, SFM_READ, &info_, SF_TRUE);  // closes fd in any case
        if (!file_) throw rt::Error(read_error(path, sf_strerror(nullptr)));
        try {
            // A throwing constructor runs no destructor, so file_ must be closed on this path by
            // hand.
            check_format();
        } catch (...) {
            sf_close(file_);
            throw;
        }
        sf_command(file_, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    }
    ~Reader() { sf_close(file_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    int rate() const { return info_.samplerate; }
    std::size_t channels() const { return static_cast<std::size_t>(info_.channels); }
    std::size_t frames() const { return static_cast<std::size_t>(info_.frames); }

    // Reads every frame in blocks: put(block, count) receives count interleaved frames.
    template <class Put>
    void read_blocks(Put put) {
        // A block stays in the processor's cache while it is spread out to its destination.
        constexpr std::size_t kBlockFrames = 4096;
        std::vector<double> block(kBlockFrames * channels());
        std::size_t left = frames();
        while (left > 0) {
            const std::size_t want = std::min(left, kBlockFrames);
            const sf_count_t got = sf_readf_double(file_, block.data(), sf_count_t(want));
            // A read short of the requested count ends the whole read with an error, so put never
            // receives a partial block.
            if (got != sf_count_t(want))
                throw rt::Error(read_error(path_, "the sample data is truncated"));
            put(block.data(), want);
            left -= want;
        }
    }

  private:
    void check_format() const {
        // Repeats the channel and rate checks on the values the library reports, and adds the
        // major type, the sub-format and a non-negative frame count.
        const int major = info_.format & SF_FORMAT_TYPEMASK;
        if ((major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX) ||
            !supported_subtype(info_.format))
            throw rt::Error(read_error(path_,
                                       "the sample format is not supported (PCM of 8, 16, 24 "
                                       "or 32 bits and 32-bit float are)"));
        if (info_.channels < 1 || info_.channels > 2)
            throw rt::Error(read_error(path_, "only one or two channels are supported"));
        if (info_.samplerate <= 0 || info_.frames < 0)
            throw rt::Error(read_error(path_, "the header is damaged"));
    }

    // A reference to the caller's string, used only in messages: the Reader must not outlive it.
    const std::string& path_;
    SF_INFO info_{};
    SNDFILE* file_ = nullptr;
};

}  // namespace

WavData read_wav(const std::string& path) {
    Reader reader(path);
    const std::size_t nch = reader.channels();
    WavData wav;
    wav.rate = reader.rate();
    wav.channels.resize(nch);
    for (auto& ch : wav.channels) reserve_large(ch, reader.frames());
    // Deinterleaves: sample c of frame f sits at block[f * nch + c] and is appended to channel c
    // after what earlier blocks left there.
    reader.read_blocks([&](const double* block, std::size_t count) {
        for (std::size_t c = 0; c < nch; ++c) {
            std::vector<double>& ch = wav.channels[c];
            const std::size_t start = ch.size();
            ch.resize(start + count);
            double* out = ch.data() + start;
            for (std::size_t f = 0; f < count; ++f) out[f] = block[f * nch + c];
        }
    });
    return wav;
}

// The same reading path as read_wav, but each block is reduced to one averaged channel before it
// is appended.
WavData read_wav_mean(const std::string& path) {
    Reader reader(path);
    const std::size_t nch = reader.channels();
    WavData wav;
    wav.rate = reader.rate();
    wav.channels.resize(1);
    std::vector<double>& mean = wav.channels.front();
    reserve_large(mean, reader.frames());
    reader.read_blocks([&](const double* block, std::size_t count) {
        const std::size_t start = mean.size();
        mean.resize(start + count);
        double* out = mean.data() + start;
        if (nch == 1) {
            std::copy(block, block + count, out);
            return;
        }
        // Summed from zero in channel order and then divided, as the converters average. Two
        // channels (all there can be) get a loop of their own, which the compiler vectorises.
        if (nch == 2) {
            for (std::size_t f = 0; f < count; ++f)
                out[f] = (0.0 + block[2 * f] + block[2 * f + 1]) / 2.0;
            return;
        }
        for (std::size_t f = 0; f < count; ++f) {
            double sum = 0;
            for (std::size_t c = 0; c < nch; ++c) sum += block[f * nch + c];
            out[f] = sum / double(nch);
        }
    });
    return wav;
}

namespace {

// The plain layout both writers share: "RIFF", size, "WAVE", a 16-byte "fmt " chunk, "data",
// size, then `put_frame` writes every frame's interleaved samples.
template <typename PutFrame>
std::vector<unsigned char> encode_plain_wav(std::uint16_t format, unsigned bytes_per_sample,
                                            std::size_t nch, std::size_t frames, int rate,
                                            PutFrame put_frame) {
    if (nch == 0 || nch > 0xFFFF) throw rt::Error("A WAV file needs between 1 and 65535 channels.");
    if (rate <= 0) throw rt::Error("The sample rate of a WAV file must be positive.");
    const std::uint64_t block = bytes_per_sample * std::uint64_t(nch);
    const std::uint64_t data_bytes = block * frames;
    // The RIFF size field holds 36 + data_bytes, so data_bytes may be at most 2^32 - 37; the byte
    // rate, block times rate, must fit 32 bits as well. Stereo float at 48000 Hz, for example, has
    // a block of 8 bytes and a byte rate of 384000.
    if (data_bytes > std::numeric_limits<std::uint32_t>::max() - 36 ||
        block * std::uint64_t(rate) > std::numeric_limits<std::uint32_t>::max())
        throw rt::Error("The recording is too long for a WAV file.");

    // 44 header bytes: 12 for RIFF and WAVE, 8 + 16 for the format chunk and 8 for the data chunk
    // header, with the samples straight after.
    std::vector<unsigned char> out(44 + data_bytes);
    unsigned char* p = out.data();
    put_id(p, "RIFF");
    put32(p, static_cast<std::uint32_t>(36 + data_bytes));
    put_id(p, "WAVE");
    put_id(p, "fmt ");
    put32(p, 16);
    put16(p, format);
    put16(p, static_cast<std::uint16_t>(nch));
    put32(p, static_cast<std::uint32_t>(rate));
    put32(p, static_cast<std::uint32_t>(block * std::uint64_t(rate)));
    put16(p, static_cast<std::uint16_t>(block));
    put16(p, static_cast<std::uint16_t>(8 * bytes_per_sample));
    put_id(p, "data");
    put32(p, static_cast<std::uint32_t>(data_bytes));
    // Each put_frame call must write exactly block bytes, or the samples will not fill the buffer
    // sized above.
    for (std::size_t f = 0; f < frames; ++f) put_frame(p, f);
    return out;
}

template <typename Sample>
std::size_t checked_frames(const std::vector<std::vector<Sample>>& channels) {
    // With no channels this returns 0, and encode_plain_wav then rejects the zero channel count.
    const std::size_t frames = channels.empty() ? 0 : channels.front().size();
    for (const auto& ch : channels)
        if (ch.size() != frames)
            throw rt::Error("The channels of a WAV file must be equally long.");
    return frames;
}

}  // namespace

std::vector<unsigned char> encode_wav_float32(const WavData& wav) {
    const std::size_t nch = wav.channels.size();
    return encode_plain_wav(
        3, 4, nch, checked_frames(wav.channels), wav.rate, [&](unsigned char*& p, std::size_t f) {
            for (std::size_t c = 0; c < nch; ++c)
                put32(p, std::bit_cast<std::uint32_t>(static_cast<float>(wav.channels[c][f])));
        });
}

std::vector<unsigned char> encode_wav_pcm16(
    int rate, const std::vector<std::vector<std::int16_t>>& channels) {
    const std::size_t nch = channels.size();
    // Format tag 1 with 2 bytes per sample; the cast to uint16_t keeps the two's-complement bits
    // of negative samples.
    return encode_plain_wav(1, 2, nch, checked_frames(channels), rate,
                            [&](unsigned char*& p, std::size_t f) {
                                for (std::size_t c = 0; c < nch; ++c)
                                    put16(p, static_cast<std::uint16_t>(channels[c][f]));
                            });
}

void write_wav(const std::string& path, const WavData& wav) {
    rt::files::write_file_atomic(path, encode_wav_float32(wav));
}

}  // namespace rt::signal
