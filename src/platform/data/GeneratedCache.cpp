/*
 * Stores generated bytes on disk behind a small header and hands them back only when the header
 * and contents agree. generatedCacheFile builds the path, writeGenerated writes header and bytes
 * to a side file and renames it into place, and readGenerated checks everything the writer
 * recorded. Failures come back as an empty path, nullopt or false.
 */
#include "platform/data/GeneratedCache.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "platform/data/SceneData.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'C', 'P', 'G', 'E', 'N', '0', '1', '\n'};
// 24 bytes: the 8-byte mark, then the byte count and the checksum as 8-byte numbers.
constexpr size_t kHeader = sizeof(kMagic) + 8 + 8;
// Far more than any sound or picture the game makes; a larger length field is damage.
constexpr uint64_t kMostBytes = 64u << 20;

// Writer and reader share this sum, so changing it makes files already on disk read as absent.
uint64_t fnv1a(std::span<const uint8_t> bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Lowest byte first whatever the machine's byte order: 258 is stored as 2, 1 and six zeros. getU64
// reverses exactly this.
void putU64(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint64_t getU64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return v;
}

}  // namespace

fs::path generatedCacheFile(const fs::path& dir, std::string_view kind, std::string_view name,
                            uint32_t version) {
  if (dir.empty() || !isSceneName(name) || !isSceneName(kind)) return {};
  return dir / std::string(kind) /
         (std::string(name) + "-" + std::to_string(version) + ".bin");
}

std::optional<std::vector<uint8_t>> readGenerated(const fs::path& file) {
  if (file.empty()) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  uint8_t header[kHeader];
  if (!in.read(reinterpret_cast<char*>(header), kHeader)) return std::nullopt;
  if (std::memcmp(header, kMagic, sizeof(kMagic)) != 0) return std::nullopt;
  const uint64_t size = getU64(header + sizeof(kMagic));
  const uint64_t sum = getU64(header + sizeof(kMagic) + 8);
  // Checked before the vector is sized, so a damaged length cannot ask for a huge allocation.
  if (size > kMostBytes) return std::nullopt;
  std::vector<uint8_t> bytes(size);
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return std::nullopt;
  if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;  // longer than it says
  if (fnv1a(bytes) != sum) return std::nullopt;
  return bytes;
}

bool writeGenerated(const fs::path& file, std::span<const uint8_t> bytes) {
  if (file.empty() || bytes.size() > kMostBytes) return false;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return false;
  static std::atomic<unsigned> serial{0};
  // The process id and counter keep two writers of one file off each other's side file, as in
  // "x-1.bin.part812_0". It sits in the same folder because a rename cannot cross filesystems.
  const fs::path aside = file.string() + ".part" + std::to_string(getpid()) + "_" +
                         std::to_string(serial++);
  std::vector<uint8_t> header(kMagic, kMagic + sizeof(kMagic));
  putU64(header, bytes.size());
  putU64(header, fnv1a(bytes));
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes, so a full disk may show only now; the stream has to
    // be tested after this.
    out.close();
    if (!out) {
      fs::remove(aside, ec);
      return false;
    }
  }
  fs::rename(aside, file, ec);
  if (ec) {
    fs::remove(aside, ec);
    return false;
  }
  return true;
}

}  // namespace platform
