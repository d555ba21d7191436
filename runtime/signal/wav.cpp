#include "runtime/signal/wav.hpp"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"

namespace rt::signal {

namespace {

std::string read_error(const std::string& path, const std::string& reason) {
    return "Cannot read the WAV file \"" + path + "\": " + reason;
}

std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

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
    if (size < 12 || !read_at(fd, head, 12, 0)) {
        throw rt::Error(read_error(path, "the header is truncated"));
    }
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        throw rt::Error(read_error(path, "it is not a RIFF WAVE file"));
    bool have_fmt = false, have_data = false;
    std::uint64_t pos = 12;
    while (!(have_fmt && have_data)) {
        unsigned char chunk[8];
        if (pos + 8 > size || !read_at(fd, chunk, 8, pos)) {
            throw rt::Error(
                read_error(path, have_fmt ? "it has no data chunk" : "the header is truncated"));
        }
        const std::uint64_t len = le32(chunk + 4);
        const std::uint64_t body = pos + 8;
        if (len > size - body)
            throw rt::Error(
                read_error(path, "the file is truncated (a chunk reaches past its end)"));
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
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
        pos = body + len + (len & 1);
    }
}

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

WavData read_wav(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw rt::Error(read_error(path, std::strerror(errno)));
    try {
        check_structure(fd, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);  // closes fd in any case
    if (!file) throw rt::Error(read_error(path, sf_strerror(nullptr)));
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{file};

    const int major = info.format & SF_FORMAT_TYPEMASK;
    if ((major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX) || !supported_subtype(info.format))
        throw rt::Error(read_error(path,
                                   "the sample format is not supported (PCM of 8, 16, 24 "
                                   "or 32 bits and 32-bit float are)"));
    if (info.channels < 1 || info.channels > 2)
        throw rt::Error(read_error(path, "only one or two channels are supported"));
    if (info.samplerate <= 0 || info.frames < 0)
        throw rt::Error(read_error(path, "the header is damaged"));

    const auto frames = static_cast<std::size_t>(info.frames);
    const auto nch = static_cast<std::size_t>(info.channels);
    std::vector<double> interleaved(frames * nch);
    sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    const sf_count_t got = sf_readf_double(file, interleaved.data(), info.frames);
    if (got != info.frames) throw rt::Error(read_error(path, "the sample data is truncated"));

    WavData wav;
    wav.rate = info.samplerate;
    wav.channels.assign(nch, std::vector<double>(frames));
    for (std::size_t f = 0; f < frames; ++f)
        for (std::size_t c = 0; c < nch; ++c) wav.channels[c][f] = interleaved[f * nch + c];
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
    if (data_bytes > std::numeric_limits<std::uint32_t>::max() - 36 ||
        block * std::uint64_t(rate) > std::numeric_limits<std::uint32_t>::max())
        throw rt::Error("The recording is too long for a WAV file.");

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
    for (std::size_t f = 0; f < frames; ++f) put_frame(p, f);
    return out;
}

template <typename Sample>
std::size_t checked_frames(const std::vector<std::vector<Sample>>& channels) {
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
