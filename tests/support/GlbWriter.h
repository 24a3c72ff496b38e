// Small glTF files made in code for tests and benchmarks: meshes from plain arrays, a node
// tree, materials with pictures, written as .glb bytes (or the JSON and buffer of a .gltf).
// Coordinates are the file's own (right-handed, v counted from the picture's top).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

class GlbWriter {
 public:
  using V3 = std::array<float, 3>;
  using V2 = std::array<float, 2>;

  GlbWriter();
  /// Raw bytes into the binary buffer (padded to 4); returns the buffer view's index.
  int view(const void* data, size_t bytes);
  /// An accessor over a view (componentType as glTF numbers it: 5126 float, 5125 uint...).
  int accessor(int view, int componentType, size_t count, const char* type, size_t offset = 0);
  int positions(const std::vector<V3>& p);
  int vec3s(const std::vector<V3>& v);
  int vec2s(const std::vector<V2>& v);
  int vec4s(const std::vector<std::array<float, 4>>& v);
  int indices(const std::vector<uint32_t>& i);
  /// A picture stored in the buffer (PNG bytes); returns its texture index.
  int texture(const std::vector<uint8_t>& png);
  /// A material; `extra` is merged into its JSON (textures, alphaMode, extensions).
  int material(std::array<float, 4> baseColor, float metallic, float roughness,
               nlohmann::json extra = nlohmann::json::object());
  /// A primitive's JSON: attributes by name ("POSITION": accessor), indices, material.
  static nlohmann::json primitive(nlohmann::json attributes, int indices, int material);
  int mesh(std::vector<nlohmann::json> primitives, const std::string& name = {});
  /// A node; children by index. Returns its index.
  int node(const std::string& name, int mesh = -1, std::vector<int> children = {},
           V3 translation = {0, 0, 0});
  /// The scene's root nodes.
  void roots(std::vector<int> nodes);

  /// The file: the JSON document as it stands (edit it for broken files) and the buffer.
  nlohmann::json doc;
  std::vector<uint8_t> bin;
  std::vector<uint8_t> glb() const;

  /// A UV sphere of radius r (positions, normals, uvs, indices: counter-clockwise outside).
  struct Shape {
    std::vector<V3> p, n;
    std::vector<V2> uv;
    std::vector<uint32_t> i;
  };
  static Shape sphere(float r, int rings, int segments);
};

}  // namespace testsupport
