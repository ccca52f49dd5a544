// Writes the fuzz targets' seed files, all made here: make_seeds DIR fills
// DIR/settings, scores, png, wav and font (the song rules are the game's own).
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/pngio.h"
#include "platform/headless/headless.h"
#include "records/records.h"
#include "shell/shell.h"
#include "support/fontbuild.h"

namespace fs = std::filesystem;

namespace {

// Fills a folder with starting inputs for the fuzz targets: main makes the sub-folders, then calls
// one generator for each. Settings and scores come mostly from the program's own save functions,
// run on a reset state, and their files are renamed because the functions write to a fixed name.
// Most images go straight through libpng, the sounds are put together byte by byte, and the fonts
// come from the test font builder. Pixels, samples and records are computed from loop counters,
// not from random numbers.
void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void SettingsSeeds(const fs::path& dir) {
  for (int variant = 0; variant < 2; ++variant) {
    // Both resets run on each pass, so variant 1 does not inherit what variant 0 left behind.
    headless::Reset();
    ResetProgram();
    headless::SetAudioDriverNames({"OpenAL Default", "FreeAudio SDL", "Null"}, {});
    DefaultControls();
    DefaultSettings();
    // The first twenty options get values from -100 (k = 0) to 603 (k = 19), so this file holds
    // negative numbers too.
    if (variant == 1)
      for (int k = 0; k < 20; ++k) Options[static_cast<size_t>(k)] = k * 37 - 100;
    AuxDrivers = {"OpenAL Default", "FreeAudio SDL", "Null"};
    // Points the save at this folder; the rename below relies on Setup.ini landing here.
    FilesDir = dir.string() + "/";
    SaveIni();
    // Renamed within the pass, or the next one would write to the same Setup.ini.
    fs::rename(dir / "Setup.ini", dir / ("setup" + std::to_string(variant) + ".ini"));
  }
  // What a player may have typed: the values a save never writes.
  Put(dir / "typed.ini",
      "[Graphics]\r\nFullscreen=On\r\nfullscreen = TRUE\r\nGfxEngine = dx9\r\nGFX Engine=DX7\r\nWidth=$400\r\n"
      "Height=%1100000000\r\nESS\r\n[Audio]\r\nMaster=-30\r\nSound=2147483648\r\nMusic=12abc\r\n"
      "AudioDriver=FreeAudio SDL\r\nAudioDriver=Unknown\r\nKey=99,$FF\r\nKey=100,1\r\nKey=-1,2\nKey=7\n=\n");
}

void ScoreSeeds(const fs::path& dir) {
  const fs::path back = fs::current_path();
  // SaveScores leaves scores.dat in the working folder, so that folder is switched for the save
  // and put back at the end.
  fs::current_path(dir);
  headless::Reset();
  ResetProgram();
  // Names that test how text is stored: a bar, a tab, UTF-8 letters, an empty name and a long one.
  const char* const names[] = {"Ann", "B|ob", "Ca\tl", "\xc3\xa9l\xc3\xa8ve", "", "A very long name indeed"};
  for (int i = 0; i < 6; ++i) {
    auto s = std::make_shared<Scores>();
    s->Score = 1000 * i + 7;
    s->Timestamp = 600000000LL + i * 86400;
    // Bit 0 is set in all six records and bit i is added: 1, 3, 5, 9, 17, 33.
    s->Badges = (1 << i) | 1;
    s->Name = names[i];
    // Slots are filled from 1 and slot 0 keeps its starting value. The first record gets zeros,
    // the last one 5 to 150.
    for (int b = 1; b <= 30; ++b) s->Best[static_cast<size_t>(b)] = b * i;
    s->Level = i + 1;
    s->GameMode = i % 3;
    s->GameFlags = i;
    s->Quit = i % 2;
    Highscores.AddLast(s);
  }
  SaveScores();
  fs::rename("scores.dat", "six.dat");
  fs::current_path(back);
}

// Writes one small PNG so that colour type, depth and interlacing can be chosen freely. Header,
// palette, transparency and text must be set before png_write_info puts them out, and the rows
// follow. If the file cannot be opened, the function returns without writing.
void RawPng(const fs::path& path, int w, int h, int colorType, int depth, int interlace, bool trns) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, where the structures and the file are
  // released before the function leaves.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, depth, colorType, interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    // One entry for each value a pixel of this depth can hold (2, 4, 16 or 256), so the patterned
    // rows below cannot name a missing entry.
    std::vector<png_color> pal(static_cast<size_t>(1 << depth));
    for (size_t i = 0; i < pal.size(); ++i)
      pal[i] = {static_cast<png_byte>(i * 40), static_cast<png_byte>(255 - i * 9), static_cast<png_byte>(i * 3)};
    png_set_PLTE(png, info, pal.data(), static_cast<int>(pal.size()));
    if (trns) {
      // Only the first two entries get an alpha value; later ones count as opaque. A 1-bit palette
      // has just these two.
      png_byte alpha[2] = {0, 128};
      png_set_tRNS(png, info, alpha, 2, nullptr);
    }
  } else if (trns) {
    png_color_16 key{};
    // Without a palette, transparency is a single colour key: grey level 1, or red 1 with green
    // and blue 0.
    key.gray = key.red = 1;
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_text text{};
  text.compression = PNG_TEXT_COMPRESSION_NONE;
  text.key = const_cast<char*>("Comment");
  text.text = const_cast<char*>("made for the fuzz seeds");
  png_set_text(png, info, &text, 1);
  png_write_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  std::vector<png_byte> row(rowBytes);
  // This is 7 for Adam7 and 1 otherwise. libpng wants the whole image on each pass and picks out
  // the pixels it needs, so a row must have the same bytes every time; they depend on i and y
  // alone.
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < h; ++y) {
      for (size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<png_byte>(i * 13 + y * 29);
      png_write_row(png, row.data());
    }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

void PngSeeds(const fs::path& dir) {
  std::vector<std::uint8_t> px(12 * 9 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 7);
  EncodePNGFile((dir / "rgba.png").string(), 12, 9, px.data(), 6);
  struct Kind {
    const char* name;
    int type, depth, interlace;
    bool trns;
  } kinds[] = {
      {"gray1", PNG_COLOR_TYPE_GRAY, 1, PNG_INTERLACE_NONE, false},
      {"gray2", PNG_COLOR_TYPE_GRAY, 2, PNG_INTERLACE_NONE, true},
      {"gray4", PNG_COLOR_TYPE_GRAY, 4, PNG_INTERLACE_ADAM7, false},
      {"gray8", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, true},
      {"gray16", PNG_COLOR_TYPE_GRAY, 16, PNG_INTERLACE_NONE, false},
      {"grayalpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_ADAM7, false},
      {"grayalpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, PNG_INTERLACE_NONE, false},
      {"rgb8", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, true},
      {"rgb16", PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_ADAM7, false},
      {"rgba16", PNG_COLOR_TYPE_RGBA, 16, PNG_INTERLACE_NONE, false},
      {"rgba8i", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_ADAM7, false},
      {"pal1", PNG_COLOR_TYPE_PALETTE, 1, PNG_INTERLACE_NONE, true},
      {"pal2", PNG_COLOR_TYPE_PALETTE, 2, PNG_INTERLACE_ADAM7, false},
      {"pal4", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, true},
      {"pal8", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, true},
  };
  // Seven pixels leave the last byte of a row part-filled at 1, 2 and 4 bits (7, 14 and 28 bits),
  // and 7 by 5 is large enough for all seven Adam7 passes to hold pixels.
  for (const Kind& k : kinds) RawPng(dir / (std::string(k.name) + ".png"), 7, 5, k.type, k.depth, k.interlace, k.trns);
}

// Puts the lowest byte first and drops what does not fit: 11025 is 0x2B11, so four bytes give 11
// 2B 00 00. The shift limits bytes to 4.
std::string Le(std::uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i) & 0xFF);
  return s;
}

// The size field leaves out the padding: a body of 5 bytes is stored with size 5 and one zero byte
// after it, 14 bytes in all with the header.
std::string Chunk(const std::string& id, const std::string& body) {
  return id + Le(static_cast<std::uint32_t>(body.size()), 4) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

void WavSeeds(const fs::path& dir) {
  struct Kind {
    const char* name;
    int tag, channels, bits;
    bool extensible, list;
  } kinds[] = {
      {"pcm8", 1, 1, 8, false, false},     {"pcm16", 1, 2, 16, false, true},   {"pcm24", 1, 1, 24, false, false},
      {"pcm32", 1, 2, 32, false, false},   {"float32", 3, 1, 32, false, true}, {"ext16", 1, 2, 16, true, false},
      {"extfloat", 3, 2, 32, true, false},
  };
  for (const Kind& k : kinds) {
    // Bytes for one sample of every channel together: 3 for pcm24, 4 for pcm16. The byte rate in
    // the header is this times the sample rate.
    const int block = k.channels * k.bits / 8, rate = 11025;
    std::string fmt = Le(k.extensible ? 0xFFFE : k.tag, 2) + Le(k.channels, 2) + Le(rate, 4) + Le(rate * block, 4) +
                      Le(block, 2) + Le(k.bits, 2);
    // The extensible form puts 0xFFFE in the tag field and moves the real tag into the extension.
    // Its 22 bytes are 2 for the bits, 4 for the channel mask, 2 for the tag and 14 for the rest;
    // that last string needs its length given because it contains zeros.
    if (k.extensible)
      fmt += Le(22, 2) + Le(k.bits, 2) + Le(k.channels == 2 ? 3 : 4, 4) + Le(k.tag, 2) +
             std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    std::string data;
    for (int i = 0; i < 24 * k.channels; ++i) {
      if (k.tag == 3) {
        // Runs from -1.0 to 1.0 in steps of a quarter, both ends included. The bits are then
        // copied into an integer so that Le can write them.
        const float v = static_cast<float>(i % 9 - 4) / 4.0f;
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        data += Le(u, 4);
      } else {
        // The product wraps as unsigned and Le keeps its low bytes, so sample 1 is 67 at 8 bits
        // and 67 45 at 16.
        data += Le(static_cast<std::uint32_t>(i * 0x01234567u), k.bits / 8);
      }
    }
    // LIST stands before the format chunk, so a reader has to step over it to find the format. The
    // RIFF size counts "WAVE" and the chunks with their headers, but not its own first 8 bytes: 4
    // + 24 + 32 = 60 for pcm8, in a file of 68.
    std::string body = "WAVE" + (k.list ? Chunk("LIST", "INFOISFT" + Le(4, 4) + "seed") : "") + Chunk("fmt ", fmt) +
                       Chunk("data", data);
    Put(dir / (std::string(k.name) + ".wav"), "RIFF" + Le(static_cast<std::uint32_t>(body.size()), 4) + body);
  }
}

void FontSeeds(const fs::path& dir) {
  // The last byte picks the size: 6 + (byte & 0x3F), monochrome when the top bit is set.
  support::FontSpec plain;
  // Byte 10 gives 6 + 10 = 16 pixels; 0x80 | 18 below gives 24 with the monochrome bit.
  Put(dir / "outline16.ttf", support::BuildFont(plain) + std::string(1, static_cast<char>(10)));
  Put(dir / "outline24mono.ttf", support::BuildFont(plain) + std::string(1, static_cast<char>(0x80 | 18)));
  for (int depth : {1, 2, 4, 8}) {
    support::FontSpec strike;
    strike.strikePpem = 12;
    strike.bitDepth = depth;
    const std::string font = support::BuildFont(strike);
    // Byte 6 gives 6 + 6 = 12 pixels, equal to strikePpem, so the size asked for is the one the
    // strike has.
    Put(dir / ("strike" + std::to_string(depth) + ".ttf"), font + std::string(1, static_cast<char>(6)));
    Put(dir / ("strike" + std::to_string(depth) + "mono.ttf"), font + std::string(1, static_cast<char>(0x80 | 6)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds DIR\n");
    return 2;
  }
  // Made absolute up front, so the paths hold while ScoreSeeds changes the working folder.
  const fs::path root = fs::absolute(argv[1]);
  // The generators do not create folders, so all five must exist before the first one runs.
  for (const char* sub : {"settings", "scores", "png", "wav", "font"}) fs::create_directories(root / sub);
  SettingsSeeds(root / "settings");
  ScoreSeeds(root / "scores");
  PngSeeds(root / "png");
  WavSeeds(root / "wav");
  FontSeeds(root / "font");
  return 0;
}
