// Models from glTF 2.0 files (.glb, or .gltf with its buffers and pictures beside it): the
// node tree with its names and poses, one Mesh per glTF mesh (each primitive a sub-mesh
// with its own material), physically based materials and their pictures.
//
// Scene data names a model with an object's "model" key; its nodes become children of that
// object, named and nested as in the file, so templates bind parts by path:
//
//   { "name": "Car", "model": "models/Car0.glb",
//     "components": [ { "type": "CarLights", "HeadLamp": "@Body/HeadLampL#MeshRenderer" } ] }
//
// Each node with a mesh gets a MeshRenderer whose mesh is the asset "models/Car0.glb#mesh:N"
// and whose materials are "models/Car0.glb#material:M" (the asset table loads both on first
// use). `carpark --check` reports a missing or unreadable model file on the "model" key and a
// part the file lacks as a dangling reference.
//
// Files come from outside the code and are checked as hostile: sizes, counts, every
// accessor against its buffer, every index against its vertices, the node tree for loops;
// pictures go through the hardened PictureDecoder, never the glTF library's own loader. A
// fault refuses the whole file with one line saying what is wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace platform {

class Assets;

/// What a model file may hold at most; beyond any of these it is refused.
struct ModelLimits {
  size_t maxFileBytes = 64u << 20;
  /// Vertices and indices over every mesh of the file.
  size_t maxVertices = 1u << 20;
  size_t maxIndices = 3u << 20;
  size_t maxNodes = 4096;
  size_t maxMeshes = 1024;
  size_t maxMaterials = 256;
  size_t maxPictures = 32;
  /// Each picture's width and height.
  int maxPictureSize = 4096;
  /// Decoded RGBA bytes of every picture together.
  size_t maxPictureBytes = 128u << 20;
  /// Nodes nested inside each other.
  int maxDepth = 64;
};

/// One node of the file's tree, in our left-handed frame (the file's x is mirrored).
struct ModelNode {
  std::string name;
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::one();
  /// Index into ModelData::meshes, or -1.
  int mesh = -1;
  std::vector<int> children;
};

struct ModelData {
  /// The name the model is known by ("models/Car0.glb").
  std::string name;
  std::vector<ModelNode> nodes;
  /// The nodes of the file's scene that have no parent, in file order.
  std::vector<int> roots;
  std::vector<std::shared_ptr<Mesh>> meshes;
  /// Per mesh, the material index of each sub-mesh (into materials).
  std::vector<std::vector<int>> meshMaterials;
  /// The file's materials, then one default material for primitives that name none.
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<std::shared_ptr<Texture>> pictures;
  size_t triangleCount() const;
};

/// A model from the bytes of a .glb or .gltf file. `baseDir` is where a .gltf's buffers and
/// pictures are read from (only files inside it; empty reads none). Null with `error` set
/// ("accessor 3 runs past its buffer view") when anything is wrong.
std::shared_ptr<ModelData> loadModel(const uint8_t* data, size_t size, const std::string& name,
                                     const std::filesystem::path& baseDir, std::string& error,
                                     const ModelLimits& limits = {});
/// Reads the file, then loadModel with its folder as baseDir.
std::shared_ptr<ModelData> loadModelFile(const std::filesystem::path& file,
                                         const std::string& name, std::string& error,
                                         const ModelLimits& limits = {});

/// The model `path` ("models/Car0.glb", relative, inside `assetsDir`), read once and kept for
/// the process (read again when the file changes). Null with `error` set. Any thread.
std::shared_ptr<const ModelData> sharedModel(const std::filesystem::path& assetsDir,
                                             std::string_view path, std::string& error);
/// The scene data of a model's node tree: an array of objects as a scene file writes them,
/// for the "model" key of scene data. Null with `error` set. Any thread.
std::shared_ptr<const nlohmann::json> modelSceneData(const std::filesystem::path& assetsDir,
                                                     std::string_view path, std::string& error);
/// Lets the asset table load "PATH#mesh:N" and "PATH#material:M" from the process's assets
/// folder.
void installModelAssets(Assets& assets);

/// From now on, models loaded in this process keep their pictures encoded, checked from
/// their headers, and decode each when a backend first reads its pixels (for runs without
/// a screen, which never do). Off by default: every picture is decoded as its model loads.
void decodeModelPicturesWhenRead(bool later);

}  // namespace platform
