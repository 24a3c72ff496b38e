#include "platform/storage/PictureDecoder.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <cstdio>
#include <cstdlib>
#include <csetjmp>

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <system_error>

namespace platform {

namespace {

DecodedPicture failure(std::string why) {
  DecodedPicture p;
  p.error = std::move(why);
  return p;
}

// Dimensions within the limits, and the decoded size within the memory limit.
std::string sizeFault(uint64_t w, uint64_t h, const PictureLimits& limits) {
  if (w == 0 || h == 0) return "picture has no pixels";
  if (w > static_cast<uint64_t>(limits.maxWidth) || h > static_cast<uint64_t>(limits.maxHeight))
    return "picture is " + std::to_string(w) + "x" + std::to_string(h) + ", over the " +
           std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight) + " limit";
  if (w * h * 4 > limits.maxPixelBytes) return "picture needs more memory than allowed";
  return {};
}

// What a decoder may allocate besides the RGBA result, which the caller owns: a fixed
// allowance for tables and buffers plus, for a picture that keeps whole-image state
// (progressive JPEG coefficients), up to the pixel limit once more.
size_t workingBudget(const PictureLimits& limits) {
  return limits.maxPixelBytes + (8u << 20);
}

// --- PNG -----------------------------------------------------------------------------------
//
// libpng's simplified reader exposes none of its limits, and a header declaring a 1 GiB
// text chunk in a 41-byte file made it allocate (and touch) that much before noticing the
// file ends. The full reader lets us skip every chunk a plate does not need, cap what any
// one chunk may allocate, and count every byte libpng asks for.

// Largest allocation for one ancillary chunk, compressed or not. Plates need none: the
// chunks that could ask for more are skipped, so this only bounds what slips through.
constexpr png_alloc_size_t kPngChunkMallocMax = 256u << 10;
// Ancillary chunks kept at most (a file of thousands of tiny chunks otherwise grows a list).
constexpr png_uint_32 kPngChunkCacheMax = 64;

struct PngState {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t offset = 0;
  size_t budget = 0;
  size_t allocated = 0;
  char message[160] = {};
};

// Each block carries its size in front so the budget can be given back on free.
constexpr size_t kPngHeader = alignof(std::max_align_t);

png_voidp pngMalloc(png_structp png, png_alloc_size_t size) {
  auto* s = static_cast<PngState*>(png_get_mem_ptr(png));
  if (size > s->budget || s->allocated > s->budget - size) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(size + kPngHeader));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  s->allocated += size;
  return block + kPngHeader;
}

void pngFree(png_structp png, png_voidp ptr) {
  if (!ptr) return;
  auto* s = static_cast<PngState*>(png_get_mem_ptr(png));
  unsigned char* block = static_cast<unsigned char*>(ptr) - kPngHeader;
  size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  s->allocated -= size;
  std::free(block);
}

void pngRead(png_structp png, png_bytep out, size_t length) {
  auto* s = static_cast<PngState*>(png_get_io_ptr(png));
  if (length > s->size - s->offset) png_error(png, "file ends early");
  std::memcpy(out, s->data + s->offset, length);
  s->offset += length;
}

[[noreturn]] void pngFail(png_structp png, png_const_charp message) {
  auto* s = static_cast<PngState*>(png_get_error_ptr(png));
  std::snprintf(s->message, sizeof s->message, "%s", message ? message : "unknown fault");
  png_longjmp(png, 1);
}

void pngWarn(png_structp, png_const_charp) {}

// Chunks the decoder never needs: skipped unread (their bytes still pass the CRC check).
constexpr png_byte kPngSkipped[] = "tEXt\0zTXt\0iTXt\0pCAL\0sCAL\0sPLT\0iCCP\0eXIf\0hIST\0tIME\0"
                                   "sBIT\0pHYs\0oFFs\0bKGD\0cHRM\0gAMA\0sRGB";

// Only plain C data lives in this frame, so the longjmp of an error skips no destructor.
// `rgba` is allocated by the caller once the header has been checked.
bool decodePngInto(PngState& s, const PictureLimits& limits, std::vector<uint8_t>& rgba,
                   int& width, int& height) {
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &s, pngFail, pngWarn, &s,
                                             pngMalloc, pngFree);
  if (!png) {
    std::snprintf(s.message, sizeof s.message, "no memory for the PNG reader");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  png_bytep* volatile rows = nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    if (rows) png_free(png, rows);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!s.message[0]) std::snprintf(s.message, sizeof s.message, "no memory for the PNG reader");
    return false;
  }
  png_set_read_fn(png, &s, pngRead);
  png_set_user_limits(png, static_cast<png_uint_32>(limits.maxWidth),
                      static_cast<png_uint_32>(limits.maxHeight));
  png_set_chunk_malloc_max(png, kPngChunkMallocMax);
  png_set_chunk_cache_max(png, kPngChunkCacheMax);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kPngSkipped,
                              static_cast<int>(sizeof kPngSkipped / 5));
  png_read_info(png, info);

  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  // The message is copied out before the jump, which must not skip the string's destructor.
  bool fits = true;
  if (std::string fault = sizeFault(w, h, limits); !fault.empty()) {
    std::snprintf(s.message, sizeof s.message, "%s", fault.c_str());
    fits = false;
  }
  if (!fits) png_longjmp(png, 1);
  const int color = png_get_color_type(png, info);
  if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
  if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (color == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
    png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(color & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) {
    std::snprintf(s.message, sizeof s.message, "PNG pixel layout not supported");
    png_longjmp(png, 1);
  }

  width = static_cast<int>(w);
  height = static_cast<int>(h);
  rgba.resize(static_cast<size_t>(w) * h * 4);
  rows = static_cast<png_bytep*>(png_malloc(png, sizeof(png_bytep) * h));
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgba.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows);
  // The end is read too: a file cut inside its pixel data fails here, not as a grey half.
  png_read_end(png, nullptr);
  png_free(png, rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

DecodedPicture decodePng(const uint8_t* data, size_t size, const PictureLimits& limits) {
  PngState s;
  s.data = data;
  s.size = size;
  s.budget = workingBudget(limits);
  DecodedPicture p;
  if (!decodePngInto(s, limits, p.rgba, p.width, p.height)) {
    const bool header = std::strncmp(s.message, "picture ", 8) == 0;
    return failure(header ? std::string(s.message) : std::string("bad PNG: ") + s.message);
  }
  return p;
}

// --- JPEG ----------------------------------------------------------------------------------
//
// The libjpeg interface rather than TurboJPEG's: it takes a memory budget, leaves comment
// and application markers unread (TurboJPEG keeps every ICC marker), and lets the scan
// count of a progressive file be watched as it decodes.

// Progressive files built of thousands of tiny scans take minutes to decode.
constexpr int kJpegMaxScans = 500;

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFail(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->message);
  std::longjmp(e->jump, 1);
}

// A warning (a file cut short, a corrupt segment) ends the decode: a truncated file is a
// failure, not a grey half picture.
void jpegWarn(j_common_ptr cinfo, int level) {
  if (level < 0) jpegFail(cinfo);
}

void jpegProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->is_decompressor && d->input_scan_number > kJpegMaxScans) {
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    std::snprintf(e->message, sizeof e->message, "more than %d scans", kJpegMaxScans);
    std::longjmp(e->jump, 1);
  }
}

// Bytes the decoder keeps for the whole picture: a progressive or multi-scan file holds
// every component's coefficients (64 of 2 bytes per block) until its last scan.
uint64_t jpegWholeImageBytes(const jpeg_decompress_struct& d) {
  if (!d.progressive_mode && !d.buffered_image && d.comps_in_scan == d.num_components) return 0;
  uint64_t bytes = 0;
  for (int c = 0; c < d.num_components; ++c) {
    const jpeg_component_info& ci = d.comp_info[c];
    const uint64_t bw = (static_cast<uint64_t>(d.image_width) * ci.h_samp_factor +
                         8u * d.max_h_samp_factor - 1) /
                        (8u * d.max_h_samp_factor);
    const uint64_t bh = (static_cast<uint64_t>(d.image_height) * ci.v_samp_factor +
                         8u * d.max_v_samp_factor - 1) /
                        (8u * d.max_v_samp_factor);
    bytes += (bw + ci.h_samp_factor) * (bh + ci.v_samp_factor) * 128u;
  }
  return bytes;
}

struct JpegState {
  JpegError error;
  jpeg_decompress_struct d;
  jpeg_progress_mgr progress;
  bool created = false;
};

// Plain C data only in this frame (see decodePngInto).
bool decodeJpegInto(JpegState& s, const uint8_t* data, size_t size, const PictureLimits& limits,
                    std::vector<uint8_t>& rgba, int& width, int& height) {
  s.d.err = jpeg_std_error(&s.error.mgr);
  s.error.mgr.error_exit = jpegFail;
  s.error.mgr.emit_message = jpegWarn;
  s.error.message[0] = '\0';
  if (setjmp(s.error.jump)) return false;
  jpeg_create_decompress(&s.d);
  s.created = true;
  s.d.mem->max_memory_to_use = static_cast<long>(workingBudget(limits));
  s.progress.progress_monitor = jpegProgress;
  s.d.progress = &s.progress;
  jpeg_mem_src(&s.d, data, static_cast<unsigned long>(size));
  jpeg_read_header(&s.d, TRUE);

  if (std::string fault = sizeFault(s.d.image_width, s.d.image_height, limits); !fault.empty()) {
    std::snprintf(s.error.message, sizeof s.error.message, "%s", fault.c_str());
    return false;
  }
  // The component counts a colour conversion to RGBA accepts.
  if (s.d.num_components != 1 && s.d.num_components != 3) {
    std::snprintf(s.error.message, sizeof s.error.message, "unsupported component count");
    return false;
  }
  if (jpegWholeImageBytes(s.d) > workingBudget(limits)) {
    std::snprintf(s.error.message, sizeof s.error.message,
                  "picture needs more memory than allowed");
    return false;
  }
  if (s.d.jpeg_color_space == JCS_CMYK || s.d.jpeg_color_space == JCS_YCCK) {
    std::snprintf(s.error.message, sizeof s.error.message, "CMYK pictures are not supported");
    return false;
  }
  s.d.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&s.d);
  width = static_cast<int>(s.d.output_width);
  height = static_cast<int>(s.d.output_height);
  const size_t stride = static_cast<size_t>(width) * 4;
  rgba.resize(stride * static_cast<size_t>(height));
  while (s.d.output_scanline < s.d.output_height) {
    JSAMPROW row = rgba.data() + stride * s.d.output_scanline;
    jpeg_read_scanlines(&s.d, &row, 1);
  }
  jpeg_finish_decompress(&s.d);
  return true;
}

DecodedPicture decodeJpeg(const uint8_t* data, size_t size, const PictureLimits& limits) {
  JpegState s;
  DecodedPicture p;
  const bool ok = decodeJpegInto(s, data, size, limits, p.rgba, p.width, p.height);
  if (s.created) jpeg_destroy_decompress(&s.d);
  if (!ok) {
    const bool header = std::strncmp(s.error.message, "picture ", 8) == 0;
    return failure(header ? std::string(s.error.message)
                          : std::string("bad JPEG: ") + s.error.message);
  }
  return p;
}

}  // namespace

DecodedPicture decodePicture(const uint8_t* data, size_t size, const PictureLimits& limits) {
  if (!data || size == 0) return failure("empty file");
  if (size > limits.maxFileBytes) return failure("file is over the size limit");
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return decodePng(data, size, limits);
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
    return decodeJpeg(data, size, limits);
  return failure("not a PNG or JPEG picture");
}

DecodedPicture loadPictureFile(const std::filesystem::path& file, const PictureLimits& limits) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return failure("cannot read file: " + ec.message());
  if (size > limits.maxFileBytes) return failure("file is over the size limit");
  std::ifstream in(file, std::ios::binary);
  if (!in) return failure("cannot open file");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<size_t>(in.gcount()) != bytes.size()) return failure("cannot read file");
  return decodePicture(bytes.data(), bytes.size(), limits);
}

bool pictureSize(const uint8_t* data, size_t size, const PictureLimits& limits, int& width,
                 int& height, std::string& error) {
  auto be16 = [&](size_t at) { return (uint32_t(data[at]) << 8) | data[at + 1]; };
  auto be32 = [&](size_t at) { return (be16(at) << 16) | be16(at + 2); };
  uint64_t w = 0, h = 0;
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!data || size == 0) {
    error = "empty file";
    return false;
  }
  if (size > limits.maxFileBytes) {
    error = "file is over the size limit";
    return false;
  }
  if (size >= 24 && std::memcmp(data, kPng, 8) == 0 && std::memcmp(data + 12, "IHDR", 4) == 0) {
    w = be32(16);
    h = be32(20);
  } else if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8) {
    // Segments up to the first start of frame, which holds the size.
    size_t at = 2;
    while (at + 4 <= size && w == 0) {
      if (data[at] != 0xFF) break;
      const uint8_t marker = data[at + 1];
      if (marker == 0xFF) {
        ++at;  // fill byte
        continue;
      }
      if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
        at += 2;
        continue;
      }
      const size_t length = be16(at + 2);
      const bool frame =
          marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame) {
        if (at + 9 > size) break;
        h = be16(at + 5);
        w = be16(at + 7);
        if (w == 0 || h == 0) break;
      }
      if (length < 2) break;
      at += 2 + length;
    }
    if (w == 0 || h == 0) {
      error = "bad JPEG: no picture size in its header";
      return false;
    }
  } else {
    error = "not a PNG or JPEG picture";
    return false;
  }
  if (std::string fault = sizeFault(w, h, limits); !fault.empty()) {
    error = fault;
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool isPictureName(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

}  // namespace platform
