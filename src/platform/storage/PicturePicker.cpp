#include "platform/storage/PicturePicker.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <system_error>

#include "platform/core/Log.h"
#endif

namespace platform {

#ifndef __EMSCRIPTEN__

bool canPickPictures() {
  return false;
}

bool pickPicture(const std::filesystem::path&, size_t,
                 std::function<void(const std::filesystem::path&)>) {
  return false;
}

}  // namespace platform

#else

namespace {

struct Pending {
  std::filesystem::path folder;
  std::function<void(const std::filesystem::path&)> done;
};
std::map<int, Pending> pending;
int nextRequest = 1;

// Why a choice came to nothing, as the page reports it.
const char* reasonText(int kind) {
  switch (kind) {
    case -1:
      return "the picture is larger than the game takes";
    case -2:
      return "the file is neither a PNG nor a JPEG picture";
    case -3:
      return "the file could not be read";
    default:
      return "nothing was chosen";
  }
}

// The page's side: an <input type=file> for pictures, read whole and handed back by request
// number. The page checks the first bytes, not the name, for the kind; the game's decoder
// still checks the whole picture before it shows anything.
EM_JS(int, carpark_open_picker, (int request, double maxBytes), {
  const input = document.createElement('input');
  input.type = 'file';
  input.accept = 'image/png,image/jpeg';
  input.style.display = 'none';
  let answered = false;
  const answer = (kind, bytes) => {
    if (answered) return;
    answered = true;
    input.remove();
    const ptr = bytes ? Module._malloc(bytes.length) : 0;
    if (bytes) HEAPU8.set(bytes, ptr);
    Module._carpark_picture_picked(request, kind, ptr, bytes ? bytes.length : 0);
    if (ptr) Module._free(ptr);
  };
  input.addEventListener('change', () => {
    const file = input.files && input.files[0];
    if (!file) return answer(0, null);
    if (file.size > maxBytes) return answer(-1, null);
    file.arrayBuffer().then((buffer) => {
      const b = new Uint8Array(buffer);
      const png = b.length > 8 && b[0] === 0x89 && b[1] === 0x50 && b[2] === 0x4E && b[3] === 0x47;
      const jpg = b.length > 3 && b[0] === 0xFF && b[1] === 0xD8 && b[2] === 0xFF;
      if (!png && !jpg) return answer(-2, null);
      answer(png ? 1 : 2, b);
    }, () => answer(-3, null));
  });
  input.addEventListener('cancel', () => answer(0, null));
  document.body.appendChild(input);
  input.click();
  return 1;
});

}  // namespace

bool canPickPictures() {
  return true;
}

bool pickPicture(const std::filesystem::path& folder, size_t maxBytes,
                 std::function<void(const std::filesystem::path&)> done) {
  const int request = nextRequest++;
  pending[request] = {folder, std::move(done)};
  if (!carpark_open_picker(request, static_cast<double>(maxBytes))) {
    pending.erase(request);
    return false;
  }
  return true;
}

}  // namespace platform

/// The page's answer to a picker (kind 0: nothing, with the reason; 1 PNG; 2 JPEG).
extern "C" EMSCRIPTEN_KEEPALIVE void carpark_picture_picked(int request, int kind,
                                                            const unsigned char* bytes,
                                                            int size) {
  using namespace platform;
  auto it = pending.find(request);
  if (it == pending.end()) return;
  Pending p = std::move(it->second);
  pending.erase(it);
  std::filesystem::path file;
  if (kind == 1 || kind == 2) {
    std::error_code ec;
    std::filesystem::create_directories(p.folder, ec);
    // The chosen picture becomes the folder's only one, so it is the one cars show.
    for (const auto& entry : std::filesystem::directory_iterator(p.folder, ec)) {
      std::string ext = entry.path().extension().string();
      for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") std::filesystem::remove(entry.path(), ec);
    }
    file = p.folder / (kind == 1 ? "plate.png" : "plate.jpg");
    FILE* f = std::fopen(file.c_str(), "wb");
    const bool written = f && std::fwrite(bytes, 1, static_cast<size_t>(size), f) ==
                                  static_cast<size_t>(size);
    if (f) std::fclose(f);
    if (!written) {
      logWarning("The chosen picture could not be written to " + file.string());
      file.clear();
    } else {
      EM_ASM({
        if (Module.carparkPersist) Module.carparkPersist();
      });
    }
  } else {
    logInfo(std::string("No plate picture chosen: ") + reasonText(kind));
  }
  if (p.done) p.done(file);
}

#endif
