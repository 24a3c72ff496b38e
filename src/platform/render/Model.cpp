/*
 * Turns glTF bytes into ModelData in this engine's conventions and caches the result per file.
 * loadModel() screens the header and JSON, lets tinygltf parse them through restricted file
 * callbacks, and passes the parsed model to convert(). That builds pictures, materials, meshes and
 * nodes in this order, because each refers to the kind before it. Failures come back as null or
 * false with a message in `error`. sharedModel() and modelSceneData() read one mutex-guarded
 * cache, and the factories from installModelAssets() resolve names such as
 * "models/Car0.glb#mesh:3" through sharedModel().
 */
#include "platform/render/Model.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

// As TinyGltf.cpp builds the library: without its own picture loading and writing.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include "platform/core/Log.h"
#include "platform/data/Assets.h"
#include "platform/data/AssetsLocation.h"
#include "platform/render/Shader.h"
#include "platform/storage/PictureDecoder.h"

namespace platform {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// --- before the glTF library sees the file ---

uint32_t readU32(const uint8_t* p) {
  // Least significant byte first, whatever the machine's own order: the bytes 2, 0, 0, 0 read as
  // 2. Working byte by byte also lets p be unaligned.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The size is tested first so that memcmp stays inside the data. Anything without this mark is
// treated as .gltf text.
bool isGlb(const uint8_t* data, size_t size) {
  return size >= 4 && std::memcmp(data, "glTF", 4) == 0;
}

// The JSON chunk of a .glb, after checking the header and chunk sizes against the bytes.
bool glbJson(const uint8_t* data, size_t size, std::string_view& text, size_t& length,
             std::string& error) {
  // Twenty bytes are the 12-byte file header plus the length and type of the first chunk, so the
  // fixed reads below stay in bounds.
  if (size < 20) return error = "the file is shorter than a .glb header", false;
  if (readU32(data + 4) != 2) return error = "not glTF version 2", false;
  // The header's length may be less than `size`; loadModel() then passes only that many bytes to
  // the library.
  length = readU32(data + 8);
  if (length > size) return error = "the file is shorter than its header says (truncated)", false;
  // Held in 64 bits because a length of 0xFFFFFFF0 plus 20 would wrap to 4 in 32 bits and pass the
  // check below.
  const uint64_t jsonLength = readU32(data + 12);
  if (readU32(data + 16) != 0x4E4F534Au) return error = "the first chunk is not JSON", false;
  if (jsonLength == 0 || 20 + jsonLength > length)
    return error = "the JSON chunk runs past the end of the file (truncated)", false;
  // Chunks start on 4-byte boundaries: a JSON length of 13 rounds up to 16, which puts the next
  // chunk at 36.
  const uint64_t binAt = 20 + ((jsonLength + 3) & ~uint64_t(3));
  // The binary chunk is optional, so having no room left for its 8-byte header is not an error.
  if (binAt + 8 <= length) {
    const uint64_t binLength = readU32(data + binAt);
    if (binAt + 8 + binLength > length)
      return error = "the binary chunk runs past the end of the file (truncated)", false;
  }
  // A view into the caller's bytes, not a copy, so `data` must outlive it.
  text = std::string_view(reinterpret_cast<const char*>(data + 20), size_t(jsonLength));
  return true;
}

// The glTF library converts numbers to int without a range check and recurses into nested
// values: refuse deep nesting and numbers no count or index can have before it looks.
bool screenJson(std::string_view text, int maxDepth, std::string& error) {
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return error = "the JSON is not well formed", false;
  // A list of values still to visit takes the place of recursion, so deep nesting cannot exhaust
  // the call stack in this walk. The document is at depth 0, and the number in [[1]] is at depth
  // 2.
  std::vector<std::pair<const json*, int>> todo{{&doc, 0}};
  constexpr double kLimit = 2147483647.0;
  while (!todo.empty()) {
    auto [j, depth] = todo.back();
    todo.pop_back();
    if (depth > maxDepth) return error = "the JSON is nested too deeply", false;
    if (j->is_number()) {
      // The limit is the largest 32-bit int and applies to every number, fractions and colours
      // included: 3000000000 is refused wherever it stands.
      const double v = j->get<double>();
      if (!std::isfinite(v) || std::fabs(v) > kLimit)
        return error = "a number out of range (" + j->dump() + ")", false;
    }
    if (j->is_structured())
      for (const json& c : *j) todo.push_back({&c, depth + 1});
  }
  return true;
}

// Buffers of a .gltf: only regular files inside its folder, and none larger than the limit.
struct FileRules {
  fs::path baseDir;
  size_t maxBytes = 0;
};

// Both paths are made canonical before they are compared, so ".." and symbolic links are already
// followed. With base /m, the file /m/../x.bin resolves to /x.bin, whose relative path starts with
// ".." and is refused. `file` must already be joined to the folder; `resolved` is the path to open
// afterwards.
bool insideBase(const FileRules& rules, const std::string& file, fs::path& resolved) {
  // A model loaded from memory without a folder may not refer to outside files at all.
  if (rules.baseDir.empty()) return false;
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(rules.baseDir, ec);
  if (ec) return false;
  resolved = fs::weakly_canonical(fs::path(file), ec);
  if (ec) return false;
  auto rel = resolved.lexically_relative(base);
  return !rel.empty() && *rel.begin() != ".." && fs::is_regular_file(resolved, ec);
}

bool fileExists(const std::string& file, void* user) {
  fs::path p;
  return insideBase(*static_cast<FileRules*>(user), file, p);
}

// Names are taken literally: no home directory or environment variable is expanded in them.
std::string expandPath(const std::string& file, void*) { return file; }

bool readFileBytes(const fs::path& file, size_t maxBytes, std::vector<uint8_t>& out,
                   std::string& error) {
  std::error_code ec;
  // The size is compared with the limit before any memory is set aside for the content. An empty
  // file reads successfully as no bytes, and loadModel() is what refuses it.
  const auto size = fs::file_size(file, ec);
  if (ec) return error = "cannot read " + file.filename().string(), false;
  if (size > maxBytes) return error = file.filename().string() + " is too large", false;
  std::ifstream in(file, std::ios::binary);
  out.resize(size_t(size));
  if (!in || !in.read(reinterpret_cast<char*>(out.data()), std::streamsize(size)))
    return error = "cannot read " + file.filename().string(), false;
  return true;
}

// The library's read callback: `user` is the FileRules from loadModel(). The folder check is made
// again here, and the file is opened through the resolved path rather than the given name.
bool readWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& file,
                   void* user) {
  const FileRules& rules = *static_cast<FileRules*>(user);
  fs::path p;
  if (!insideBase(rules, file, p)) {
    if (err) *err += "a file outside the model's folder or not a file: " + file + "\n";
    return false;
  }
  std::string e;
  if (!readFileBytes(p, rules.maxBytes, *out, e)) {
    if (err) *err += e + "\n";
    return false;
  }
  return true;
}

// The library's set of file callbacks includes a writer, and this one refuses every call.
bool writeWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&,
                    void*) {
  if (err) *err += "models are never written\n";
  return false;
}

// The library hands pictures from data URIs over as bytes (kept here for the decoder); for
// pictures in a buffer view it passes a pointer it has not checked, so those are read later,
// from the checked view.
bool keepPictureBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                      const unsigned char* bytes, int size, void*) {
  // Returning true lets parsing go on; decodePictures() finds these bytes later through the buffer
  // view.
  if (image->bufferView >= 0) return true;
  if (size > 0) image->image.assign(bytes, bytes + size);
  // The mark by which decodePictures() knows that image->image holds the encoded file rather than
  // needing a uri.
  image->as_is = true;
  return true;
}

// --- reading accessors, every one checked against its buffer ---

struct Reader {
  // References only, so the parsed model, the limits and the error string must outlive the Reader.
  const tinygltf::Model& m;
  const ModelLimits& limits;
  std::string& error;

  // Returns false so that a check can store its message and leave in one statement.
  bool fail(std::string message) {
    error = std::move(message);
    return false;
  }

  static int componentBytes(int type) {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_BYTE:
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
      case TINYGLTF_COMPONENT_TYPE_SHORT:
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
      case TINYGLTF_COMPONENT_TYPE_INT:
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
      // Zero stands for a type that is not read here, and locate() turns it into an error.
      default: return 0;
    }
  }
  static int componentCount(int type) {
    switch (type) {
      case TINYGLTF_TYPE_SCALAR: return 1;
      case TINYGLTF_TYPE_VEC2: return 2;
      case TINYGLTF_TYPE_VEC3: return 3;
      case TINYGLTF_TYPE_VEC4: return 4;
      // Matrix accessors end up here and are refused by locate().
      default: return 0;
    }
  }

  // The bytes of accessor `index`: where element 0 starts, the stride, the count.
  bool locate(int index, const uint8_t*& first, size_t& stride, size_t& count, int& ctype,
              int& ncomp) {
    // All outputs are set only on success. After that, element i starts at first + i * stride for
    // i below count, and its ncomp components lie inside the buffer, so callers need no bounds
    // checks of their own.
    const std::string what = "accessor " + std::to_string(index);
    if (index < 0 || size_t(index) >= m.accessors.size()) return fail(what + " does not exist");
    const tinygltf::Accessor& a = m.accessors[size_t(index)];
    if (a.sparse.isSparse) return fail(what + " is sparse (not supported)");
    ctype = a.componentType;
    ncomp = componentCount(a.type);
    const int cbytes = componentBytes(ctype);
    if (!ncomp || !cbytes) return fail(what + " has a type models do not use");
    if (a.count == 0) return fail(what + " is empty");
    count = a.count;
    // The index limit caps vertex attributes here as well; the vertex budget is applied later in
    // readPrimitive().
    if (count > limits.maxIndices) return fail(what + " has too many elements (" +
                                                std::to_string(count) + ")");
    if (a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size())
      return fail(what + " has no buffer view");
    const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
    if (v.buffer < 0 || size_t(v.buffer) >= m.buffers.size())
      return fail(what + "'s buffer view names no buffer");
    const std::vector<unsigned char>& data = m.buffers[size_t(v.buffer)].data;
    // 64-bit sums of values below 2^32 cannot overflow.
    if (uint64_t(v.byteOffset) + uint64_t(v.byteLength) > data.size())
      return fail("buffer view " + std::to_string(a.bufferView) + " runs past its buffer");
    const size_t elem = size_t(cbytes) * size_t(ncomp);
    // A stride of 0 means tightly packed: a vec3 of floats then advances by 12 bytes.
    stride = v.byteStride ? v.byteStride : elem;
    // A stride shorter than an element would make neighbours overlap, and 252 is the largest the
    // format allows.
    if (stride < elem || stride > 252) return fail(what + " has a bad byte stride");
    if (a.byteOffset % size_t(cbytes) != 0) return fail(what + " is not aligned");
    // The last element needs its own bytes but not a full stride. Three 12-byte elements at stride
    // 16 end at 2 * 16 + 12 = 44, not 48. The count is at least 1 here, so count - 1 cannot wrap.
    const uint64_t end = uint64_t(a.byteOffset) + uint64_t(stride) * (count - 1) + elem;
    if (end > v.byteLength) return fail(what + " runs past its buffer view");
    first = data.data() + v.byteOffset + a.byteOffset;
    return true;
  }

  static float component(const uint8_t* p, int ctype, bool normalized) {
    switch (ctype) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p, 4);
        // Infinity and NaN become 0, so that they do not spread into bounds, normals and
        // transforms.
        return std::isfinite(f) ? f : 0.0f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? *p / 255.0f : *p;
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const float v = static_cast<int8_t>(*p);
        // Signed bytes reach -128, and -128 / 127 is a little below -1, hence the clamp.
        return normalized ? std::max(v / 127.0f, -1.0f) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t v;
        // memcpy reads the value without requiring the address to be aligned for its type.
        std::memcpy(&v, p, 2);
        return normalized ? v / 65535.0f : v;
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        int16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? std::max(v / 32767.0f, -1.0f) : float(v);
      }
      default: return 0.0f;
    }
  }

  // Float elements of `want` components (a vec3 colour reads with alpha 1). `need` is the
  // count the accessor must have (0: any).
  bool floats(int index, int want, size_t need, std::vector<float>& out, bool allowVec3 = false) {
    // The output is tightly packed whatever the stride in the file: component c of element i is at
    // out[i * want + c].
    const uint8_t* p = nullptr;
    size_t stride = 0, count = 0;
    int ctype = 0, ncomp = 0;
    if (!locate(index, p, stride, count, ctype, ncomp)) return false;
    const std::string what = "accessor " + std::to_string(index);
    if (ncomp != want && !(allowVec3 && ncomp == 3 && want == 4))
      return fail(what + " has " + std::to_string(ncomp) + " components, not " +
                  std::to_string(want));
    // component() has no case for 32-bit integers and would give 0 for each, so they are refused
    // here.
    if (ctype == TINYGLTF_COMPONENT_TYPE_INT || ctype == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
      return fail(what + " holds integers where numbers belong");
    // Positions pass 0 because they set the vertex count; the other attributes pass that count and
    // must match it.
    if (need && count != need) return fail(what + " does not match the vertex count");
    const bool normalized = m.accessors[size_t(index)].normalized;
    const size_t cbytes = size_t(componentBytes(ctype));
    out.resize(count * size_t(want));
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* e = p + i * stride;
      for (int c = 0; c < want; ++c)
        out[i * size_t(want) + size_t(c)] =
            c < ncomp ? component(e + size_t(c) * cbytes, ctype, normalized) : 1.0f;
    }
    return true;
  }

  // Widens 8-, 16- and 32-bit indices to 32 bits and checks each against the vertex count, so that
  // readPrimitive() can use them to index its arrays directly. On failure `out` may be partly
  // filled and must not be used.
  bool indices(int index, size_t vertexCount, std::vector<uint32_t>& out) {
    const uint8_t* p = nullptr;
    size_t stride = 0, count = 0;
    int ctype = 0, ncomp = 0;
    if (!locate(index, p, stride, count, ctype, ncomp)) return false;
    const std::string what = "accessor " + std::to_string(index);
    if (ncomp != 1) return fail(what + " holds indices that are not scalars");
    // readPrimitive() takes the indices three at a time without testing for a remainder.
    if (count % 3 != 0) return fail(what + " is not a whole number of triangles");
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* e = p + i * stride;
      uint32_t v = 0;
      switch (ctype) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *e; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t s;
          std::memcpy(&s, e, 2);
          v = s;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&v, e, 4); break;
        default: return fail(what + " holds indices of a signed or float type");
      }
      if (v >= vertexCount)
        return fail(what + ": index " + std::to_string(v) + " is past its " +
                    std::to_string(vertexCount) + " vertices");
      out[i] = v;
    }
    return true;
  }
};

// Returns the accessor index, or -1 when the primitive lacks the attribute.
int attribute(const tinygltf::Primitive& p, const char* name) {
  auto it = p.attributes.find(name);
  return it == p.attributes.end() ? -1 : it->second;
}

// The file's right-handed frame (x left of a model facing +z) into ours (x right): mirror x.
Vec3 mirrored(float x, float y, float z) { return {-x, y, z}; }
// Mirroring x keeps turns about x and reverses those about y and z: a quarter turn about y becomes
// a quarter turn the other way.
Quat mirrored(Quat q) { return {q.x, -q.y, -q.z, q.w}; }

// One primitive, read into `mesh` after what it holds already, as sub-mesh of its own.
bool readPrimitive(Reader& r, const tinygltf::Primitive& prim, Mesh& mesh, bool& madeNormals,
                   bool& hasTangents, size_t& vertexBudget, size_t& indexBudget) {
  // Positions are required and decide the vertex count that the optional attributes have to match.
  const int pos = attribute(prim, "POSITION");
  if (pos < 0) return r.fail("a primitive without positions");
  std::vector<float> p, n, t, uv, uv2, col;
  if (!r.floats(pos, 3, 0, p)) return false;
  const size_t count = p.size() / 3;
  // The budgets are references shared by all primitives of all meshes, so the limits hold for the
  // model as a whole. The test comes before the subtraction because an unsigned budget would wrap.
  if (count > vertexBudget) return r.fail("too many vertices");
  vertexBudget -= count;
  // A missing attribute counts as success and leaves its vector empty; one that is present but
  // unreadable fails the primitive.
  auto optional = [&](const char* name, int want, std::vector<float>& out, bool vec3 = false) {
    const int a = attribute(prim, name);
    return a < 0 || r.floats(a, want, count, out, vec3);
  };
  if (!optional("NORMAL", 3, n) || !optional("TANGENT", 4, t) || !optional("TEXCOORD_0", 2, uv) ||
      !optional("TEXCOORD_1", 2, uv2) || !optional("COLOR_0", 4, col, /*vec3=*/true))
    return false;
  std::vector<uint32_t> idx;
  if (prim.indices >= 0) {
    if (!r.indices(prim.indices, count, idx)) return false;
  } else {
    // Without indices the vertices are themselves the triangles, three in a row, so idx becomes 0,
    // 1, 2 and so on.
    if (count % 3 != 0) return r.fail("a primitive without indices is not whole triangles");
    idx.resize(count);
    for (size_t i = 0; i < count; ++i) idx[i] = uint32_t(i);
  }
  if (idx.size() > indexBudget) return r.fail("too many indices");
  indexBudget -= idx.size();

  // The file's indices start at 0 for each primitive. With 100 vertices already in the mesh, index
  // 2 becomes 102.
  const uint32_t base = uint32_t(mesh.vertices.size());
  const uint32_t firstIndex = uint32_t(mesh.indices.size());
  for (auto* v : {&mesh.vertices, &mesh.normals}) v->reserve(base + count);
  for (auto* v : {&mesh.uvs, &mesh.uvs2}) v->reserve(base + count);
  mesh.colors.reserve(base + count);
  if (!t.empty()) mesh.tangents.reserve(base + count);
  mesh.indices.reserve(firstIndex + idx.size());
  // Normals, both uv sets and colours get a value for every vertex even where the file has none.
  // Primitives with different attributes share these arrays, and Mesh requires each to be as long
  // as `vertices`.
  for (size_t i = 0; i < count; ++i) {
    mesh.vertices.push_back(mirrored(p[3 * i], p[3 * i + 1], p[3 * i + 2]));
    if (!n.empty()) {
      mesh.normals.push_back(mirrored(n[3 * i], n[3 * i + 1], n[3 * i + 2]).normalized());
    } else {
      // Zero is the starting value for the sums made further down.
      mesh.normals.push_back(Vec3{});
    }
    if (!t.empty()) {
      const Vec3 d = mirrored(t[4 * i], t[4 * i + 1], t[4 * i + 2]);
      // Mirroring flips the bitangent too.
      mesh.tangents.push_back({d.x, d.y, d.z, t[4 * i + 3] < 0 ? 1.0f : -1.0f});
    }
    // The file counts v from the picture's top; our textures count it from the bottom.
    mesh.uvs.push_back(uv.empty() ? Vec2{} : Vec2{uv[2 * i], 1.0f - uv[2 * i + 1]});
    mesh.uvs2.push_back(uv2.empty() ? Vec2{} : Vec2{uv2[2 * i], 1.0f - uv2[2 * i + 1]});
    mesh.colors.push_back(col.empty() ? Color::white()
                                      : Color{col[4 * i], col[4 * i + 1], col[4 * i + 2],
                                              col[4 * i + 3]});
  }
  // One primitive without tangents is enough: convert() then recomputes them for the whole mesh
  // and overwrites those already added.
  if (t.empty()) hasTangents = false;
  // Mirroring turns the winding around: swap two corners of every triangle.
  for (size_t i = 0; i < idx.size(); i += 3)
    mesh.indices.insert(mesh.indices.end(), {base + idx[i], base + idx[i + 2], base + idx[i + 1]});
  if (n.empty()) {
    // Smooth normals over this primitive only; the others keep the file's.
    for (size_t i = firstIndex; i < mesh.indices.size(); i += 3) {
      const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
      const Vec3 f = Vec3::cross(mesh.vertices[b] - mesh.vertices[a],
                                 mesh.vertices[c] - mesh.vertices[a]);
      // The unnormalized cross product weights each face by its area. It uses the indices as
      // stored, after the swap, so it points outwards in our frame.
      for (uint32_t v : {a, b, c}) mesh.normals[v] += f;
    }
    for (size_t i = base; i < mesh.normals.size(); ++i) {
      Vec3& v = mesh.normals[i];
      // A vertex used by no triangle, or whose faces cancel out, has a zero sum with no direction,
      // so it gets up instead.
      v = v.sqrLength() > 0 ? v.normalized() : Vec3::up();
    }
    madeNormals = true;
  }
  // One entry for each primitive read, in the same order as the material list that convert()
  // fills.
  mesh.subMeshes.push_back({firstIndex, uint32_t(mesh.indices.size()) - firstIndex});
  return true;
}

// --- pictures and materials ---

// "%20" and the like in a picture's file name.
std::string percentDecoded(const std::string& uri) {
  auto hex = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                          : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
  };
  std::string out;
  for (size_t i = 0; i < uri.size(); ++i) {
    // "a%20b" becomes "a b", since 2 * 16 + 0 is 32, the space. A percent sign without two hex
    // digits after it is kept as it is.
    if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
      out.push_back(char(hex(uri[i + 1]) * 16 + hex(uri[i + 2])));
      i += 2;
    } else {
      out.push_back(uri[i]);
    }
  }
  return out;
}

// Process-wide, and atomic because models may load on one thread while another sets it. Relaxed
// order is enough, as no other data is published through the flag.
std::atomic<bool> picturesWhenRead{false};

// The bytes of a picture file beside a model, within the size limit.
bool readPictureBytes(const fs::path& file, size_t maxBytes, std::vector<uint8_t>& bytes,
                      std::string& error) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec) {
    error = "cannot read file: " + ec.message();
    return false;
  }
  // Tested before the resize, so an oversized file costs no memory.
  if (size > maxBytes) {
    error = "file is over the size limit";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  bytes.resize(static_cast<size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    error = "cannot read file";
    return false;
  }
  return true;
}

bool decodePictures(Reader& r, const fs::path& baseDir, std::vector<std::shared_ptr<Texture>>& out,
                    const std::string& modelName) {
  // Pictures are added in the file's order, one for each image, because textureOf() uses the image
  // index as the index into `out`.
  if (r.m.images.size() > r.limits.maxPictures) return r.fail("too many pictures");
  PictureLimits pl;
  pl.maxWidth = pl.maxHeight = r.limits.maxPictureSize;
  size_t budget = r.limits.maxPictureBytes;
  // Read once, so that all pictures of a model are treated alike even if the setting changes
  // meanwhile.
  const bool later = picturesWhenRead.load(std::memory_order_relaxed);
  for (size_t i = 0; i < r.m.images.size(); ++i) {
    const tinygltf::Image& img = r.m.images[i];
    const std::string what = "picture " + std::to_string(i);
    const std::string name = modelName + "#picture:" + std::to_string(i);
    // Each picture may use only what the earlier ones left of the total for decoded pixels.
    pl.maxPixelBytes = budget;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    std::vector<uint8_t> fileBytes;
    fs::path resolved;
    // The bytes come from one of three places: a buffer view, the data kept by keepPictureBytes(),
    // or a file beside the model.
    if (img.bufferView >= 0) {
      if (size_t(img.bufferView) >= r.m.bufferViews.size())
        return r.fail(what + " names no buffer view");
      const tinygltf::BufferView& v = r.m.bufferViews[size_t(img.bufferView)];
      if (v.buffer < 0 || size_t(v.buffer) >= r.m.buffers.size())
        return r.fail(what + "'s buffer view names no buffer");
      const auto& data = r.m.buffers[size_t(v.buffer)].data;
      if (uint64_t(v.byteOffset) + uint64_t(v.byteLength) > data.size())
        return r.fail(what + "'s buffer view runs past its buffer");
      // Points into the parsed model, which is gone once loadModel() returns.
      bytes = data.data() + v.byteOffset;
      size = v.byteLength;
    } else if (img.as_is) {
      bytes = img.image.data();
      size = img.image.size();
    } else if (!img.uri.empty()) {
      // A picture beside a .gltf: only inside its folder, and with no escapes in the name.
      const std::string file = percentDecoded(img.uri);
      // The check sees the decoded name: "%2e%2e/x.png" has become "../x.png" by now and is
      // refused if it leaves the folder.
      FileRules rules{baseDir, pl.maxFileBytes};
      if (!insideBase(rules, (baseDir / file).string(), resolved))
        return r.fail(what + " \"" + img.uri + "\" is missing");
      // Otherwise `bytes` stays null and loadPictureFile() below reads the file from its resolved
      // path.
      if (later) {
        std::string error;
        if (!readPictureBytes(resolved, pl.maxFileBytes, fileBytes, error))
          return r.fail(what + ": " + error);
        bytes = fileBytes.data();
        size = fileBytes.size();
      }
    } else {
      return r.fail(what + " has no data");
    }
    if (later) {
      // Checked now from the header, decoded when a backend first reads the pixels: a run
      // without a screen never does. A picture that then fails to decode draws clear.
      int w = 0, h = 0;
      std::string error;
      if (!pictureSize(bytes, size, pl, w, h, error)) return r.fail(what + ": " + error);
      // Four bytes a pixel: 1024 x 512 takes 2097152 from the budget, just as if it had been
      // decoded now. The min keeps the unsigned budget from wrapping below zero.
      budget -= std::min(budget, static_cast<size_t>(w) * h * 4);
      // The texture must own its encoded bytes, because the parsed model will be gone when they
      // are decoded. Bytes read from a file are moved; the others are copied.
      std::vector<uint8_t> kept =
          fileBytes.empty() ? std::vector<uint8_t>(bytes, bytes + size) : std::move(fileBytes);
      out.push_back(std::make_shared<Texture>(
          w, h,
          [kept = std::move(kept), pl, name]() -> std::vector<uint8_t> {
            // Runs after decodePictures() has returned, so everything it uses was captured by
            // value, including the limits as they stood for this picture.
            DecodedPicture d = decodePicture(kept.data(), kept.size(), pl);
            if (!d.ok()) {
              logWarning(name + ": " + d.error);
              return {};
            }
            return std::move(d.rgba);
          },
          name));
      continue;
    }
    DecodedPicture d = bytes ? decodePicture(bytes, size, pl) : loadPictureFile(resolved, pl);
    if (!d.ok()) return r.fail(what + ": " + d.error);
    budget -= std::min(budget, d.rgba.size());
    out.push_back(std::make_shared<Texture>(d.width, d.height, std::move(d.rgba), name));
  }
  return true;
}

std::shared_ptr<Texture> textureOf(Reader& r, int textureIndex,
                                         const std::vector<std::shared_ptr<Texture>>& pictures,
                                         bool& ok) {
  // A negative index means the material has no such texture, which is not an error: `ok` is left
  // alone. A bad index returns null too, but sets `ok` to false so that convert() stops.
  if (textureIndex < 0) return nullptr;
  if (size_t(textureIndex) >= r.m.textures.size()) {
    ok = r.fail("texture " + std::to_string(textureIndex) + " does not exist");
    return nullptr;
  }
  // Two steps lead to the picture: the material names a texture, and the texture names its image.
  const int source = r.m.textures[size_t(textureIndex)].source;
  if (source < 0 || size_t(source) >= pictures.size()) {
    ok = r.fail("texture " + std::to_string(textureIndex) + " names no picture");
    return nullptr;
  }
  return pictures[size_t(source)];
}

Color factor(const std::vector<double>& v, Color fallback) {
  // A missing or short list gives the fallback; three numbers are a colour with alpha 1.
  if (v.size() < 3) return fallback;
  return {float(v[0]), float(v[1]), float(v[2]), v.size() > 3 ? float(v[3]) : 1.0f};
}

// The file's linear colour as the display colour our materials hold (the shader squares it
// back), scaled first by `strength`.
Color display(Color c, float strength = 1.0f) {
  // Linear 0.25 is stored as 0.5, which squares back to 0.25. Negative values become 0 before the
  // root, which would otherwise give NaN. Alpha is not a light level, so it is clamped without a
  // root.
  auto d = [&](float v) { return std::sqrt(std::max(v * strength, 0.0f)); };
  return {d(c.r), d(c.g), d(c.b), Clamp(c.a, 0.0f, 1.0f)};
}

// The material as our physically based shader takes it. Which shader: blend or not, one
// side or both; each texture present switches its variant on.
std::shared_ptr<Material> makeMaterial(Reader& r, const tinygltf::Material& g,
                                       const std::vector<std::shared_ptr<Texture>>& pictures,
                                       std::string name, bool& ok) {
  const bool blend = g.alphaMode == "BLEND";
  const char* shaderName = blend ? (g.doubleSided ? "Physical/TransparentDoubleSided"
                                                  : "Physical/Transparent")
                                 : (g.doubleSided ? "Physical/DoubleSided" : "Physical");
  auto m = std::make_shared<Material>(builtinShader(shaderName), std::move(name));
  const auto& pbr = g.pbrMetallicRoughness;
  m->setColor("_Color", display(factor(pbr.baseColorFactor, Color::white())));
  m->setFloat("_Metallic", Clamp(float(pbr.metallicFactor), 0.0f, 1.0f));
  m->setFloat("_Roughness", Clamp(float(pbr.roughnessFactor), 0.0f, 1.0f));
  // Emission may be brighter than white by the file's strength extension.
  float strength = 1.0f;
  auto es = g.extensions.find("KHR_materials_emissive_strength");
  if (es != g.extensions.end() && es->second.IsObject()) {
    const tinygltf::Value& v = es->second.Get("emissiveStrength");
    // A missing or non-numeric value keeps strength 1. With strength 4, a factor of 1 is stored as
    // 2, which the shader squares back to 4.
    if (v.IsNumber()) strength = Clamp(float(v.GetNumberAsDouble()), 0.0f, 1000.0f);
  }
  Color e = display(factor(g.emissiveFactor, Color::black()), strength);
  m->setColor("_EmissionColor", {e.r, e.g, e.b, 1.0f});
  // Without a texture neither the property nor the keyword is set, so the shader variant stays
  // off.
  auto bind = [&](const char* property, const char* keyword, int index, bool srgb = false) {
    if (auto t = textureOf(r, index, pictures, ok)) {
      // Colour pictures are stored in sRGB, data pictures (normals, roughness) are not.
      if (srgb) t->srgb = true;
      m->setTexture(property, t);
      if (keyword) m->enableKeyword(keyword);
    }
  };
  bind("_MainTex", nullptr, pbr.baseColorTexture.index, true);
  bind("_MetallicGlossMap", "METALLIC_MAP", pbr.metallicRoughnessTexture.index);
  bind("_BumpMap", "NORMAL_MAP", g.normalTexture.index);
  m->setFloat("_BumpScale", float(g.normalTexture.scale));
  bind("_OcclusionMap", "OCCLUSION_MAP", g.occlusionTexture.index);
  // Selects the second uv set, which readPrimitive() fills from TEXCOORD_1.
  if (g.occlusionTexture.texCoord == 1) m->enableKeyword("OCCLUSION_UV2");
  m->setFloat("_OcclusionStrength", Clamp(float(g.occlusionTexture.strength), 0.0f, 1.0f));
  bind("_EmissionMap", "EMISSION_MAP", g.emissiveTexture.index, true);
  if (g.alphaMode == "MASK") {
    m->enableKeyword("ALPHA_MASK");
    m->setFloat("_Cutoff", float(g.alphaCutoff));
  }
  // The clear-coat layer of car paint, as the file's extension gives it.
  auto cc = g.extensions.find("KHR_materials_clearcoat");
  if (cc != g.extensions.end() && cc->second.IsObject()) {
    // Reads one number from the extension, with the fallback when the key is missing or not a
    // number.
    auto num = [&](const char* key, double fallback) {
      const tinygltf::Value& v = cc->second.Get(key);
      return v.IsNumber() ? v.GetNumberAsDouble() : fallback;
    };
    const float coat = Clamp(float(num("clearcoatFactor", 0.0)), 0.0f, 1.0f);
    // A coat of 0 would show nothing, so the variant is left off.
    if (coat > 0) {
      m->enableKeyword("CLEAR_COAT");
      m->setFloat("_ClearCoat", coat);
      m->setFloat("_ClearCoatRoughness",
                  Clamp(float(num("clearcoatRoughnessFactor", 0.0)), 0.0f, 1.0f));
    }
  }
  return m;
}

std::shared_ptr<Material> defaultMaterial(const std::string& name) {
  auto m = std::make_shared<Material>(builtinShader("Physical"), name);
  // The format's defaults for a primitive that names no material: fully metallic and fully rough.
  m->setFloat("_Metallic", 1.0f);
  m->setFloat("_Roughness", 1.0f);
  return m;
}

// --- the node tree ---

bool readNodes(Reader& r, ModelData& out) {
  const auto& nodes = r.m.nodes;
  if (nodes.size() > r.limits.maxNodes) return r.fail("too many nodes");
  // Sized up front so that the file's node indices stay valid as indices into out.nodes.
  out.nodes.resize(nodes.size());
  std::vector<int> parents(nodes.size(), -1);
  for (size_t i = 0; i < nodes.size(); ++i) {
    const tinygltf::Node& g = nodes[i];
    ModelNode& n = out.nodes[i];
    n.name = g.name;
    // An unnamed node takes its mesh's name, and failing that a name like "Node7". The mesh index
    // is tested here because it is only validated further down.
    if (n.name.empty() && g.mesh >= 0 && size_t(g.mesh) < r.m.meshes.size())
      n.name = r.m.meshes[size_t(g.mesh)].name;
    if (n.name.empty()) n.name = "Node" + std::to_string(i);
    if (g.mesh >= 0) {
      if (size_t(g.mesh) >= out.meshes.size())
        return r.fail("node " + std::to_string(i) + " names no mesh");
      n.mesh = g.mesh;
    }
    // A full matrix takes the place of separate translation, rotation and scale, which are then
    // not read.
    if (g.matrix.size() == 16) {
      Mat4 a;
      for (int k = 0; k < 16; ++k) a.m[k] = float(g.matrix[size_t(k)]);
      // Mirror both sides (x' = M a M), then split into translation, rotation and scale.
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
          if ((row == 0) != (col == 0)) a.at(row, col) = -a.at(row, col);
      Vec3 cols[3];
      for (int c = 0; c < 3; ++c) cols[c] = {a.at(0, c), a.at(1, c), a.at(2, c)};
      n.position = {a.at(0, 3), a.at(1, 3), a.at(2, 3)};
      // The first three columns are the node's axes times their scale, so their lengths are the
      // scale: a column (0, 2, 0) gives 2.
      n.scale = {cols[0].length(), cols[1].length(), cols[2].length()};
      // Refused before the divisions below; a zero-length axis would leave no rotation to recover.
      if (n.scale.x <= 0 || n.scale.y <= 0 || n.scale.z <= 0)
        return r.fail("node " + std::to_string(i) + " has a flat matrix");
      // With the scale divided out, the z column is the forward direction and the y column the up
      // direction.
      n.rotation = Quat::lookRotation(cols[2] / n.scale.z, cols[1] / n.scale.y);
    } else {
      if (g.translation.size() == 3)
        n.position = mirrored(float(g.translation[0]), float(g.translation[1]),
                              float(g.translation[2]));
      if (g.rotation.size() == 4)
        n.rotation = mirrored(Quat{float(g.rotation[0]), float(g.rotation[1]),
                                   float(g.rotation[2]), float(g.rotation[3])})
                         .normalized();
      // Scale along the axes is unchanged by mirroring x, so it is copied without a sign change.
      if (g.scale.size() == 3)
        n.scale = {float(g.scale[0]), float(g.scale[1]), float(g.scale[2])};
    }
    for (int c : g.children) {
      if (c < 0 || size_t(c) >= nodes.size())
        return r.fail("node " + std::to_string(i) + " names a child that does not exist");
      // After this loop a node has at most one parent, and none is its own. A child listed twice
      // by the same parent is refused here as well.
      if (parents[size_t(c)] >= 0 || size_t(c) == i)
        return r.fail("node " + std::to_string(c) + " has two parents");
      parents[size_t(c)] = int(i);
      n.children.push_back(c);
    }
  }
  // Roots: the scene's nodes, or every parentless node when the file has no scene.
  std::vector<int> roots;
  // A file that names no default scene uses its first one.
  const int sceneIndex = r.m.defaultScene >= 0 ? r.m.defaultScene : 0;
  if (size_t(sceneIndex) < r.m.scenes.size()) {
    for (int k : r.m.scenes[size_t(sceneIndex)].nodes) {
      if (k < 0 || size_t(k) >= nodes.size()) return r.fail("the scene names a missing node");
      // A scene node with a parent would be reached twice, once as a root and once as a child.
      if (parents[size_t(k)] >= 0) return r.fail("the scene names a node that has a parent");
      // A node listed twice in the scene becomes one root, at its first place.
      if (std::find(roots.begin(), roots.end(), k) == roots.end()) roots.push_back(k);
    }
  } else {
    for (size_t i = 0; i < nodes.size(); ++i)
      if (parents[i] < 0) roots.push_back(int(i));
  }
  // Every node reached once from the roots within the depth: a loop never reaches a root.
  std::vector<std::pair<int, int>> todo;
  for (int k : roots) todo.push_back({k, 0});
  while (!todo.empty()) {
    auto [k, depth] = todo.back();
    todo.pop_back();
    // nodeJson() recurses over the same tree, so this limit bounds its recursion too.
    if (depth > r.limits.maxDepth) return r.fail("the nodes are nested too deeply");
    for (int c : out.nodes[size_t(k)].children) todo.push_back({c, depth + 1});
  }
  out.roots = std::move(roots);
  return true;
}

bool convert(Reader& r, const fs::path& baseDir, ModelData& out) {
  const tinygltf::Model& m = r.m;
  if (m.meshes.size() > r.limits.maxMeshes) return r.fail("too many meshes");
  if (m.materials.size() > r.limits.maxMaterials) return r.fail("too many materials");
  if (!decodePictures(r, baseDir, out.pictures, out.name)) return false;
  // makeMaterial() returns a material even when a texture is bad and reports through this flag,
  // which ends the loop.
  bool ok = true;
  for (size_t i = 0; i < m.materials.size() && ok; ++i)
    out.materials.push_back(
        makeMaterial(r, m.materials[i], out.pictures, out.name + "#material:" + std::to_string(i), ok));
  if (!ok) return false;
  // Added after the file's own materials so that their indices stay unchanged;
  // installModelAssets() relies on it being last.
  out.materials.push_back(defaultMaterial(out.name + "#material:default"));
  const int fallback = int(out.materials.size()) - 1;
  size_t vertexBudget = r.limits.maxVertices, indexBudget = r.limits.maxIndices;
  for (size_t i = 0; i < m.meshes.size(); ++i) {
    auto mesh = std::make_shared<Mesh>(out.name + "#mesh:" + std::to_string(i));
    std::vector<int> mats;
    // hasTangents starts true and is cleared by the first primitive that lacks them.
    bool madeNormals = false, hasTangents = true;
    // Only plain triangle lists are read. Strips and fans are passed over like points and lines,
    // and a mesh made of nothing else ends up without sub-meshes.
    for (const tinygltf::Primitive& prim : m.meshes[i].primitives) {
      // Points and lines have no surface to shade.
      if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
      if (!readPrimitive(r, prim, *mesh, madeNormals, hasTangents, vertexBudget, indexBudget))
        return false;
      if (prim.material >= int(m.materials.size())) return r.fail("a primitive names no material");
      // Added only for primitives that were read, so mats[i] belongs to sub-mesh i.
      mats.push_back(prim.material >= 0 ? prim.material : fallback);
    }
    if (mesh->subMeshes.empty()) hasTangents = false;
    // Both branches end in markChanged(), so the bounds are ready before the mesh is handed out.
    if (!hasTangents) {
      mesh->recalculateTangents();
    } else {
      mesh->markChanged();
    }
    (void)madeNormals;
    out.meshes.push_back(std::move(mesh));
    out.meshMaterials.push_back(std::move(mats));
  }
  // Nodes come last because their mesh indices are checked against out.meshes.
  return readNodes(r, out);
}

}  // namespace

size_t ModelData::triangleCount() const {
  size_t n = 0;
  // Each mesh counts once, however many nodes draw it.
  for (auto& m : meshes) n += m->indices.size() / 3;
  return n;
}

std::shared_ptr<ModelData> loadModel(const uint8_t* data, size_t size, const std::string& name,
                                     const fs::path& baseDir, std::string& error,
                                     const ModelLimits& limits) {
  // Cleared so that a message left from an earlier call is not taken for this one's.
  error.clear();
  if (!data || size == 0) return error = "the file is empty", nullptr;
  if (size > limits.maxFileBytes) return error = "the file is too large", nullptr;
  std::string_view jsonText;
  size_t glbLength = size;
  const bool binary = isGlb(data, size);
  if (binary) {
    if (!glbJson(data, size, jsonText, glbLength, error)) return nullptr;
  } else {
    jsonText = std::string_view(reinterpret_cast<const char*>(data), size);
  }
  // Must come before the library is given the bytes, since its own parsing relies on the depth and
  // number limits checked here.
  if (!screenJson(jsonText, limits.maxDepth, error)) return nullptr;

  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(keepPictureBytes, nullptr);
  // The loader keeps a pointer to these rules, so they have to live until the load call below has
  // finished.
  FileRules rules{baseDir, limits.maxFileBytes};
  loader.SetFsCallbacks({fileExists, expandPath, readWholeFile, writeWholeFile, &rules});
  tinygltf::Model model;
  std::string err, warn;
  const std::string base = baseDir.empty() ? std::string() : baseDir.string();
  const bool loaded =
      binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, data, unsigned(glbLength), base)
             : loader.LoadASCIIFromString(&model, &err, &warn,
                                          reinterpret_cast<const char*>(data), unsigned(size), base);
  if (!loaded) {
    // The library's first line says it best.
    std::string line = err.substr(0, err.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // A failed load always leaves some message, even when the library gave none.
    error = line.empty() ? "not a glTF file" : line;
    return nullptr;
  }
  auto out = std::make_shared<ModelData>();
  out->name = name;
  // Writes its failures straight into the caller's `error`.
  Reader r{model, limits, error};
  if (!convert(r, baseDir, *out)) return nullptr;
  return out;
}

std::shared_ptr<ModelData> loadModelFile(const fs::path& file, const std::string& name,
                                         std::string& error, const ModelLimits& limits) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return error = "file not found", nullptr;
  std::vector<uint8_t> bytes;
  if (!readFileBytes(file, limits.maxFileBytes, bytes, error)) return nullptr;
  // The model's own folder becomes the base from which its buffers and pictures may be read.
  return loadModel(bytes.data(), bytes.size(), name, file.parent_path(), error, limits);
}

// --- the process's models ---

namespace {

// Holds either a model with its scene data or an error text. The stamp and size are those of the
// file when it was read and show whether the entry still fits.
struct CacheEntry {
  fs::file_time_type stamp;
  uintmax_t size = 0;
  std::shared_ptr<const ModelData> model;
  std::shared_ptr<const json> sceneData;
  std::string error;
};

std::mutex& cacheMutex() {
  // Created on first use, so it is ready even for calls made while other globals are being
  // initialized.
  static std::mutex m;
  return m;
}
std::map<std::string, CacheEntry>& cache() {
  // References to a map's entries stay valid when others are inserted, which lets entryFor()
  // return a pointer. The entry's content may still be replaced, so it is read only under the
  // lock.
  static std::map<std::string, CacheEntry> c;
  return c;
}

// Accepts relative paths without a ".." part. The extension is compared exactly, so "Car.GLB" is
// refused.
bool goodModelPath(std::string_view path) {
  const fs::path p{std::string(path)};
  if (p.empty() || p.is_absolute()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  const std::string ext = p.extension().string();
  return ext == ".glb" || ext == ".gltf";
}

json nodeJson(const ModelData& model, int index) {
  const ModelNode& n = model.nodes[size_t(index)];
  const Vec3 e = n.rotation.eulerAngles();
  json j = {{"name", n.name},
            {"position", {n.position.x, n.position.y, n.position.z}},
            {"rotation", {e.x, e.y, e.z}},
            {"scale", {n.scale.x, n.scale.y, n.scale.z}}};
  if (n.mesh >= 0) {
    json mats = json::array();
    // One name for each sub-mesh, in order. Mesh and material names start with the model's path,
    // so the factories in installModelAssets() can turn them back into the objects.
    for (int k : model.meshMaterials[size_t(n.mesh)])
      mats.push_back(model.materials[size_t(k)]->name());
    j["components"] = json::array(
        {{{"type", "MeshRenderer"}, {"mesh", model.meshes[size_t(n.mesh)]->name()}, {"materials", mats}}});
  }
  if (!n.children.empty()) {
    json kids = json::array();
    // Ends because readNodes() made sure that the tree below the roots has no loop and a limited
    // depth.
    for (int c : n.children) kids.push_back(nodeJson(model, c));
    j["children"] = std::move(kids);
  }
  return j;
}

CacheEntry* entryFor(const fs::path& assetsDir, std::string_view path) {
  // Called with the cache locked.
  const fs::path file = assetsDir / std::string(path);
  std::error_code ec;
  const auto stamp = fs::last_write_time(file, ec);
  const auto size = ec ? 0 : fs::file_size(file, ec);
  CacheEntry& e = cache()[file.string()];
  // Failures are reused like successes, so a broken file is not parsed again on each request. A
  // missing file is remembered the same way until one appears and changes the stamp. Only the
  // model file itself is compared.
  if ((e.model || !e.error.empty()) && e.stamp == stamp && e.size == size) return &e;
  // Drops the old content first, so a reload that fails leaves an error and no stale model.
  // Callers who still hold the old model keep it alive through their own pointer.
  e = CacheEntry{};
  e.stamp = stamp;
  e.size = size;
  std::string error;
  if (auto m = loadModelFile(file, std::string(path), error)) {
    e.model = m;
    json roots = json::array();
    for (int k : m->roots) roots.push_back(nodeJson(*m, k));
    // Built once with the model, so later requests share the same JSON.
    e.sceneData = std::make_shared<const json>(std::move(roots));
  } else {
    e.error = error;
  }
  return &e;
}

}  // namespace

std::shared_ptr<const ModelData> sharedModel(const fs::path& assetsDir, std::string_view path,
                                             std::string& error) {
  if (!goodModelPath(path)) return error = "a model is a .glb or .gltf path inside assets/", nullptr;
  // Held through the load, so two threads asking for one file do not both parse it; requests for
  // other models wait as well.
  std::lock_guard lock(cacheMutex());
  CacheEntry* e = entryFor(assetsDir, path);
  error = e->error;
  // The pointer is copied before the lock is released, so a later reload cannot take the model
  // from the caller. `error` is empty on success.
  return e->model;
}

std::shared_ptr<const json> modelSceneData(const fs::path& assetsDir, std::string_view path,
                                           std::string& error) {
  if (!goodModelPath(path)) return error = "a model is a .glb or .gltf path inside assets/", nullptr;
  std::lock_guard lock(cacheMutex());
  // Uses the same entry as sharedModel(), so the scene data and the model come from one reading of
  // the file.
  CacheEntry* e = entryFor(assetsDir, path);
  error = e->error;
  return e->sceneData;
}

void installModelAssets(Assets& assets) {
  // "models/Car0.glb#mesh:3": the part before '#' is the file, after it what to take.
  auto split = [](std::string_view name, std::string_view kind, std::string_view& file,
                  size_t& index, bool& isDefault) {
    // The last '#' is the one that counts, so a file name may contain others.
    const size_t hash = name.rfind('#');
    if (hash == std::string_view::npos) return false;
    file = name.substr(0, hash);
    std::string_view rest = name.substr(hash + 1);
    if (rest.substr(0, kind.size()) != kind) return false;
    rest.remove_prefix(kind.size());
    isDefault = rest == "default";
    if (isDefault) return true;
    // At most six digits, so the index stays at or below 999999 and the sum cannot overflow.
    if (rest.empty() || rest.size() > 6) return false;
    index = 0;
    for (char c : rest) {
      if (c < '0' || c > '9') return false;
      // "12" gives 1 and then 1 * 10 + 2 = 12.
      index = index * 10 + size_t(c - '0');
    }
    return true;
  };
  assets.addFactory<Mesh>([split](std::string_view name) -> std::shared_ptr<Mesh> {
    std::string_view file;
    size_t index = 0;
    bool isDefault = false;
    // Only materials have a default, so "#mesh:default" names nothing.
    if (!split(name, "mesh:", file, index, isDefault) || isDefault) return nullptr;
    std::string error;
    auto m = sharedModel(assetsDir(), file, error);
    if (!m || index >= m->meshes.size()) return nullptr;
    // The cached mesh itself, not a copy: everyone who asks for this name shares it, and edits
    // show everywhere.
    return m->meshes[index];
  });
  assets.addFactory<Material>([split](std::string_view name) -> std::shared_ptr<Material> {
    std::string_view file;
    size_t index = 0;
    bool isDefault = false;
    if (!split(name, "material:", file, index, isDefault)) return nullptr;
    std::string error;
    auto m = sharedModel(assetsDir(), file, error);
    if (!m) return nullptr;
    if (isDefault) return m->materials.back();
    // The last entry is the added default, reachable only by that word. With three materials in
    // the file the list has four: index 2 is found and index 3 is not.
    if (index + 1 >= m->materials.size()) return nullptr;
    return m->materials[index];
  });
}

void decodeModelPicturesWhenRead(bool later) {
  // Takes effect for models loaded from now on; those already in the cache keep the pictures they
  // were given.
  picturesWhenRead.store(later, std::memory_order_relaxed);
}

}  // namespace platform
