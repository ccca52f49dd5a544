/*
 * Loads whole PNG and WAV files into plain structs for the tests, and names a failure in the
 * returned text instead of throwing. ReadPng hands its own FILE to libpng; ReadWav takes the bytes
 * from ReadFile and walks the RIFF chunks itself. Both reset the output struct first, so nothing
 * from an earlier file survives, but a failure midway can leave it partly filled. Read the struct
 * only after an empty result.
 */
#include "decode.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <png.h>

// An empty file gives ok true and "", a file that cannot be opened gives ok false and "", so the
// text alone does not tell them apart.
std::string ReadFile(const std::string& path, bool& ok) {
  std::ifstream f(path, std::ios::binary);
  ok = bool(f);
  if (!ok) return {};
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string ReadPng(const std::string& path, Png& out) {
  out = Png{};
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "missing";
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::fclose(f);
    return "libpng setup failed";
  }
  // Declared ahead of setjmp, so a jump back from libpng does not skip its construction.
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return "decode error";
  }
  png_init_io(png, f);
  png_read_info(png, info);
  out.w = int(png_get_image_width(png, info));
  out.h = int(png_get_image_height(png, info));
  // Taken before the conversions below, so tests see the format stored in the file.
  out.colourType = png_get_color_type(png, info);
  out.bitDepth = png_get_bit_depth(png, info);
  // Together these bring palette, grey and 16-bit input to four 8-bit channels, which the w * 4
  // row stride relies on. Alpha 255 is added only where there is none.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  out.rgba.resize(size_t(out.w) * out.h * 4);
  rows.resize(size_t(out.h));
  for (int y = 0; y < out.h; y++) rows[size_t(y)] = &out.rgba[size_t(y) * out.w * 4];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return {};
}

static unsigned U16(const std::string& s, size_t at) {
  // The uint8_t casts stop a negative char from spreading its sign: bytes 44 AC (hex) give 44100.
  // There is no bounds check, so callers test the length first.
  return unsigned(std::uint8_t(s[at])) | unsigned(std::uint8_t(s[at + 1])) << 8;
}
static unsigned U32(const std::string& s, size_t at) { return U16(s, at) | U16(s, at + 2) << 16; }

std::string ReadWav(const std::string& path, Wav& out) {
  out = Wav{};
  bool ok = false;
  std::string d = ReadFile(path, ok);
  if (!ok) return "missing";
  if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) return "not RIFF/WAVE";
  bool haveFmt = false;
  for (size_t at = 12; at + 8 <= d.size();) {
    std::string id = d.substr(at, 4);
    size_t len = U32(d, at + 4), body = at + 8;
    if (body + len > d.size()) return "chunk " + id + " runs past the end";
    if (id == "fmt ") {
      if (len < 16) return "short fmt chunk";
      out.format = int(U16(d, body));
      out.channels = int(U16(d, body + 2));
      out.rate = int(U32(d, body + 4));
      out.bits = int(U16(d, body + 14));
      haveFmt = true;
    } else if (id == "data") {
      if (!haveFmt) return "data before fmt";
      if (out.bits != 16) return "not 16-bit";
      out.samples.resize(len / 2);
      for (size_t i = 0; i < out.samples.size(); i++) out.samples[i] = std::int16_t(U16(d, body + 2 * i));
      return {};
    }
    // RIFF pads odd chunks to even length: a 5-byte body at 20 puts the next header at 26.
    at = body + len + (len & 1);
  }
  return "no data chunk";
}

std::string CaseName(const std::string& path) {
  std::string base = path.substr(path.find_last_of('/') + 1);
  // Cuts at the first dot, so ".wav" ends up empty and becomes "unnamed".
  base = base.substr(0, base.find('.'));
  for (char& ch : base)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return base.empty() ? "unnamed" : base;
}
