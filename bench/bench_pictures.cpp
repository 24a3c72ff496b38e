// Peak memory of decoding each hostile plate picture (scripts/hostile-pictures), one child
// process per picture so each peak is its own: the child's resident high-water mark minus
// what it held before decoding. Prints one line per picture.
//   build/bench_pictures [FOLDER]   (default: the source tree's fuzz/corpus/plate)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/storage/PictureDecoder.h"

namespace {

long peakKb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path dir = argc > 1 ? fs::path(argv[1])
                                : fs::path(CARPARK_ASSETS_DIR).parent_path() / "fuzz" /
                                      "corpus" / "plate";
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("hostile-", 0) == 0) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::printf("%-32s %10s %14s  %s\n", "picture", "bytes", "peak growth KB", "result");
  for (const fs::path& f : files) {
    std::fflush(stdout);
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return 1;
    const pid_t child = fork();
    if (child == 0) {
      close(pipeFd[0]);
      std::ifstream in(f, std::ios::binary);
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
      const long before = peakKb();
      const platform::DecodedPicture p = platform::decodePicture(bytes.data(), bytes.size());
      char line[512];
      const int n = std::snprintf(line, sizeof line, "%10zu %14ld  %s", bytes.size(),
                                  peakKb() - before, p.ok() ? "decoded" : p.error.c_str());
      if (write(pipeFd[1], line, static_cast<size_t>(n)) != n) _exit(1);
      _exit(0);
    }
    close(pipeFd[1]);
    char buf[512] = {};
    const ssize_t got = read(pipeFd[0], buf, sizeof buf - 1);
    close(pipeFd[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::printf("%-32s %s\n", f.filename().c_str(), got > 0 ? buf : "(child failed)");
  }
  return 0;
}
