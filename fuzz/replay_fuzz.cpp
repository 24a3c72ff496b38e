// Fuzzes the recording reader, the file a player may be handed by anyone. The input is
// read as a whole file, and (packed into a valid prefix and compressed body) as a body, so
// the fields behind the compression get fuzzed too. A refusal must be one line; whatever
// is read must write and read back the same.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "replay/Recording.h"

namespace {

void check(std::string_view bytes) {
  std::string error;
  auto rec = carpark::replay::decode(bytes, error);
  if (!rec) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return;
  }
  const std::vector<uint8_t> again = carpark::replay::encode(*rec);
  std::string error2;
  auto back = carpark::replay::decode(
      std::string_view(reinterpret_cast<const char*>(again.data()), again.size()), error2);
  if (!back || !(back->header == rec->header) || back->frames != rec->frames ||
      back->path.size() != rec->path.size())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  check(std::string_view(reinterpret_cast<const char*>(data), size));

  std::string file = {'C', 'P', 'R', 'P', 'L', 'A', 'Y', '\x1a', static_cast<char>(1)};
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>((size >> (8 * i)) & 0xff));
  uLongf packed = compressBound(static_cast<uLong>(size));
  std::vector<uint8_t> body(packed);
  if (compress2(body.data(), &packed, data, static_cast<uLong>(size), 1) != Z_OK) std::abort();
  file.append(reinterpret_cast<const char*>(body.data()), packed);
  check(file);
  return 0;
}
