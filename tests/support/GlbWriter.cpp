/*
 * Builds a glTF 2.0 document in memory as two halves: raw bytes gathered in one binary buffer, and
 * a JSON document that describes them. Data goes from an array to a buffer view, then an accessor,
 * then through primitives and meshes to nodes. The adding steps append an entry and return its
 * index, which the caller hands to the next step, so parts are made before whatever refers to
 * them. Indices are written as given, with no check that they exist. The final step joins the two
 * halves into one byte string and changes neither.
 */
#include "support/GlbWriter.h"

#include <cmath>
#include <cstring>

namespace testsupport {

using nlohmann::json;

GlbWriter::GlbWriter() {
  // Scene 0 and buffer 0 exist from the start, because roots() and view() write into them by
  // index.
  doc = {{"asset", {{"version", "2.0"}}},
         {"buffers", json::array({{{"byteLength", 0}}})},
         {"bufferViews", json::array()},
         {"accessors", json::array()},
         {"meshes", json::array()},
         {"nodes", json::array()},
         {"materials", json::array()},
         {"scenes", json::array({{{"nodes", json::array()}}})},
         {"scene", 0}};
}

int GlbWriter::view(const void* data, size_t bytes) {
  // Padding after each view keeps the next one aligned: 5 bytes at offset 0 grow the buffer to 8,
  // so the next view starts at 8, while the first still records a byteLength of 5.
  const size_t at = bin.size();
  bin.resize(at + bytes);
  // An empty vector may hand over a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (bytes) std::memcpy(bin.data() + at, data, bytes);
  while (bin.size() % 4) bin.push_back(0);
  doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", at}, {"byteLength", bytes}});
  doc["buffers"][0]["byteLength"] = bin.size();
  return int(doc["bufferViews"].size()) - 1;
}

int GlbWriter::accessor(int v, int componentType, size_t count, const char* type, size_t offset) {
  doc["accessors"].push_back({{"bufferView", v},
                              {"componentType", componentType},
                              {"count", count},
                              {"type", type},
                              {"byteOffset", offset}});
  return int(doc["accessors"].size()) - 1;
}

int GlbWriter::positions(const std::vector<V3>& p) {
  // glTF requires min and max on a POSITION accessor, so they are added to the entry vec3s() has
  // just made. An empty list gets zeros for both.
  const int a = vec3s(p);
  V3 lo = p.empty() ? V3{} : p[0], hi = lo;
  for (const V3& v : p)
    for (int k = 0; k < 3; ++k) {
      lo[size_t(k)] = std::min(lo[size_t(k)], v[size_t(k)]);
      hi[size_t(k)] = std::max(hi[size_t(k)], v[size_t(k)]);
    }
  doc["accessors"][size_t(a)]["min"] = lo;
  doc["accessors"][size_t(a)]["max"] = hi;
  return a;
}

int GlbWriter::vec3s(const std::vector<V3>& v) {
  // 12 is three 4-byte floats with no gaps, so the view needs no stride. The other array helpers
  // follow the same pattern with their own element sizes.
  return accessor(view(v.data(), v.size() * 12), 5126, v.size(), "VEC3");
}
int GlbWriter::vec2s(const std::vector<V2>& v) {
  return accessor(view(v.data(), v.size() * 8), 5126, v.size(), "VEC2");
}
int GlbWriter::vec4s(const std::vector<std::array<float, 4>>& v) {
  return accessor(view(v.data(), v.size() * 16), 5126, v.size(), "VEC4");
}
int GlbWriter::indices(const std::vector<uint32_t>& i) {
  return accessor(view(i.data(), i.size() * 4), 5125, i.size(), "SCALAR");
}

int GlbWriter::texture(const std::vector<uint8_t>& png) {
  const int v = view(png.data(), png.size());
  if (!doc.contains("images")) {
    doc["images"] = json::array();
    doc["textures"] = json::array();
  }
  doc["images"].push_back({{"bufferView", v}, {"mimeType", "image/png"}});
  // The source is the image pushed just above, hence the size less one.
  doc["textures"].push_back({{"source", doc["images"].size() - 1}});
  return int(doc["textures"].size()) - 1;
}

int GlbWriter::material(std::array<float, 4> baseColor, float metallic, float roughness,
                        json extra) {
  json m = {{"pbrMetallicRoughness",
             {{"baseColorFactor", baseColor},
              {"metallicFactor", metallic},
              {"roughnessFactor", roughness}}}};
  // A plain update() replaces whole top-level values, so an extra holding only a baseColorTexture
  // would wipe out the three factors. This block is therefore merged one level down and then
  // removed from extra before the general merge.
  if (extra.contains("pbrMetallicRoughness")) {
    m["pbrMetallicRoughness"].update(extra["pbrMetallicRoughness"]);
    extra.erase("pbrMetallicRoughness");
  }
  m.update(extra);
  doc["materials"].push_back(m);
  return int(doc["materials"].size()) - 1;
}

json GlbWriter::primitive(json attributes, int indices, int material) {
  json p = {{"attributes", std::move(attributes)}};
  // A negative index means none, and the key is left out; 0 is a valid index and is written.
  if (indices >= 0) p["indices"] = indices;
  if (material >= 0) p["material"] = material;
  return p;
}

int GlbWriter::mesh(std::vector<json> primitives, const std::string& name) {
  json m = {{"primitives", primitives}};
  if (!name.empty()) m["name"] = name;
  doc["meshes"].push_back(m);
  return int(doc["meshes"].size()) - 1;
}

int GlbWriter::node(const std::string& name, int mesh, std::vector<int> children, V3 t) {
  json n = {{"name", name}};
  if (mesh >= 0) n["mesh"] = mesh;
  if (!children.empty()) n["children"] = children;
  // Zero is glTF's default translation, so leaving it out means the same.
  if (t != V3{0, 0, 0}) n["translation"] = t;
  doc["nodes"].push_back(n);
  return int(doc["nodes"].size()) - 1;
}

void GlbWriter::roots(std::vector<int> nodes) { doc["scenes"][0]["nodes"] = nodes; }

std::vector<uint8_t> GlbWriter::glb() const {
  // GLB chunks must be a multiple of 4 long. The JSON is filled up with spaces, which a parser
  // skips, and the buffer was already padded by view().
  std::string text = doc.dump();
  while (text.size() % 4) text.push_back(' ');
  const bool hasBin = !bin.empty();
  // 12 bytes of file header, then 8 of chunk header before each chunk. With 200 bytes of JSON and
  // 36 of buffer the total is 12 + 8 + 200 + 8 + 36 = 264.
  const uint32_t total =
      uint32_t(12 + 8 + text.size() + (hasBin ? 8 + bin.size() : 0));
  std::vector<uint8_t> out;
  out.reserve(total);
  // Writes the low byte first whatever the host's byte order, as GLB demands.
  auto u32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
  };
  for (char c : {'g', 'l', 'T', 'F'}) out.push_back(uint8_t(c));
  u32(2);
  u32(total);
  u32(uint32_t(text.size()));
  u32(0x4E4F534Au);
  out.insert(out.end(), text.begin(), text.end());
  if (hasBin) {
    u32(uint32_t(bin.size()));
    u32(0x004E4942u);
    out.insert(out.end(), bin.begin(), bin.end());
  }
  return out;
}

GlbWriter::Shape GlbWriter::sphere(float r, int rings, int segments) {
  Shape s;
  const float pi = 3.14159265f;
  // Both loops include their end value, so the last column repeats the first one's positions with
  // u = 1 instead of 0 and the texture can close at the seam. With 2 rings and 4 segments that
  // makes 3 x 5 = 15 vertices. Both counts must be at least 1, since they are divided by.
  for (int y = 0; y <= rings; ++y) {
    const float v = float(y) / float(rings), th = v * pi;
    for (int x = 0; x <= segments; ++x) {
      const float u = float(x) / float(segments), ph = u * 2 * pi;
      const V3 n{std::sin(th) * std::cos(ph), std::cos(th), -std::sin(th) * std::sin(ph)};
      s.n.push_back(n);
      s.p.push_back({n[0] * r, n[1] * r, n[2] * r});
      s.uv.push_back({u, v});
    }
  }
  const uint32_t w = uint32_t(segments + 1);
  for (uint32_t y = 0; y < uint32_t(rings); ++y)
    for (uint32_t x = 0; x < uint32_t(segments); ++x) {
      // a is a vertex on this ring and b the one below it on the next. With 4 segments w is 5, so
      // y = 1, x = 2 gives a = 7, b = 12 and the triangles 7, 12, 8 and 8, 12, 13. At the poles
      // one triangle of each pair shrinks to practically no area.
      const uint32_t a = y * w + x, b = a + w;
      // Counter-clockwise seen from outside in the file's right-handed frame.
      s.i.insert(s.i.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  return s;
}

}  // namespace testsupport
