// PNG, WAV and font decoding, including damaged input.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/common/fontface.h"
#include "platform/common/pngio.h"
#include "platform/common/wavio.h"
#include "platform/font.h"
#include "platform/random.h"
#include "tests/support/as_user.h"
#include "tests/support/fontbuild.h"

#include <sys/stat.h>

#include <chrono>

namespace {

namespace fs = std::filesystem;

// Builds small image, sound and font files byte by byte, feeds them to the decoders and checks
// both what comes out and what is refused. Each test gets a scratch directory from the fixture and
// writes its input there, because the decoders are given paths and not buffers. Free helpers
// assemble PNG chunks, WAV chunks and headers, so a test can declare one thing and store another.
// Cases that might take huge memory or block run in a child process, whose result comes back to
// the test. The tests on installed fonts skip what depends on a missing font, while the others
// rely on generated files alone.
class MediaTest : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes running at the same time out of each other's
  // files. Within one process the tests share the name one after another, so TearDown must remove
  // everything.
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("media_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string P(const std::string& n) const { return (dir / n).string(); }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a decoder opens it. An existing file is replaced, so a loop can use one name for
  // all its cases.
  void Put(const std::string& n, const std::string& bytes) const { std::ofstream(dir / n, std::ios::binary) << bytes; }
  // A path that cannot be opened gives an empty string and no failure, so a caller that needs the
  // file must have made sure of it first.
  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string Get(const std::string& n) const { return ReadAll(dir / n); }
};

// Writes a PNG of another colour type straight through libpng.
void WriteRawPNG(const std::string& path, int w, int h, int colorType, int depth, const std::vector<png_byte>& rows,
                 const std::vector<png_color>& palette = {}, const std::vector<png_byte>& trns = {}) {
  FILE* f = std::fopen(path.c_str(), "wb");
  // A failed assertion returns from this helper only; the calling test goes on and then fails when
  // it decodes the file.
  ASSERT_TRUE(f);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, depth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Palette and transparency have to be set before png_write_info, which writes the chunks that
  // come ahead of the pixel data.
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
  png_write_info(png, info);
  // The row length is derived from the data, so one helper serves every colour type and depth: 6
  // bytes for two RGB pixels, 4 for one 16-bit grey and alpha pixel. It holds only when rows is a
  // whole number of equal rows.
  size_t stride = rows.size() / h;
  for (int y = 0; y < h; ++y) png_write_row(png, rows.data() + y * stride);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// How far the process's peak of virtual memory rises while fn runs, in MB,
// measured in a child (a fork starts its own peak); fn's result comes back in
// ok. -1 when the child gives no figure.
long PeakGrowthMB(const std::function<bool()>& fn, bool& ok) {
  // The child has its own copy of memory, so nothing it assigns reaches the parent. The growth
  // figure travels through this pipe and the result of fn through the exit code.
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const int code = testsupport::InChild(
      [&] {
        ::close(fds[0]);
        // Reads the VmPeak line, in kB. Dropping the 7 characters of the label leaves blanks, the
        // number and the unit; stol skips the blanks and stops at the unit.
        auto peakKB = [] {
          std::ifstream status("/proc/self/status");
          std::string line;
          while (std::getline(status, line))
            if (line.rfind("VmPeak:", 0) == 0) return std::stol(line.substr(7));
          return -1L;
        };
        // The peak never falls, so what the process had already used must be subtracted. The
        // division to MB truncates: growth of 900 kB counts as 0.
        const long before = peakKB();
        const bool result = fn();
        const long grown = (peakKB() - before) / 1024;
        // Exit code 1 means fn returned true, 0 that it returned false, and 2 that the figure
        // could not be written whole.
        return ::write(fds[1], &grown, sizeof grown) == sizeof grown ? (result ? 1 : 0) : 2;
      },
      {.timeoutSec = 120});
  ::close(fds[1]);
  // The parent has closed its own write end by now. Otherwise a child that died without writing
  // would leave this read waiting forever instead of giving end of file.
  long grown = -1;
  if (::read(fds[0], &grown, sizeof grown) != sizeof grown) grown = -1;
  ::close(fds[0]);
  ok = code == 1;
  // An exit code above 1 discards the figure even if one was read.
  return code <= 1 ? grown : -1;
}

TEST_F(MediaTest, PngRoundTripKeepsEveryPixel) {
  const int w = 37, h = 11;
  std::vector<std::uint8_t> px(w * h * 4);
  // The i / 13 term breaks up the 256-byte period of i * 7, so shifted or swapped rows show up.
  // The alpha bytes vary as well, which would expose colours being multiplied by alpha on the way.
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 7 + i / 13);
  // Both ends of zlib's range: 0 stores the rows uncompressed, 9 compresses hardest.
  for (int level : {0, 9}) {
    ASSERT_TRUE(EncodePNGFile(P("rt.png"), w, h, px.data(), level));
    DecodedImage img;
    ASSERT_TRUE(DecodePNGFile(P("rt.png"), img));
    EXPECT_EQ(img.width, w);
    EXPECT_EQ(img.height, h);
    EXPECT_TRUE(img.hadAlpha);
    EXPECT_EQ(img.rgba, px) << "level " << level;
  }
  // An image without width and a target in a directory that does not exist must both be reported
  // as failures.
  EXPECT_FALSE(EncodePNGFile(P("bad.png"), 0, 5, px.data(), 9));
  EXPECT_FALSE(EncodePNGFile(P("none/x.png"), w, h, px.data(), 9));
}

TEST_F(MediaTest, PngColourTypesExpandToRgba) {
  DecodedImage img;
  // RGB without alpha: opaque, no alpha reported
  WriteRawPNG(P("rgb.png"), 2, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 40, 50, 60});
  ASSERT_TRUE(DecodePNGFile(P("rgb.png"), img));
  EXPECT_FALSE(img.hadAlpha);
  EXPECT_EQ(img.rgba, (std::vector<std::uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));
  // grey
  WriteRawPNG(P("grey.png"), 2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 200});
  ASSERT_TRUE(DecodePNGFile(P("grey.png"), img));
  EXPECT_EQ(img.rgba, (std::vector<std::uint8_t>{0, 0, 0, 255, 200, 200, 200, 255}));
  // palette with a transparent entry: alpha reported through tRNS
  WriteRawPNG(P("pal.png"), 2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, {{1, 2, 3}, {4, 5, 6}}, {0});
  ASSERT_TRUE(DecodePNGFile(P("pal.png"), img));
  EXPECT_TRUE(img.hadAlpha);
  // Index 0 is fully transparent yet keeps its colour 1, 2, 3. The transparency table has a single
  // entry, and by the PNG rules the indices beyond it are opaque, hence 255 for the second pixel.
  EXPECT_EQ(img.rgba, (std::vector<std::uint8_t>{1, 2, 3, 0, 4, 5, 6, 255}));
  // 16-bit grey with alpha
  WriteRawPNG(P("ga16.png"), 1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0x80, 0x00, 0x40, 0x00});
  ASSERT_TRUE(DecodePNGFile(P("ga16.png"), img));
  EXPECT_TRUE(img.hadAlpha);
  // Grey is copied to all three colours and each 16-bit value is reduced to 8. 0x8000 and 0x4000
  // give 0x80 and 0x40 whether the low byte is dropped or the value is scaled with rounding, so
  // the test does not depend on the method.
  EXPECT_EQ(img.rgba, (std::vector<std::uint8_t>{0x80, 0x80, 0x80, 0x40}));
}

// A player who sees no shooters or hears nothing can tell why: each asset
// that does not load is named on standard error, once however often it is tried.
TEST_F(MediaTest, AssetsThatDoNotLoadAreNamedOnceOnStandardError) {
  Put("junk.png", "not a png at all");
  // This passes as RIFF and WAVE by its first 12 bytes and then breaks off after a chunk name, so
  // the failure comes from the contents and not from the signature.
  Put("junk.wav", "RIFF....WAVEjunk");
  Put("junk.ttf", std::string(3000, 'x'));
  struct Case {
    std::string path;
    std::function<bool()> load;
    const char* problem;
  } cases[] = {
      // clang-format off
      {P("gone.png"), [&] { DecodedImage i; return DecodePNGFile(P("gone.png"), i); }, "missing"},
      {P("junk.png"), [&] { DecodedImage i; return DecodePNGFile(P("junk.png"), i); }, "cannot be read as a PNG image"},
      {P("gone.wav"), [&] { DecodedSound d; return DecodeWAVFile(P("gone.wav"), d); }, "missing"},
      {P("junk.wav"), [&] { DecodedSound d; return DecodeWAVFile(P("junk.wav"), d); }, "cannot be read as a WAV sound"},
      // clang-format on
      {P("junk.ttf"), [&] { return LoadFontFace(P("junk.ttf"), 16, true) != nullptr; }, "font"},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    // Both attempts fall within one capture, so a second message for the same path would raise the
    // count below to 2.
    const bool first = c.load(), second = c.load();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(first || second) << c.path;
    const std::string named = c.path + ": ";
    size_t count = 0;
    // Restarting one character past each hit counts every occurrence of the path followed by a
    // colon.
    for (size_t at = err.find(named); at != std::string::npos; at = err.find(named, at + 1)) ++count;
    EXPECT_EQ(count, 1u) << c.path << " in: " << err;
    EXPECT_NE(err.find(c.problem), std::string::npos) << err;
  }
}

TEST_F(MediaTest, DamagedPngsAreRefused) {
  std::vector<std::uint8_t> px(64 * 64 * 4, 90);
  ASSERT_TRUE(EncodePNGFile(P("good.png"), 64, 64, px.data(), 1));
  const std::string good = Get("good.png");
  DecodedImage img;
  for (size_t cut :
       {size_t{0}, size_t{4}, size_t{8}, size_t{20}, size_t{33}, size_t{60}, good.size() / 2, good.size() - 13}) {
    // The cuts cover an empty file, half and all of the 8-byte signature, the inside of the header
    // chunk and its exact end at 33. The last one removes the 12-byte end chunk and one byte more,
    // so the chunk before it loses the end of its checksum.
    Put("cut.png", good.substr(0, cut));
    EXPECT_FALSE(DecodePNGFile(P("cut.png"), img)) << "cut at " << cut;
    // A failed decode must not hand out rows that were read before the damage.
    EXPECT_TRUE(img.rgba.empty());
  }
  std::string flipped = good;
  // XOR with a nonzero mask is certain to change the byte, where writing a fixed value might
  // happen to match it.
  flipped[good.size() / 2] ^= 0x5A;
  Put("flip.png", flipped);
  EXPECT_FALSE(DecodePNGFile(P("flip.png"), img));
  Put("text.png", "not an image at all");
  EXPECT_FALSE(DecodePNGFile(P("text.png"), img));
  EXPECT_FALSE(DecodePNGFile(P("missing.png"), img));
  // A directory is a path that exists but holds no image.
  EXPECT_FALSE(DecodePNGFile(dir.string(), img));
  // a header claiming a gigantic image is refused before anything is allocated
  std::string huge = good;
  const unsigned char dims[8] = {0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00};
  // The signature, chunk length and chunk type take 16 bytes, so width and height start here. Both
  // become 0x00100000, which is 1048576 pixels.
  std::memcpy(&huge[16], dims, 8);
  // The checksum covers the 4-byte type and 13 bytes of header data from offset 12, and is stored
  // at 29 with its high byte first. Without a new one the file would be refused for the checksum
  // and the size would never be tested.
  png_uint_32 crc = static_cast<png_uint_32>(crc32(0, reinterpret_cast<const Bytef*>(&huge[12]), 17));
  for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  Put("huge.png", huge);
  EXPECT_FALSE(DecodePNGFile(P("huge.png"), img));
}

// The length field takes the declared value, whatever data holds. The checksum starts at offset 4
// because PNG computes it over type and data and leaves the length out.
std::string PngChunk(const std::string& type, const std::string& data, std::uint32_t declared) {
  std::string c;
  for (int i = 0; i < 4; ++i) c += static_cast<char>(declared >> (24 - 8 * i));
  c += type + data;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(c.data() + 4), static_cast<uInt>(c.size() - 4));
  for (int i = 0; i < 4; ++i) c += static_cast<char>(crc >> (24 - 8 * i));
  return c;
}

std::string PngChunk(const std::string& type, const std::string& data) {
  return PngChunk(type, data, static_cast<std::uint32_t>(data.size()));
}

std::string Ihdr(std::uint32_t w, std::uint32_t h) {
  std::string d;
  for (std::uint32_t v : {w, h})
    for (int i = 0; i < 4; ++i) d += static_cast<char>(v >> (24 - 8 * i));
  // The explicit count of 5 is needed because the literal contains zero bytes, at which a plain
  // conversion would stop. With the two 4-byte sizes this makes the required 13 bytes.
  d += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
  return PngChunk("IHDR", d);
}

// Tiny files that declare huge contents: a text chunk of 2.1 GB, an image of
// 16384 x 16384 pixels with one byte of pixel data. Both are refused without
// the memory they ask for.
TEST_F(MediaTest, TinyPngsDeclaringHugeContentsAreRefusedWithoutTheMemory) {
  const std::string sig = "\x89PNG\r\n\x1a\n";
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"text chunk of 2.1 GB", sig + Ihdr(1, 1) + std::string("\x7f\xff\xff\xfftEXta\0b", 11)},
      {"16384 x 16384 image", sig + Ihdr(16384, 16384) + PngChunk("IDAT", "x") + PngChunk("IEND", "")},
  };
  // Signature 8, header chunk 25, text chunk stub 11. This guards the hand-counted literal with
  // its embedded zero: a wrong count would change the case without any other sign.
  ASSERT_EQ(cases[0].bytes.size(), 44u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("big.png", c.bytes);
    // Starts as true so that a measurement that never sets it fails the test.
    bool decoded = true;
    const long grown = PeakGrowthMB(
        [&] {
          DecodedImage img;
          return DecodePNGFile(P("big.png"), img);
        },
        decoded);
    // Has to come before the upper limit, because the -1 of a failed measurement would pass as
    // less than 64.
    ASSERT_GE(grown, 0);
    EXPECT_FALSE(decoded);
    EXPECT_LT(grown, 64) << "MB of address space asked for";
  }
}

// Chunks the game does not use are skipped, however large: the pixels come
// out as without them.
TEST_F(MediaTest, PngChunksBesideThePixelsAreSkipped) {
  std::vector<std::uint8_t> px(8 * 4 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_TRUE(EncodePNGFile(P("plain.png"), 8, 4, px.data(), 6));
  const std::string plain = Get("plain.png");
  // The signature, then the header chunk: 4 bytes of length, 4 of type, 13 of data and 4 of
  // checksum. The header must stay the first chunk, so the extra ones can go in no earlier than
  // here.
  const size_t afterIhdr = 8 + 25;
  // A lower-case first letter marks a PNG chunk as one a decoder may ignore, which holds for all
  // three types, including the made-up prVt. The text chunk carries 6 MB, and the body of zTXt is
  // filler rather than compressed text.
  const std::string extra = PngChunk("tEXt", "Comment\0" + std::string(6 << 20, 'x')) +
                            PngChunk("zTXt", std::string("k\0\0", 3) + std::string(100, '\x78')) +
                            PngChunk("prVt", std::string(1000, 'p'));
  Put("extra.png", plain.substr(0, afterIhdr) + extra + plain.substr(afterIhdr));
  DecodedImage img;
  ASSERT_TRUE(DecodePNGFile(P("extra.png"), img));
  EXPECT_EQ(img.width, 8);
  EXPECT_EQ(img.rgba, px);
}

// Lowest byte first, as WAV stores its numbers: Le(400, 4) gives 90 01 00 00 in hex. Bits above
// the requested bytes are dropped.
std::string Le(std::uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i) & 0xFF);
  return s;
}

// The wide type of claimed leaves room for every 32-bit size, up to 0xFFFFFFFF, beside -1, which
// stands for the true size of body.
std::string Chunk(const std::string& id, const std::string& body, std::int64_t claimed = -1) {
  std::string s =
      id + Le(claimed < 0 ? static_cast<std::uint32_t>(body.size()) : static_cast<std::uint32_t>(claimed), 4) + body;
  // RIFF chunks start at even offsets. The padding byte is not part of the size written above, so
  // a reader has to skip it on its own.
  if (body.size() & 1) s += '\0';
  return s;
}

std::string Fmt(int tag, int channels, int rate, int bits) {
  // Bytes in one frame, a sample for each channel: 2 channels of 16 bits make 4, and at 44100
  // frames a second the byte rate is 176400.
  int align = channels * bits / 8;
  return Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * align, 4) + Le(align, 2) + Le(bits, 2);
}

std::string Riff(const std::string& chunks) {
  // The RIFF size counts the WAVE tag and the chunks, but not the 8 bytes of the RIFF tag and the
  // size itself.
  return "RIFF" + Le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

TEST_F(MediaTest, WavFormatsDecode) {
  struct Case {
    const char* what;
    std::string file;
    int rate, channels;
    // Samples are interleaved and scaled to -1..1. 8-bit data is unsigned around 128, so 0x00
    // gives -1 and 0xFF gives 127/128; wider integers are signed, so 0x4000 / 32768 gives 0.5. The
    // float 0x40000000 is 2.0 and is expected to be clamped to 1. In the short case 5 bytes remain
    // of 400: one stereo frame of 4, with the odd byte dropped.
    std::vector<float> samples;
  } cases[] = {
      // clang-format off
      {"8-bit mono", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 8)) + Chunk("data", std::string("\x80\x00\xff", 3))), 8000,
       1, {0.0f, -1.0f, 127 / 128.0f}},
      {"16-bit stereo", Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16)) + Chunk("data", Le(0x8000, 2) + Le(0x4000, 2))),
       44100, 2, {-1.0f, 0.5f}},
      {"24-bit", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 24)) + Chunk("data", Le(0xC00000, 3) + Le(0x400000, 3))), 22050,
       1, {-0.5f, 0.5f}},
      // clang-format on
      {"32-bit", Riff(Chunk("fmt ", Fmt(1, 1, 48000, 32)) + Chunk("data", Le(0x80000000u, 4))), 48000, 1, {-1.0f}},
      {"float",
       Riff(Chunk("fmt ", Fmt(3, 1, 48000, 32)) + Chunk("data", Le(0x3F000000u, 4) + Le(0x40000000u, 4))),
       48000,
       1,
       {0.5f, 1.0f}},
      {"extensible PCM",
       Riff(Chunk("fmt ",
                  Fmt(0xFFFE, 1, 8000, 16) + Le(22, 2) + Le(16, 2) + Le(4, 4) + Le(1, 2) + std::string(14, '\x01')) +
            Chunk("data", Le(0x4000, 2))),
       8000,
       1,
       {0.5f}},
      {"data before fmt and odd chunks padded",
       Riff(Chunk("LIST", "abc") + Chunk("data", std::string("\x80\x80\x80", 3)) + Chunk("fmt ", Fmt(1, 1, 8000, 8))),
       8000,
       1,
       {0.0f, 0.0f, 0.0f}},
      {"data cut short keeps whole frames",
       Riff(Chunk("fmt ", Fmt(1, 2, 8000, 16)) + "data" + Le(400, 4) + Le(0x4000, 2) + Le(0x4000, 2) + "\x01"),
       8000,
       2,
       {0.5f, 0.5f}},
  };
  for (const auto& c : cases) {
    Put("s.wav", c.file);
    DecodedSound s;
    ASSERT_TRUE(DecodeWAVFile(P("s.wav"), s)) << c.what;
    EXPECT_EQ(s.rate, c.rate) << c.what;
    EXPECT_EQ(s.channels, c.channels) << c.what;
    // Exact comparison of floats works here because every expected value is a fraction over a
    // power of two.
    EXPECT_EQ(s.samples, c.samples) << c.what;
  }
}

TEST_F(MediaTest, MalformedWavsAreRefused) {
  // This format chunk and the data chunk below are well formed, so a case that uses them is
  // refused for its own defect alone.
  const std::string fmt = Chunk("fmt ", Fmt(1, 1, 8000, 16));
  const std::string data = Chunk("data", Le(1, 2));
  struct Case {
    const char* what;
    // The wrapping case claims 0xFFFFFFFF bytes for an empty chunk. With its padding byte that is
    // 2^32, which 32-bit arithmetic turns into 0; a reader doing so would land on the good chunks
    // that follow and accept the file.
    std::string file;
  } cases[] = {
      {"empty", ""},
      {"not RIFF", "RIFX" + Le(4, 4) + "WAVE" + fmt + data},
      {"not WAVE", "RIFF" + Le(4, 4) + "AVI " + fmt + data},
      {"header only", "RIFF"},
      {"no fmt", Riff(data)},
      {"no data", Riff(fmt)},
      {"fmt too short", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 16).substr(0, 10)) + data)},
      {"fmt claims more than the file", Riff("fmt " + Le(0xFFFFFFF0u, 4) + Fmt(1, 1, 8000, 16))},
      {"compressed format", Riff(Chunk("fmt ", Fmt(2, 1, 8000, 4)) + data)},
      {"zero channels", Riff(Chunk("fmt ", Fmt(1, 0, 8000, 16)) + data)},
      {"six channels", Riff(Chunk("fmt ", Fmt(1, 6, 8000, 16)) + data)},
      {"12-bit", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 12)) + data)},
      {"zero bits", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 0)) + data)},
      {"64-bit float", Riff(Chunk("fmt ", Fmt(3, 1, 8000, 64)) + data)},
      {"zero rate", Riff(Chunk("fmt ", Fmt(1, 1, 0, 16)) + data)},
      {"extensible without sub-format", Riff(Chunk("fmt ", Fmt(0xFFFE, 1, 8000, 16)) + data)},
      {"chunk size wraps", Riff(Chunk("junk", "", 0xFFFFFFFFu) + fmt + data)},
  };
  for (const auto& c : cases) {
    Put("bad.wav", c.file);
    DecodedSound s;
    EXPECT_FALSE(DecodeWAVFile(P("bad.wav"), s)) << c.what;
    EXPECT_TRUE(s.samples.empty()) << c.what;
  }
  DecodedSound s;
  EXPECT_FALSE(DecodeWAVFile(P("missing.wav"), s));
  EXPECT_FALSE(DecodeWAVFile(dir.string(), s));
}

const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

TEST_F(MediaTest, TrueTypeGlyphsAndMetrics) {
  if (!fs::exists(kFontFile)) GTEST_SKIP() << "fonts-dejavu-core not installed";
  auto smooth = LoadFontFace(kFontFile, 32, true);
  auto mono = LoadFontFace(kFontFile, 32, false);
  ASSERT_TRUE(smooth);
  ASSERT_TRUE(mono);
  EXPECT_EQ(smooth->pixelSize, 32);
  // The line height may exceed the pixel size by up to half, since it has to hold descenders as
  // well as capitals.
  EXPECT_GE(smooth->lineHeight, 32);
  EXPECT_LE(smooth->lineHeight, 48);
  const GlyphBitmap& A = smooth->glyphs['A'];
  const GlyphBitmap& g = smooth->glyphs['g'];
  ASSERT_TRUE(A.present);
  EXPECT_GT(A.advance, 10);
  // Coverage holds one byte for each pixel of the glyph's box.
  EXPECT_EQ(A.coverage.size(), static_cast<size_t>(A.width * A.height));
  // the line box starts at the text's y: capitals sit inside it, descenders reach lower
  EXPECT_GT(A.top, 0);
  EXPECT_LE(A.top + A.height, smooth->lineHeight);
  EXPECT_GT(g.top + g.height, A.top + A.height);
  // One pixel of slack allows for rounding at the lower edge.
  EXPECT_LE(g.top + g.height, smooth->lineHeight + 1);
  // Latin-1 bytes map to the same code points
  EXPECT_TRUE(smooth->glyphs[0xE9].present);
  EXPECT_TRUE(smooth->glyphs[' '].present);
  // A space moves the pen but has no bitmap, so a present glyph does not imply any coverage.
  EXPECT_TRUE(smooth->glyphs[' '].coverage.empty());
  bool grey = false;
  for (auto v : A.coverage) grey |= v > 0 && v < 255;
  EXPECT_TRUE(grey) << "smoothed edges";
  // Without smoothing a pixel is either full or empty.
  for (auto v : mono->glyphs['A'].coverage) ASSERT_TRUE(v == 0 || v == 255);
  EXPECT_EQ(FontTextWidth(*smooth, ""), 0);
  EXPECT_GT(FontTextWidth(*smooth, "WW"), FontTextWidth(*smooth, "ii"));
}

// Embedded bitmaps of 1, 2, 4 and 8 bits a pixel come out as coverage 0..255,
// smoothed or not (a strike is drawn as it is stored).
TEST_F(MediaTest, EmbeddedBitmapsOfEveryDepthBecomeCoverage) {
  for (int depth : {1, 2, 4, 8}) {
    support::FontSpec spec;
    spec.strikePpem = 12;
    spec.bitDepth = depth;
    Put("strike.ttf", support::BuildFont(spec));
    for (bool smooth : {true, false}) {
      SCOPED_TRACE(std::to_string(depth) + " bits, smooth " + std::to_string(smooth));
      auto face = LoadFontFace(P("strike.ttf"), 12, smooth);
      ASSERT_NE(face, nullptr);
      const GlyphBitmap& A = face->glyphs['A'];
      ASSERT_EQ(A.width, spec.bitmapWidth);
      ASSERT_EQ(A.height, spec.bitmapHeight);
      EXPECT_EQ(A.advance, spec.bitmapWidth + 1);
      // The highest stored level must come out as 255 and the others in proportion: with a top
      // level of 3, level 1 becomes 85 and level 2 becomes 170.
      const int top = spec.levels() - 1;
      for (int y = 0; y < A.height; ++y)
        for (int x = 0; x < A.width; ++x)
          ASSERT_EQ(A.coverage[static_cast<size_t>(y * A.width + x)], support::StrikeLevel(spec, x, y) * 255 / top)
              << "pixel " << x << ", " << y;
    }
  }
  // Away from the strike's size the outlines are drawn.
  support::FontSpec spec;
  spec.strikePpem = 12;
  spec.bitDepth = 2;
  Put("strike.ttf", support::BuildFont(spec));
  auto face = LoadFontFace(P("strike.ttf"), 20, true);
  ASSERT_NE(face, nullptr);
  // Size 20 does not match the strike of 12, so this box of 8 by 14 is that of the scaled outline.
  EXPECT_EQ(face->glyphs['A'].width, 8);
  EXPECT_EQ(face->glyphs['A'].height, 14);
}

// Glyph bitmaps far larger than the size asked for are not made: a strike of
// 200-pixel bitmaps for 8-pixel text, an outline 32000 units across in a font
// of 16 units to the em (a bitmap of a gigabyte). Without its letters the
// font is refused, quickly and without the memory.
TEST_F(MediaTest, GlyphsFarLargerThanTheirSizeAreRefused) {
  support::FontSpec strike;
  strike.strikePpem = 8;
  strike.bitDepth = 8;
  // Bitmaps 25 times as large as the text size.
  strike.bitmapWidth = strike.bitmapHeight = 200;
  support::FontSpec outline;
  // With 16 units to the em and a size of 16, one unit is one pixel, so a glyph of 32000 units
  // would need 32000 by 32000 bytes.
  outline.unitsPerEm = 16;
  outline.hugeChar = 'W';
  struct Case {
    const char* name;
    support::FontSpec spec;
    int size;
  } cases[] = {{"strike", strike, 8}, {"outline", outline, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("big.ttf", support::BuildFont(c.spec));
    bool loaded = true;
    const auto start = std::chrono::steady_clock::now();
    const long grown = PeakGrowthMB([&] { return LoadFontFace(P("big.ttf"), c.size, true) != nullptr; }, loaded);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_GE(grown, 0);
    EXPECT_FALSE(loaded);
    EXPECT_LT(grown, 64) << "MB of address space";
    EXPECT_LT(seconds, 5.0);
  }
  // Glyphs as large at a size that can hold them are drawn.
  support::FontSpec fits = outline;
  // Drops the giant letter and keeps the tiny em, which shows that the refusal above came from the
  // glyph and not from the unusual units.
  fits.hugeChar = 0;
  Put("fits.ttf", support::BuildFont(fits));
  EXPECT_NE(LoadFontFace(P("fits.ttf"), 16, true), nullptr);
  // The same 200-pixel bitmaps are now about 3.3 times the size. Any limit in the loader has to
  // accept this ratio and refuse 25.
  strike.strikePpem = 60;
  Put("big.ttf", support::BuildFont(strike));
  auto face = LoadFontFace(P("big.ttf"), 60, true);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->glyphs['A'].width, 200);
}

TEST_F(MediaTest, BadFontFilesGiveNoFace) {
  Put("junk.ttf", std::string(2000, 'x'));
  EXPECT_EQ(LoadFontFace(P("junk.ttf"), 16, true), nullptr);
  EXPECT_EQ(LoadFontFace(P("missing.ttf"), 16, true), nullptr);
  EXPECT_EQ(LoadFontFace("", 16, true), nullptr);
  if (fs::exists(kFontFile)) {
    // The font itself is good, so only the size can be the cause of the refusal.
    EXPECT_EQ(LoadFontFace(kFontFile, 0, true), nullptr);
    EXPECT_EQ(LoadFontFace(kFontFile, -4, true), nullptr);
    // a truncated copy of a real font
    const std::string bytes = ReadAll(kFontFile);
    Put("cut.ttf", bytes.substr(0, bytes.size() / 3));
    auto cut = LoadFontFace(P("cut.ttf"), 16, true);  // may load partly; must not crash
    if (cut) {
      EXPECT_GT(cut->lineHeight, 0);
    }
  }
}

// A font file cut short can still open (its tables are at the front) and
// yet draw nothing; such a face is refused so the built-in font stands in.
TEST_F(MediaTest, FontsThatCannotDrawPrintableAsciiAreRefused) {
  // The first entry must stay DejaVu: the check for cuts of half or less compares against fonts[0]
  // and relies on where that file keeps its outlines.
  const char* const fonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                               "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                               "/usr/share/fonts/truetype/play/Play-Bold.ttf"};
  // Whatever the cut, the result is no face or one with ink for every
  // printable character; DejaVu keeps its outlines in its second half, so a
  // copy cut to half or less opens and draws nothing.
  struct Cut {
    int num, den;
  } cuts[] = {{1, 2}, {1, 3}, {1, 10}, {9, 10}, {99, 100}, {1, 1}};
  int tried = 0;
  for (const char* font : fonts) {
    if (!fs::exists(font)) continue;
    ++tried;
    const std::string bytes = ReadAll(font);
    for (const Cut& c : cuts) {
      SCOPED_TRACE(std::string(font) + " cut to " + std::to_string(c.num) + "/" + std::to_string(c.den));
      // Multiplying before dividing matters, as num / den alone would be 0 in whole numbers for
      // every real cut.
      Put("cut.ttf", bytes.substr(0, bytes.size() * c.num / c.den));
      for (bool smooth : {true, false}) {
        auto face = LoadFontFace(P("cut.ttf"), 24, smooth);
        // True for a half, a third and a tenth, false for 9/10 (18 against 10). The cuts in
        // between may give either result, and only the whole file must load.
        if (font == fonts[0] && c.num * 2 <= c.den) {
          EXPECT_EQ(face, nullptr);
        } else if (c.num == c.den) {
          ASSERT_NE(face, nullptr);
        }
        if (!face) continue;
        // Starts at 33 because the space, 32, has no ink.
        for (int ch = 33; ch <= 126; ++ch)
          EXPECT_FALSE(face->glyphs[ch].coverage.empty()) << "no ink for '" << static_cast<char>(ch) << "'";
      }
    }
  }
  // Skipping returns from the test, so the named pipe below is tried only when at least one font
  // was found.
  if (tried == 0) GTEST_SKIP() << "no font packages installed";

  // the game's font call then gives handle 0, which draws with the built-in font
  if (fs::exists(fonts[0])) {
    const std::string bytes = ReadAll(fonts[0]);
    Put("half.ttf", bytes.substr(0, bytes.size() / 2));
    const int handle = LoadImageFont(P("half.ttf"), 24, SMOOTHFONT);
    EXPECT_EQ(handle, 0);
    SetImageFont(handle);
    // With handle 0 selected, measuring must agree with the built-in face.
    EXPECT_EQ(TextWidth("Thanks for Playing"), FontTextWidth(BuiltinFontFace(), "Thanks for Playing"));
    EXPECT_GT(TextWidth("Thanks for Playing"), 0);
  }

  // a font path that is a named pipe gives no face at once
  ASSERT_EQ(::mkfifo(P("pipe.ttf").c_str(), 0666), 0);
  EXPECT_EQ(
      testsupport::InChild([&] { return LoadFontFace(P("pipe.ttf"), 16, true) == nullptr ? 0 : 1; }, {false, -1, 10}),
      0);
}

TEST_F(MediaTest, TextWidthTruncatesAfterEachAdvance) {
  FontFace f;
  f.lineHeight = 10;
  f.glyphs['a'].present = true;
  f.glyphs['a'].advance = 2.5f;
  f.glyphs['b'].present = true;
  f.glyphs['b'].advance = 0.75f;
  f.glyphs['x'].advance = 9;  // no glyph: not counted
  struct Case {
    const char* text;
    // The running total is cut to a whole number after each character. For "aa" it goes 2.5 to 2,
    // then 4.5 to 4, where adding first would give 5; for "bbbb" it falls back from 0.75 to 0 each
    // time.
    int width;
  } cases[] = {{"a", 2}, {"aa", 4}, {"aaa", 6}, {"bbbb", 0}, {"ab", 2}, {"axa", 4}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(FontTextWidth(f, c.text), c.width) << c.text;
}

TEST_F(MediaTest, BuiltinFontCoversPrintableAscii) {
  const FontFace& b = BuiltinFontFace();
  EXPECT_GT(b.lineHeight, 0);
  for (int c = 32; c < 127; ++c) {
    const GlyphBitmap& g = b.glyphs[c];
    ASSERT_TRUE(g.present) << c;
    EXPECT_GT(g.advance, 0) << c;
    // Unlike the loaded fonts, whose descenders get a pixel of slack, these glyphs must lie
    // entirely within the line.
    EXPECT_LE(g.top + g.height, b.lineHeight) << c;
    EXPECT_EQ(g.coverage.size(), static_cast<size_t>(g.width * g.height)) << c;
    if (c != ' ') {
      bool ink = false;
      for (auto v : g.coverage) ink |= v != 0;
      EXPECT_TRUE(ink) << "glyph " << static_cast<char>(c) << " is blank";
    }
  }
  // A control character and a Latin-1 code have no glyph, so text measuring leaves them out.
  EXPECT_FALSE(b.glyphs[7].present);
  EXPECT_FALSE(b.glyphs[200].present);
  // distinct shapes for characters that are easy to mix up
  EXPECT_NE(b.glyphs['O'].coverage, b.glyphs['0'].coverage);
  EXPECT_NE(b.glyphs['l'].coverage, b.glyphs['1'].coverage);
  // Holds only while a, b and c have the same advance, so giving the built-in letters individual
  // widths would break it.
  EXPECT_EQ(FontTextWidth(b, "abc"), 3 * static_cast<int>(b.glyphs['a'].advance));
}

// Random damage to real files: decoding either fails or gives a consistent result.
TEST_F(MediaTest, RandomlyDamagedFilesNeverBreakTheDecoders) {
  std::vector<std::uint8_t> px(24 * 20 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 31);
  ASSERT_TRUE(EncodePNGFile(P("base.png"), 24, 20, px.data(), 6));
  const std::string png = Get("base.png");
  const std::string wav =
      Riff(Chunk("LIST", "INFOabcd") + Chunk("fmt ", Fmt(1, 2, 22050, 16)) + Chunk("data", std::string(400, '\x11')));
  // A fixed seed makes a reported round repeatable. Adding or removing a Rand call in the loop
  // changes the damage in all later rounds.
  SeedRnd(12345);
  for (int round = 0; round < 400; ++round) {
    std::string p = png, w = wav;
    int hits = Rand(1, 4);
    for (int k = 0; k < hits; ++k) {
      // The upper bound is the last index, so the write stays inside the string even when Rand
      // returns that bound.
      p[static_cast<size_t>(Rand(0, static_cast<int>(p.size()) - 1))] = static_cast<char>(Rand(0, 255));
      w[static_cast<size_t>(Rand(0, static_cast<int>(w.size()) - 1))] = static_cast<char>(Rand(0, 255));
    }
    // Every third round also shortens both files, possibly to nothing. The bound is the current
    // size, so resize never adds bytes.
    if (round % 3 == 0) {
      p.resize(static_cast<size_t>(Rand(0, static_cast<int>(p.size()))));
      w.resize(static_cast<size_t>(Rand(0, static_cast<int>(w.size()))));
    }
    Put("d.png", p);
    Put("d.wav", w);
    DecodedImage img;
    if (DecodePNGFile(P("d.png"), img)) {
      // The size must follow the dimensions the damaged header now claims, not the original 24 by
      // 20. The cast makes the whole product size_t, so it is not computed in int.
      ASSERT_EQ(img.rgba.size(), static_cast<size_t>(img.width) * img.height * 4) << "round " << round;
    } else {
      ASSERT_TRUE(img.rgba.empty()) << "round " << round;
    }
    DecodedSound snd;
    if (DecodeWAVFile(P("d.wav"), snd)) {
      ASSERT_TRUE(snd.channels == 1 || snd.channels == 2) << "round " << round;
      ASSERT_EQ(snd.samples.size() % static_cast<size_t>(snd.channels), 0u) << "round " << round;
      // A value that is not a number fails both comparisons, so it is caught along with those out
      // of range.
      for (float v : snd.samples) ASSERT_TRUE(v >= -1.0f && v <= 1.0f) << "round " << round;
    } else {
      ASSERT_TRUE(snd.samples.empty()) << "round " << round;
    }
  }
}

}  // namespace
