#include "tools/lib/disc_writer.h"
#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {
struct Registered { const char* name; DiscStepFn fn; };
std::vector<Registered>& registry() { static std::vector<Registered> r; return r; }
}  // namespace

DiscStep::DiscStep(const char* name, DiscStepFn fn) { registry().push_back({name, fn}); }

int disc_run_steps(const fs::path& root) {
  auto steps = registry();
  std::sort(steps.begin(), steps.end(), [](auto& a, auto& b) { return std::strcmp(a.name, b.name) < 0; });
  for (auto& s : steps) s.fn(root);
  return static_cast<int>(steps.size());
}

// True when `p` is a regular file that holds exactly `bytes`.
static bool holds_bytes(const fs::path& p, const std::vector<u8>& bytes) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) != bytes.size() || ec) return false;
  if (bytes.empty()) return true;
  std::ifstream f(p, std::ios::binary);
  std::vector<char> have(bytes.size());
  if (!f.read(have.data(), static_cast<std::streamsize>(have.size()))) return false;
  return std::memcmp(have.data(), bytes.data(), bytes.size()) == 0;
}

void disc_write_file(const fs::path& root, const std::string& relpath, const std::vector<u8>& bytes) {
  fs::path p = root / relpath;
  // A file that already holds these bytes is left alone: an unchanged disc
  // keeps its files' times, so what is built from them is not made again.
  if (holds_bytes(p, bytes)) return;
  fs::create_directories(p.parent_path());
  fs::path tmp = p;
  tmp += ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("cannot write " + tmp.string());
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + tmp.string());
  }
  fs::rename(tmp, p);
}

std::vector<u8> read_whole_file(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path.string());
  // Block reads into a buffer sized once from the file's length: a
  // byte-wise iterator, or a buffer grown chunk by chunk, takes seconds over
  // large files in the unoptimised sanitizer build.
  std::vector<u8> bytes;
  f.seekg(0, std::ios::end);
  const std::streamoff len = f.tellg();
  f.seekg(0, std::ios::beg);
  if (len > 0) bytes.reserve(size_t(len));
  char buf[1 << 16];
  while (f.read(buf, sizeof buf) || f.gcount() > 0) bytes.insert(bytes.end(), buf, buf + f.gcount());
  if (f.bad()) throw std::runtime_error("cannot read " + path.string());
  return bytes;
}
