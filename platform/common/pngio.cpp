// PNG reading and writing through libpng. libpng reports errors by longjmp,
// so the jumping parts live in functions that own no C++ objects.
#include "pngio.h"

#include "platform/files.h"
#include "streams.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>

namespace {

constexpr png_uint_32 kMaxSide = 16384;
// What libpng may hold of any one chunk, and how many chunks it may keep
// beside the image (a second guard: the reader keeps none).
constexpr png_alloc_size_t kMaxChunkBytes = 4u << 20;
constexpr png_uint_32 kMaxCachedChunks = 16;

struct ReadJob {
  png_structp png = nullptr;
  png_infop info = nullptr;
  DecodedImage* out = nullptr;
  std::vector<png_bytep>* rows = nullptr;
  size_t fileBytes = 0;
};

bool ReadBody(ReadJob* job) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_structp png = job->png;
  png_infop info = job->info;
  png_set_user_limits(png, kMaxSide, kMaxSide);
  // Only the image's own chunks are read; every other chunk (text, profiles,
  // unknown ones) is skipped unread, never held, whatever length it declares.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_chunk_cache_max(png, kMaxCachedChunks);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info);
  png_uint_32 h = png_get_image_height(png, info);
  int colorType = png_get_color_type(png, info);
  int depth = png_get_bit_depth(png, info);
  // Deflate packs at most 1032 bytes into one: a file too short to hold the
  // pixels it declares is refused before they are allocated.
  const unsigned long long rawBytes =
      (static_cast<unsigned long long>(w) * png_get_channels(png, info) * depth + 15) / 8 * h;
  if (rawBytes > static_cast<unsigned long long>(job->fileBytes) * 1032 + (1u << 20)) return false;
  bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  job->out->hadAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;

  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (hasTrns) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTrns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) return false;

  job->out->width = static_cast<int>(w);
  job->out->height = static_cast<int>(h);
  job->out->rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  job->rows->resize(h);
  for (png_uint_32 y = 0; y < h; ++y) (*job->rows)[y] = job->out->rgba.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, job->rows->data());
  png_read_end(png, nullptr);
  return true;
}

struct WriteJob {
  png_structp png = nullptr;
  png_infop info = nullptr;
  int width = 0, height = 0, compression = 9;
  std::vector<png_bytep>* rows = nullptr;
};

bool WriteBody(WriteJob* job) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_set_compression_level(job->png, job->compression);
  png_set_IHDR(job->png, job->info, static_cast<png_uint_32>(job->width), static_cast<png_uint_32>(job->height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(job->png, job->info);
  png_write_image(job->png, job->rows->data());
  png_write_end(job->png, nullptr);
  return true;
}

// libpng's default handlers print to stderr; a damaged file is not worth a message.
void SilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void SilentWarning(png_structp, png_const_charp) {}

// Far above any image the game ships.
constexpr long long kMaxPNGBytes = 256LL << 20;

bool DecodePNG(const std::string& path, DecodedImage& out) {
  out = DecodedImage{};
  // Read whole first: only a regular file, never a pipe that would block.
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, kMaxPNGBytes) || bytes.empty()) return false;
  std::FILE* f = ::fmemopen(bytes.data(), bytes.size(), "rb");
  if (!f) return false;
  unsigned char sig[8];
  if (std::fread(sig, 1, 8, f) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
    std::fclose(f);
    return false;
  }
  ReadJob job;
  std::vector<png_bytep> rows;
  job.out = &out;
  job.rows = &rows;
  job.fileBytes = bytes.size();
  job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
  if (job.png) job.info = png_create_info_struct(job.png);
  bool ok = false;
  if (job.png && job.info) {
    png_init_io(job.png, f);
    png_set_sig_bytes(job.png, 8);
    ok = ReadBody(&job);
  }
  png_destroy_read_struct(job.png ? &job.png : nullptr, job.info ? &job.info : nullptr, nullptr);
  std::fclose(f);
  if (!ok) out = DecodedImage{};
  return ok;
}

}  // namespace

bool DecodePNGFile(const std::string& path, DecodedImage& out) {
  if (DecodePNG(path, out)) return true;
  ReportUnloadable(path, "a PNG image");
  return false;
}

bool EncodePNGFile(const std::string& path, int width, int height, const std::uint8_t* rgba, int compression) {
  if (width <= 0 || height <= 0 || !rgba || width > static_cast<int>(kMaxSide) * 4 ||
      height > static_cast<int>(kMaxSide) * 4)
    return false;
  if (compression < 0) compression = 0;
  if (compression > 9) compression = 9;
  const int fd = OpenScratchFd(path);
  std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (!f) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[static_cast<size_t>(y)] =
        const_cast<png_bytep>(rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
  WriteJob job;
  job.width = width;
  job.height = height;
  job.compression = compression;
  job.rows = &rows;
  job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
  if (job.png) job.info = png_create_info_struct(job.png);
  bool ok = false;
  if (job.png && job.info) {
    png_init_io(job.png, f);
    ok = WriteBody(&job);
  }
  png_destroy_write_struct(job.png ? &job.png : nullptr, job.info ? &job.info : nullptr);
  if (std::fflush(f) != 0 || std::ferror(f)) ok = false;
  if (ok && ::fsync(fileno(f)) != 0 && errno != EINVAL) ok = false;
  if (std::fclose(f) != 0) ok = false;
  if (!ok) std::remove(path.c_str());
  return ok;
}
