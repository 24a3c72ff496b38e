#include "platform/storage/PictureDecoder.h"

#include <png.h>
#include <turbojpeg.h>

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

DecodedPicture decodePng(const uint8_t* data, size_t size, const PictureLimits& limits) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size))
    return failure(std::string("bad PNG: ") + image.message);
  if (std::string fault = sizeFault(image.width, image.height, limits); !fault.empty()) {
    png_image_free(&image);
    return failure(std::move(fault));
  }
  image.format = PNG_FORMAT_RGBA;
  DecodedPicture p;
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  p.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
    std::string why = std::string("bad PNG: ") + image.message;
    png_image_free(&image);
    return failure(std::move(why));
  }
  png_image_free(&image);
  return p;
}

struct JpegHandle {
  tjhandle h = tjInitDecompress();
  ~JpegHandle() {
    if (h) tjDestroy(h);
  }
};

DecodedPicture decodeJpeg(const uint8_t* data, size_t size, const PictureLimits& limits) {
  JpegHandle jpeg;
  if (!jpeg.h) return failure("JPEG decoder unavailable");
  int w = 0, h = 0, subsampling = 0, colorspace = 0;
  auto* bytes = const_cast<unsigned char*>(data);
  if (tjDecompressHeader3(jpeg.h, bytes, static_cast<unsigned long>(size), &w, &h, &subsampling,
                          &colorspace) != 0)
    return failure(std::string("bad JPEG: ") + tjGetErrorStr2(jpeg.h));
  if (w <= 0 || h <= 0) return failure("picture has no pixels");
  if (std::string fault = sizeFault(static_cast<uint64_t>(w), static_cast<uint64_t>(h), limits);
      !fault.empty())
    return failure(std::move(fault));
  DecodedPicture p;
  p.width = w;
  p.height = h;
  p.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // LIMITSCANS stops progressive files built to take forever; a truncated file is a
  // failure, not a grey half picture.
  const int flags = TJFLAG_LIMITSCANS | TJFLAG_STOPONWARNING;
  if (tjDecompress2(jpeg.h, bytes, static_cast<unsigned long>(size), p.rgba.data(), w, 0, h,
                    TJPF_RGBA, flags) != 0)
    return failure(std::string("bad JPEG: ") + tjGetErrorStr2(jpeg.h));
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

bool isPictureName(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

}  // namespace platform
