/*
 * Builds RIFF WAVE files byte by byte, stores them in a scratch folder and checks read_wav,
 * read_wav_mean, write_wav and the float and 16-bit encoders. put and put_id append little-endian
 * fields and chunk ids. fmt_chunk and wav_file assemble them into whole files, and the Wav fixture
 * writes these bytes under its folder. The tests cover the scaling of each sample format, the
 * exact header written, refusal of malformed files with a message naming the path, the survival of
 * an old file when a write fails, and reads that run past the reader's blocks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "reference.hpp"
#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"
#include "runtime/signal/wav.hpp"
#include "tests/support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace rt::signal;
using Bytes = std::vector<unsigned char>;

// Appends the low n bytes of v, least significant first; put(b, 0x1234, 2) appends 0x34 then 0x12.
void put(Bytes& b, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// Copies exactly four characters and no terminator.
void put_id(Bytes& b, const char* id) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(id[i]));
}

struct Format {
    unsigned tag = 1;  // 1 PCM, 3 float, 6 A-law, 0xFFFE extensible
    unsigned channels = 1;
    unsigned rate = 8000;
    unsigned bits = 16;
    unsigned sub_tag = 1;  // sub-format of an extensible file
};

Bytes fmt_chunk(const Format& f) {
    Bytes b;
    // The extensible layout needs a 40-byte format body (16 plus a 2-byte extension size plus 22
    // extension bytes); the plain layout needs 16.
    const bool ext = f.tag == 0xFFFE;
    put_id(b, "fmt ");
    put(b, ext ? 40 : 16, 4);
    put(b, f.tag, 2);
    put(b, f.channels, 2);
    put(b, f.rate, 4);
    // Byte rate is rate × channels × bytes per sample, and block align is channels × bytes per
    // sample; for 8000 Hz mono 16-bit these are 16000 and 2.
    put(b, std::uint64_t(f.rate) * f.channels * (f.bits / 8), 4);
    put(b, f.channels * (f.bits / 8), 2);
    put(b, f.bits, 2);
    if (ext) {
        // 22 extension bytes follow: valid bits (2), channel mask (4) and a 16-byte sub-format
        // made of sub_tag and the fixed 12 bytes below.
        put(b, 22, 2);
        put(b, f.bits, 2);                   // valid bits
        put(b, f.channels == 2 ? 3 : 4, 4);  // channel mask
        put(b, f.sub_tag, 4);                // GUID {0000000x-0000-0010-8000-00aa00389b71}
        for (unsigned char c :
             {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
            b.push_back(c);
    }
    return b;
}

// A RIFF WAVE file of a format chunk, optional extra chunk and a data chunk; data_size
// overrides the size written into the data chunk's header.
Bytes wav_file(const Format& f, const Bytes& samples, long long data_size = -1,
               const Bytes& extra = {}) {
    Bytes body;
    put_id(body, "WAVE");
    const Bytes fmt = fmt_chunk(f);
    body.insert(body.end(), fmt.begin(), fmt.end());
    body.insert(body.end(), extra.begin(), extra.end());
    put_id(body, "data");
    // A negative data_size writes the true byte count; any other value lets a test declare a size
    // that disagrees with the bytes present.
    put(body, data_size >= 0 ? std::uint64_t(data_size) : samples.size(), 4);
    body.insert(body.end(), samples.begin(), samples.end());
    Bytes file;
    put_id(file, "RIFF");
    // The RIFF size counts everything after the size field: "WAVE" plus all chunks.
    put(file, body.size(), 4);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// store writes the bytes to a path in the scratch folder and returns that path; read_bytes reads a
// file back raw.
class Wav : public test_support::ScratchFolderTest {
  protected:
    std::string store(const std::string& name, const Bytes& bytes) const {
        const std::string p = path(name);
        rt::files::write_file_atomic(p, bytes);
        return p;
    }
    static Bytes read_bytes(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
};

struct PcmCase {
    const char* name;
    Format format;
    int columns;  // stored values per frame in the reference file
};

// Every stored width read with its classic scaling, then written as float and read back.
TEST_F(Wav, PcmAndFloatScalingAndRoundTrip) {
    // Each reference row holds the stored value per channel followed by the expected double per
    // channel. The extensible cases reuse the plain files with the same numbers.
    const PcmCase cases[] = {
        {"wav_pcm8.txt", {1, 1, 8000, 8}, 1},
        {"wav_pcm16.txt", {1, 2, 44100, 16}, 2},
        {"wav_pcm24.txt", {1, 1, 48000, 24}, 1},
        {"wav_pcm32.txt", {1, 1, 8820, 32}, 1},
        {"wav_float32.txt", {3, 1, 22050, 32}, 1},
        {"wav_pcm16.txt", {0xFFFE, 2, 44100, 16, 1}, 2},
        {"wav_pcm24.txt", {0xFFFE, 1, 48000, 24, 1}, 1},
        {"wav_float32.txt", {0xFFFE, 1, 22050, 32, 3}, 1},
    };
    for (const PcmCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " tag " << c.format.tag);
        const auto rows = reference::rows(c.name);
        Bytes samples;
        for (const auto& row : rows)
            for (int ch = 0; ch < c.columns; ++ch) {
                if (c.format.bits == 32 && (c.format.tag == 3 || c.format.sub_tag == 3) &&
                    c.format.tag != 1) {
                    // Float samples are written as their 32-bit IEEE bit pattern.
                    float f = static_cast<float>(row[ch]);
                    std::uint32_t u;
                    std::memcpy(&u, &f, 4);
                    put(samples, u, 4);
                } else {
                    // Going through long long keeps the two's-complement low bytes, so −1 at 16
                    // bits becomes 0xFF 0xFF.
                    put(samples, static_cast<std::uint64_t>(static_cast<long long>(row[ch])),
                        int(c.format.bits / 8));
                }
            }
        const WavData wav = read_wav(store("in.wav", wav_file(c.format, samples)));
        EXPECT_EQ(wav.rate, int(c.format.rate));
        ASSERT_EQ(wav.channels.size(), std::size_t(c.columns));
        ASSERT_EQ(wav.frames(), rows.size());
        for (int ch = 0; ch < c.columns; ++ch)
            EXPECT_EQ(wav.channels[ch], reference::column(rows, std::size_t(c.columns + ch)));

        write_wav(path("out.wav"), wav);
        const WavData back = read_wav(path("out.wav"));
        EXPECT_EQ(back.rate, wav.rate);
        ASSERT_EQ(back.channels.size(), wav.channels.size());
        for (std::size_t ch = 0; ch < wav.channels.size(); ++ch)
            for (std::size_t k = 0; k < wav.frames(); ++k)
                EXPECT_EQ(back.channels[ch][k], double(float(wav.channels[ch][k])));
    }
}

TEST_F(Wav, WriterLayoutIsThePlainFloatFormat) {
    WavData wav;
    wav.rate = 22050;
    wav.channels = {{0.25, -0.5, 1.5, -1, 0.1}};
    const std::string p = path("layout.wav");
    write_wav(p, wav);
    const Bytes b = read_bytes(p);
    // 44 header bytes plus 5 samples × 4 bytes = 20 data bytes.
    ASSERT_EQ(b.size(), 44u + 20u);
    Bytes header;
    put_id(header, "RIFF");
    // 36 + 20 = 4 ("WAVE") + 24 (format chunk) + 8 (data header) + 20 data bytes.
    put(header, 36 + 20, 4);
    put_id(header, "WAVE");
    put_id(header, "fmt ");
    put(header, 16, 4);
    put(header, 3, 2);
    put(header, 1, 2);
    put(header, 22050, 4);
    put(header, 22050 * 4, 4);
    put(header, 4, 2);
    put(header, 32, 2);
    put_id(header, "data");
    put(header, 20, 4);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 44), header);
    // Values beyond full scale are stored as they are.
    const float third = 1.5f;
    // The third sample starts at 44 + 2 × 4.
    EXPECT_EQ(std::memcmp(b.data() + 44 + 8, &third, 4), 0);
    EXPECT_EQ(read_wav(p).channels[0][2], 1.5);

    WavData stereo;
    stereo.rate = 8820;
    stereo.channels = {{1, 2}, {3, 4}};
    // 2 frames × 2 channels × 4 bytes = 16 data bytes.
    EXPECT_EQ(encode_wav_float32(stereo).size(), 44u + 16u);
    EXPECT_EQ(read_wav(store("st.wav", encode_wav_float32(stereo))).channels, stereo.channels);
}

// 16-bit PCM in the same plain layout: the integers stored as given, read back as v / 2^15.
TEST_F(Wav, Pcm16EncoderLayoutAndRoundTrip) {
    const std::vector<std::vector<std::int16_t>> channels{{0, 32767, -32768}, {-1, 1, 16384}};
    const Bytes b = encode_wav_pcm16(44100, channels);
    Bytes expected;
    put_id(expected, "RIFF");
    put(expected, 36 + 12, 4);
    put_id(expected, "WAVE");
    put_id(expected, "fmt ");
    put(expected, 16, 4);
    put(expected, 1, 2);
    put(expected, 2, 2);
    put(expected, 44100, 4);
    put(expected, 44100 * 4, 4);
    put(expected, 4, 2);
    put(expected, 16, 2);
    put_id(expected, "data");
    put(expected, 12, 4);
    for (std::size_t f = 0; f < 3; ++f)
        for (const auto& ch : channels) put(expected, std::uint16_t(ch[f]), 2);
    EXPECT_EQ(b, expected);
    const WavData back = read_wav(store("pcm16.wav", b));
    EXPECT_EQ(back.rate, 44100);
    // Each value reads back as v/32768: 32767 → 32767/32768, −32768 → −1 and 16384 → 0.5.
    EXPECT_EQ(back.channels, (std::vector<std::vector<double>>{{0, 32767.0 / 32768, -1},
                                                               {-1.0 / 32768, 1.0 / 32768, 0.5}}));
    // Ragged channels, a zero rate and no channels all throw.
    EXPECT_THROW(encode_wav_pcm16(44100, {{1, 2}, {3}}), rt::Error);
    EXPECT_THROW(encode_wav_pcm16(0, {{1}}), rt::Error);
    EXPECT_THROW(encode_wav_pcm16(44100, {}), rt::Error);
}

TEST_F(Wav, WriterRefusesBadInputAndKeepsTheOldFile) {
    const std::string p = path("keep.wav");
    WavData good;
    good.rate = 8000;
    good.channels = {{0.5}};
    write_wav(p, good);
    WavData ragged = good;
    ragged.channels = {{1, 2}, {3}};
    // Each failed write must leave the file that good wrote untouched.
    EXPECT_THROW(write_wav(p, ragged), rt::Error);
    WavData none = good;
    none.channels.clear();
    EXPECT_THROW(write_wav(p, none), rt::Error);
    WavData norate = good;
    norate.rate = 0;
    EXPECT_THROW(write_wav(p, norate), rt::Error);
    EXPECT_THROW(write_wav(path("no/such/dir/x.wav"), good), rt::Error);
    EXPECT_EQ(read_wav(p).channels, good.channels);
    // One entry in the folder means the failed writes left no stray file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
}

TEST_F(Wav, MonoFileAndExtraChunks) {
    Bytes samples;
    put(samples, 0x4000, 2);
    put(samples, 0xC000, 2);
    Bytes list;
    put_id(list, "LIST");
    put(list, 5, 4);
    // The LIST chunk declares 5 bytes but carries 6, the sixth being the pad byte of an odd size;
    // the reader must step over it to find "data".
    for (int i = 0; i < 6; ++i) list.push_back('x');  // odd size with its pad byte
    const WavData wav = read_wav(store("m.wav", wav_file({1, 1, 44100, 16}, samples, -1, list)));
    ASSERT_EQ(wav.channels.size(), 1u);
    // 0x4000 is 16384 → 0.5; 0xC000 read as int16 is −16384 → −0.5.
    EXPECT_EQ(wav.channels[0], (std::vector<double>{0.5, -0.5}));
}

TEST_F(Wav, HostileFilesFailNamingTheFile) {
    Bytes samples(40, 0);
    const Bytes good = wav_file({1, 1, 8000, 16}, samples);
    Bytes wrong_riff = good;
    std::memcpy(wrong_riff.data(), "RIFX", 4);
    Bytes zero_rate = wav_file({1, 1, 0, 16}, samples);
    struct Hostile {
        const char* name;
        Bytes bytes;
    };
    // Each case breaks one thing: length, a declared size, the channel count, the encoding, the
    // sample width, the signature or the rate.
    const Hostile cases[] = {
        {"empty", {}},
        {"truncated header", Bytes(good.begin(), good.begin() + 10)},
        {"truncated format", Bytes(good.begin(), good.begin() + 30)},
        {"truncated data", Bytes(good.begin(), good.end() - 7)},
        {"data size past the end", wav_file({1, 1, 8000, 16}, samples, 4000)},
        {"huge data size", wav_file({1, 1, 8000, 16}, samples, 0xFFFFFFF0LL)},
        {"zero channels", wav_file({1, 0, 8000, 16}, samples)},
        {"three channels", wav_file({1, 3, 8000, 16}, Bytes(48, 0))},
        {"eight channels extensible", wav_file({0xFFFE, 8, 8000, 16, 1}, Bytes(64, 0))},
        {"compressed (A-law)", wav_file({6, 1, 8000, 8}, samples)},
        {"64-bit float", wav_file({3, 1, 8000, 64}, samples)},
        {"not RIFF", wrong_riff},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'}},
        {"zero rate", zero_rate},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string p = store("hostile.wav", c.bytes);
        const std::string message = test_support::message_of([&] { read_wav(p); });
        // rfind with position 0 returning 0 means the message starts with the prefix that names
        // the file.
        EXPECT_EQ(message.rfind("Cannot read the WAV file \"" + p + "\": ", 0), 0u) << message;
        // Reading the channels averaged makes the same checks.
        EXPECT_EQ(test_support::message_of([&] { read_wav_mean(p); }), message);
    }
    // A missing file and a directory path must fail too; their messages are not checked.
    for (const std::string& p : {path("missing.wav"), dir_.string()}) {
        EXPECT_THROW(read_wav(p), rt::Error);
        EXPECT_THROW(read_wav_mean(p), rt::Error);
    }
}

// Recordings longer than the reader's blocks come back whole, sample for sample, both as
// channels and averaged (summed in channel order, then halved, as the converters average).
TEST_F(Wav, LongRecordingsAsChannelsAndAsTheirMean) {
    // 3 × 4096 + 123 = 12411 frames, which is not a whole multiple of 4096.
    const std::size_t frames = 3 * 4096 + 123;
    // The left channel steps through the int16 range by 37 per frame, while the right channel
    // steps down from 32767 by 101.
    auto left = [](std::size_t f) { return std::int16_t((f * 37) % 65536 - 32768); };
    auto right = [](std::size_t f) { return std::int16_t(32767 - (f * 101) % 60000); };
    Bytes stereo, mono;
    for (std::size_t f = 0; f < frames; ++f) {
        put(stereo, std::uint16_t(left(f)), 2);
        put(stereo, std::uint16_t(right(f)), 2);
        // The mono file holds only the right channel, so its mean is that channel unchanged.
        put(mono, std::uint16_t(right(f)), 2);
    }
    const std::string two = store("stereo.wav", wav_file({1, 2, 44100, 16}, stereo));
    const std::string one = store("mono.wav", wav_file({1, 1, 44100, 16}, mono));

    const WavData wav = read_wav(two);
    ASSERT_EQ(wav.channels.size(), 2u);
    ASSERT_EQ(wav.frames(), frames);
    const WavData mean = read_wav_mean(two);
    EXPECT_EQ(mean.rate, 44100);
    ASSERT_EQ(mean.channels.size(), 1u);
    ASSERT_EQ(mean.frames(), frames);
    const WavData single = read_wav_mean(one);
    ASSERT_EQ(single.channels.size(), 1u);
    for (std::size_t f = 0; f < frames; ++f) {
        const double a = left(f) / 32768.0, b = right(f) / 32768.0;
        ASSERT_EQ(wav.channels[0][f], a) << f;
        ASSERT_EQ(wav.channels[1][f], b) << f;
        // The expected mean adds 0.0 + a + b in the same order before halving, so exact equality
        // holds.
        ASSERT_EQ(mean.channels[0][f], (0.0 + a + b) / 2) << f;
        ASSERT_EQ(single.channels[0][f], b) << f;
    }
}

}  // namespace
