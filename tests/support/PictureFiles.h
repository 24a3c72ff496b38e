// Picture files for tests of the player's pictures: real PNG and JPEG bytes of a given
// size and colour, and a PNG whose header claims any size.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

/// A w x h PNG (or JPEG) filled with one RGBA colour.
std::vector<uint8_t> pngBytes(int w, int h, uint32_t rgba = 0xff3366ffu);
std::vector<uint8_t> jpegBytes(int w, int h, uint32_t rgba = 0xff3366ffu);
/// Signature and a valid IHDR chunk claiming w x h, then an empty IEND: no pixel data.
std::vector<uint8_t> pngHeaderClaiming(uint32_t w, uint32_t h);
/// Writes `bytes` to `file`, creating its folder.
void writeFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

}  // namespace testsupport
