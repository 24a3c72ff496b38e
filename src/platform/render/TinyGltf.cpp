// The glTF library's code, built here once with its own picture loading and writing left
// out: pictures are decoded by the PictureDecoder, which is hardened for hostile files.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
