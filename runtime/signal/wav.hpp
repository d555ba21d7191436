#pragma once
// WAV files: reading of PCM (8, 16, 24, 32 bit) and 32-bit float recordings with one or two
// channels, plain or WAVE_FORMAT_EXTENSIBLE; writing of 32-bit float files with a plain
// 16-byte format chunk, replaced atomically, and the bytes of 16-bit PCM files of that layout.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rt::signal {

struct WavData {
    int rate = 0;                               // samples per second
    std::vector<std::vector<double>> channels;  // one vector per channel, equal lengths

    std::size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }
};

// Reads a whole recording. PCM samples are scaled to [-1, 1): 8 bit (b - 128) / 128, 16 bit
// v / 2^15, 24 bit v / 2^23, 32 bit v / 2^31; float samples come as stored. Every other file
// (not RIFF WAVE, compressed, truncated, no or more than two channels, sizes past the end of
// the file) throws rt::Error naming the file.
WavData read_wav(const std::string& path);

// Reads a recording with its channels averaged sample by sample into one channel, as the
// converters analyse it, without holding the separate channels: the same checks and errors as
// read_wav, and half the memory of a stereo file.
WavData read_wav_mean(const std::string& path);

// The bytes of a 32-bit float WAV file: "RIFF", size, "WAVE", a 16-byte "fmt " chunk
// (format 3), "data", size, interleaved little-endian samples; values written unchanged.
// Throws rt::Error when the channels differ in length, there are none, or the data does not
// fit a WAV file.
std::vector<unsigned char> encode_wav_float32(const WavData& wav);

// The bytes of a 16-bit PCM WAV file in the same layout (format 1), storing the given integers
// as they are. Throws rt::Error as encode_wav_float32 does.
std::vector<unsigned char> encode_wav_pcm16(int rate,
                                            const std::vector<std::vector<std::int16_t>>& channels);

// Writes encode_wav_float32(wav) to path atomically: a failed write leaves an old file intact.
void write_wav(const std::string& path, const WavData& wav);

}  // namespace rt::signal
