/*
 * Makes picture bytes in memory. The PNG and JPEG makers fill a raster with one colour and let
 * stb_image_write encode it, collecting the output through a callback. The header-only PNG is put
 * together by hand from chunks, with zlib supplying the checksums, so its claimed size costs no
 * pixel memory.
 */
#include "support/PictureFiles.h"

#include <stb_image_write.h>
#include <zlib.h>

#include <fstream>

namespace testsupport {

namespace {

// Red sits in the top byte: 0xff3366ff becomes the bytes ff, 33, 66, ff in R, G, B, A order.
std::vector<uint8_t> pixels(int w, int h, uint32_t rgba) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = static_cast<uint8_t>(rgba >> 24);
    px[i + 1] = static_cast<uint8_t>(rgba >> 16);
    px[i + 2] = static_cast<uint8_t>(rgba >> 8);
    px[i + 3] = static_cast<uint8_t>(rgba);
  }
  return px;
}

// The encoder may deliver its output in several pieces, so each one is added at the end and
// nothing is overwritten.
void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* p = static_cast<uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// In a PNG chunk the length counts the data alone, while the checksum covers the type and the
// data. That is why those two are joined in body first.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

}  // namespace

std::vector<uint8_t> pngBytes(int w, int h, uint32_t rgba) {
  std::vector<uint8_t> out;
  auto px = pixels(w, h, rgba);
  stbi_write_png_to_func(append, &out, w, h, 4, px.data(), w * 4);
  return out;
}

std::vector<uint8_t> jpegBytes(int w, int h, uint32_t rgba) {
  std::vector<uint8_t> out;
  auto px = pixels(w, h, rgba);
  // JPEG has no alpha, so the fourth component is ignored; 90 is the quality out of 100.
  stbi_write_jpg_to_func(append, &out, w, h, 4, px.data(), 90);
  return out;
}

std::vector<uint8_t> pngHeaderClaiming(uint32_t w, uint32_t h) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  put32(ihdr, w);
  put32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  chunk(out, "IHDR", ihdr);
  chunk(out, "IEND", {});
  return out;
}

void writeFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  // The stream is a temporary, so the file is closed by the end of this statement and can be read
  // as soon as the function returns.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
