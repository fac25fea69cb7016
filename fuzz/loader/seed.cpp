// Writes writer-made seeds of fuzz_loader into a folder, each an input as the
// target reads it (FuzzedDataProvider: byte runs from the front, numbers from
// the back, the first number the input's last bytes): a plain file, files
// compressed both ways, a pack of both, a file just below 4 GiB, and a
// stream read in pieces.
#include <fstream>
#include <string>
#include <vector>
#include "tools/lib/pack_writer.h"
#include "tools/lib/sl_writer.h"

namespace {
// An input under construction: numbers are kept in the order the target
// takes them and put at the end reversed.
struct Input {
  std::vector<u8> front, numbers;
  // A number in [lo, hi] as ConsumeIntegralInRange takes it: as many bytes
  // as the range needs, the most significant taken first.
  void number(s64 v, s64 lo, s64 hi) {
    const u64 range = static_cast<u64>(hi - lo), r = static_cast<u64>(v - lo);
    int n = 0;
    while (n < 8 && (range >> (8 * n)) > 0) ++n;
    for (int k = n - 1; k >= 0; --k) numbers.push_back(static_cast<u8>(r >> (8 * k)));
  }
  // One file of the fake disc: its bytes and the size kind (9: the bytes'
  // own size; 0: 4 GiB - 1).
  void file(const std::vector<u8>& bytes, int size_kind = 9) {
    number(static_cast<s64>(bytes.size()), 0, 16384);
    front.insert(front.end(), bytes.begin(), bytes.end());
    number(size_kind, 0, 9);
  }
  void load(int file, int files, int how) {
    number(file, 0, files - 1);
    number(how, 0, 5);
  }
  std::vector<u8> bytes() const {
    std::vector<u8> out = front;
    out.insert(out.end(), numbers.rbegin(), numbers.rend());
    return out;
  }
};

void write(const std::string& dir, const std::string& name, const Input& in) {
  const std::vector<u8> b = in.bytes();
  std::ofstream(dir + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  const std::vector<u8> plain = sl_make_sample(3000, 1);
  const std::vector<u8> lzss = sl00_encode(sl_make_sample(6000, 2)), lzo = sl01_encode(sl_make_sample(6000, 3));
  {  // each load of a plain file
    Input in;
    in.number(1, 1, 4);
    in.file(plain);
    for (int how = 0; how < 5; ++how) in.load(0, 1, how);
    write(dir, "plain", in);
  }
  {  // compressed files kept and decoded, by the load cache and without it
    Input in;
    in.number(2, 1, 4);
    in.file(lzss);
    in.file(lzo);
    for (int how : {0, 1, 2, 4}) in.load(0, 2, how), in.load(1, 2, how);
    write(dir, "compressed", in);
  }
  {  // a pack of a compressed and a plain entry, loaded cancellably
    Input in;
    in.number(1, 1, 4);
    in.file(pack_build({{"a.sl", lzss}, {"b.bin", plain}}));
    in.load(0, 1, 3);
    in.load(0, 1, 0);
    write(dir, "pack", in);
  }
  {  // a file just below 4 GiB, beside a plain one
    Input in;
    in.number(2, 1, 4);
    in.file(plain, 0);
    in.file(plain);
    for (int how = 0; how < 5; ++how) in.load(0, 2, how);
    in.load(1, 2, 0);
    write(dir, "near_4g", in);
  }
  {  // a stream: seek, then four pieces (one refused, one past the end)
    Input in;
    in.number(1, 1, 4);
    in.file(plain);
    in.load(0, 1, 5);
    in.number(100, 0, 0x7FFFFFFF);
    for (s64 n : {512, -1, 4096, 64}) in.number(n, -1, 4096);
    write(dir, "stream", in);
  }
  return 0;
}
