#include "host/options.h"
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <sstream>
#include "sdk/sc.h"

HostOptions g_host_options;

namespace {
void usage(FILE* f) {
  std::fprintf(f,
               "usage: gamehost [options]\n"
               "  --disc DIR          directory read as the game disc (default: the disc the\n"
               "                      build made, beside gamehost's folder)\n"
               "  --nand DIR          directory that holds flash memory (default: nand)\n"
               "  --headless          no window and no audio device\n"
               "  --unpaced           no retrace pacing: frames as fast as possible\n"
               "  --frames N          stop after N frames (exit code 0)\n"
               "  --input FILE        scripted controller input, up to 1 MB (docs/input.md)\n"
               "  --screenshot N      capture frame N, 1..--frames (may repeat)\n"
               "  --screenshot-dir D  where captures are written (default: .)\n"
               "  --shots-only        draw only each --screenshot's frame and the four before it\n"
               "                      (none without one): the game runs alike\n"
               "  --host DIR          the development host's drive C:\\ (default: no host)\n"
               "  --trace FILE        write the run's trace to FILE (- for standard output)\n"
               "  --transcript FILE   write the run's transcript to FILE (docs/transcript.md)\n"
               "  --scene NAME        start with the scene module scp_src/NAME (docs/scenes.md)\n"
               "  --load-slot N       start the saved game of flash-memory slot N, 0..7, in the\n"
               "                      scene it was saved in (not with --scene; docs/nand.md)\n"
               "exit codes: 0 stopped after --frames, 1 the disc, trace, transcript or a capture\n"
               "  could not be read or written or the --load-slot slot could not be loaded,\n"
               "  2 bad options, 70 fatal error, 80 the game\n"
               "  restarted, 81 it returned to the console menu, 82 it powered off\n");
}

// Frame numbers are those of the frame counter: 32 bits.
constexpr long kMaxFrame = 0xFFFFFFFFL;
// The longest input script read.
constexpr size_t kMaxInputScript = 1 << 20;

// A whole decimal number in lo..hi: digits with an optional leading '-' and
// nothing else; out of range is refused, never cut down.
bool to_number(const std::string& s, long lo, long hi, long& v) {
  const size_t digits = s.size() > 0 && s[0] == '-' ? 1 : 0;
  if (s.size() == digits || !std::isdigit(static_cast<unsigned char>(s[digits]))) return false;
  errno = 0;
  char* end = nullptr;
  const long r = std::strtol(s.c_str(), &end, 10);
  if (errno == ERANGE || *end != 0 || r < lo || r > hi) return false;
  v = r;
  return true;
}

struct ButtonName { const char* name; unsigned bits; };
// Bits of the pad and remote button words the pad stand-ins report.
constexpr ButtonName kPadButtons[] = {
    {"LEFT", 0x0001}, {"RIGHT", 0x0002}, {"DOWN", 0x0004}, {"UP", 0x0008}, {"Z", 0x0010},
    {"R", 0x0020},    {"L", 0x0040},     {"A", 0x0100},    {"B", 0x0200},  {"X", 0x0400},
    {"Y", 0x0800},    {"START", 0x1000}};
constexpr ButtonName kClassicButtons[] = {
    {"UP", 0x0001},  {"LEFT", 0x0002}, {"ZR", 0x0004},   {"X", 0x0008},     {"A", 0x0010},
    {"Y", 0x0020},   {"B", 0x0040},    {"ZL", 0x0080},   {"R", 0x0200},     {"PLUS", 0x0400},
    {"HOME", 0x0800}, {"MINUS", 0x1000}, {"L", 0x2000},  {"DOWN", 0x4000},  {"RIGHT", 0x8000}};
constexpr ButtonName kRemoteButtons[] = {
    {"LEFT", 0x0001}, {"RIGHT", 0x0002}, {"DOWN", 0x0004}, {"UP", 0x0008},   {"PLUS", 0x0010},
    {"TWO", 0x0100},  {"ONE", 0x0200},   {"B", 0x0400},    {"A", 0x0800},    {"MINUS", 0x1000},
    {"Z", 0x2000},    {"C", 0x4000},     {"HOME", 0x8000}};

bool parse_frames(const std::string& s, long& a, long& b) {
  auto dash = s.find('-');
  if (dash == std::string::npos) {
    if (!to_number(s, 1, kMaxFrame, a)) return false;
    b = a;
    return true;
  }
  return to_number(s.substr(0, dash), 1, kMaxFrame, a) && to_number(s.substr(dash + 1), a, kMaxFrame, b);
}

bool parse_device(const std::string& s, int& dev) {
  int base = -1;
  std::string num;
  if (s.rfind("wpad", 0) == 0) base = HOST_DEV_WPAD0, num = s.substr(4);
  else if (s.rfind("pad", 0) == 0) base = HOST_DEV_PAD0, num = s.substr(3);
  if (base < 0 || num.size() != 1 || num[0] < '0' || num[0] > '3') return false;
  dev = base + (num[0] - '0');
  return true;
}

bool parse_buttons(const std::string& s, std::span<const ButtonName> names, unsigned& bits) {
  bits = 0;
  if (s == "-") return true;
  if (s.rfind("0x", 0) == 0) {
    // A button word is 16 bits.
    if (s.size() == 2) return false;
    for (size_t i = 2; i < s.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    errno = 0;
    const unsigned long w = std::strtoul(s.c_str() + 2, nullptr, 16);
    if (errno == ERANGE || w > 0xFFFF) return false;
    bits = static_cast<unsigned>(w);
    return true;
  }
  // Names joined by '+': each one known, none empty ("A+", "+A" and "A++B"
  // are refused).
  for (size_t from = 0;;) {
    const size_t plus = s.find('+', from);
    const std::string name = s.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
    bool found = false;
    for (const ButtonName& b : names)
      if (name == b.name) bits |= b.bits, found = true;
    if (!found) return false;
    if (plus == std::string::npos) return true;
    from = plus + 1;
  }
}

bool parse_pair(const std::string& v, int lo, int hi, int& x, int& y) {
  auto comma = v.find(',');
  long a, b;
  if (comma == std::string::npos || !to_number(v.substr(0, comma), lo, hi, a) ||
      !to_number(v.substr(comma + 1), lo, hi, b))
    return false;
  x = static_cast<int>(a);
  y = static_cast<int>(b);
  return true;
}

bool parse_analog(const std::string& item, bool remote, HostInputState& st) {
  auto eq = item.find('=');
  if (eq == std::string::npos) return false;
  std::string key = item.substr(0, eq), v = item.substr(eq + 1);
  if (!remote && key == "stick") return parse_pair(v, -128, 127, st.stick_x, st.stick_y);
  if (!remote && key == "cstick") return parse_pair(v, -128, 127, st.cstick_x, st.cstick_y);
  if (!remote && key == "trig") return parse_pair(v, 0, 255, st.trig_l, st.trig_r);
  if (remote && key == "ir") return parse_pair(v, -1, 639, st.ir_x, st.ir_y);
  if (remote && key == "ext") {
    st.ext = v == "none" ? 0 : v == "nunchuk" ? 1 : v == "classic" ? 2 : -1;
    return st.ext >= 0;
  }
  if (remote && key == "classic") return parse_buttons(v, kClassicButtons, st.classic);
  if (remote && key == "battery") {
    long b;
    if (!to_number(v, 0, 4, b)) return false;
    st.battery = static_cast<int>(b);
    return true;
  }
  if (remote && key == "stick") return parse_pair(v, -128, 127, st.stick_x, st.stick_y);
  if (remote && key == "cstick") return parse_pair(v, -128, 127, st.cstick_x, st.cstick_y);
  if (remote && key == "trig") return parse_pair(v, 0, 255, st.trig_l, st.trig_r);
  return false;
}
// A word as an error shows it: shortened, its control characters as '?'.
std::string shown_word(const std::string& word) {
  std::string shown = word.substr(0, 80);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return shown;
}
}  // namespace

bool HostInputScript::uses(int device) const {
  for (const HostInputLine& l : lines)
    if (l.device == device) return true;
  return false;
}

HostInputState HostInputScript::at(long frame, int device) const {
  HostInputState s;
  for (const HostInputLine& l : lines)
    if (l.device == device && frame >= l.first && frame <= l.last) s = l.state;
  return s;
}

bool host_parse_input(const std::string& text, HostInputScript& out, std::string& error) {
  out.lines.clear();
  std::istringstream in(text);
  std::string line;
  for (long no = 1; std::getline(in, line); ++no) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream ls(line);
    std::string frames, dev, buttons, item;
    if (!(ls >> frames)) continue;  // blank or comment
    HostInputLine l{};
    // The first word that cannot be read is the one the error names.
    const std::string* bad = &frames;
    bool ok = parse_frames(frames, l.first, l.last);
    if (ok) {
      bad = &dev;
      ok = (ls >> dev) && parse_device(dev, l.device);
    }
    if (ok) {
      bad = &buttons;
      const auto names = l.device >= HOST_DEV_WPAD0 ? std::span<const ButtonName>(kRemoteButtons)
                                                     : std::span<const ButtonName>(kPadButtons);
      ok = (ls >> buttons) && parse_buttons(buttons, names, l.state.buttons);
    }
    if (ok) bad = &item;
    while (ok && (ls >> item)) ok = parse_analog(item, l.device >= HOST_DEV_WPAD0, l.state);
    if (!ok) {
      // Only the device and the buttons can be missing: a line has its
      // frames, and the analog items are optional.
      const std::string what = bad == &dev ? "device" : bad == &buttons ? "buttons" : "word";
      error = "input line " + std::to_string(no) + ": " +
              (bad->empty() ? "no " + what : "cannot read \"" + shown_word(*bad) + "\"");
      return false;
    }
    out.lines.push_back(l);
  }
  return true;
}

namespace {
bool is_dir(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

// Whether two paths given for output name one file ("-", standard output,
// is no file): the same path written two ways, or two names of one file.
bool same_file(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty() || a == "-" || b == "-") return false;
  std::error_code ec1, ec2;
  if (std::filesystem::weakly_canonical(a, ec1) == std::filesystem::weakly_canonical(b, ec2) && !ec1 && !ec2)
    return true;
  return std::filesystem::equivalent(a, b, ec1) && !ec1;
}

enum class Read { ok, failed, too_long };
// Reads a whole file of at most `limit` bytes; failed when it cannot be
// opened or read (a directory among them), too_long past the limit (it
// stops reading there: a device such as /dev/zero never ends).
Read read_text(const std::string& path, size_t limit, std::string& text) {
  if (is_dir(path)) return Read::failed;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Read::failed;
  char buf[4096];
  for (size_t n; text.size() <= limit && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  const Read r = std::ferror(f) ? Read::failed : text.size() > limit ? Read::too_long : Read::ok;
  std::fclose(f);
  return r;
}

bool refuse(int& code, const char* fmt, const char* a, const char* b = "") {
  std::fputs("gamehost: ", stderr);
  std::fprintf(stderr, fmt, a, b);
  std::fputc('\n', stderr);
  code = GH_EXIT_BAD_OPTIONS;
  return false;
}
}  // namespace

bool host_parse_options(int argc, char** argv, HostOptions& o, int& code) {
  code = 0;
  bool disc_given = false;
  std::vector<std::string> seen;  // options given so far
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      usage(stdout);
      return false;
    }
    // Only captures may be asked for more than once; any other option given
    // twice is refused rather than one of the two silently winning.
    if (std::strcmp(a, "--screenshot") && std::find(seen.begin(), seen.end(), a) != seen.end())
      return refuse(code, "%s is given twice", a);
    seen.emplace_back(a);
    if (!std::strcmp(a, "--headless")) {
      o.headless = true;
      continue;
    }
    if (!std::strcmp(a, "--unpaced")) {
      o.unpaced = true;
      continue;
    }
    if (!std::strcmp(a, "--shots-only")) {
      o.shots_only = true;
      continue;
    }
    static const char* const kWithValue[] = {"--disc", "--nand", "--frames", "--input", "--screenshot",
                                             "--screenshot-dir", "--host", "--trace", "--transcript",
                                             "--scene", "--load-slot"};
    bool known = false;
    for (const char* name : kWithValue) known |= !std::strcmp(a, name);
    if (!known) return refuse(code, "bad option '%s' (--help lists the options)", a);
    // A value never starts with "--": that is the next option, its own value
    // forgotten ("--trace --headless").
    if (i + 1 >= argc || !std::strncmp(argv[i + 1], "--", 2)) return refuse(code, "%s needs a value", a);
    const std::string v = argv[++i];
    long n = 0;
    if (!std::strcmp(a, "--frames") || !std::strcmp(a, "--screenshot")) {
      // Frame numbers start at 1; 0 frames is a run that stops at once.
      const long lo = std::strcmp(a, "--frames") ? 1 : 0;
      if (!to_number(v, lo, kMaxFrame, n))
        return refuse(code, lo ? "%s: '%s' is not a frame number (1..4294967295)"
                               : "%s: '%s' is not a frame count (0..4294967295)", a, v.c_str());
      if (!std::strcmp(a, "--frames")) o.frames = n;
      else o.shot_frames.push_back(n);
      continue;
    }
    if (!std::strcmp(a, "--load-slot")) {
      if (!to_number(v, 0, 7, n)) return refuse(code, "%s: '%s' is not a save slot (0..7)", a, v.c_str());
      o.load_slot = static_cast<int>(n);
      continue;
    }
    // A scene name is checked by the scene change, which refuses a bad one
    // with a line of its own and starts the fallback scene.
    if (!std::strcmp(a, "--scene")) {
      if (v.empty()) return refuse(code, "%s: empty name", a);
      o.scene = v;
      continue;
    }
    // The rest are paths.
    if (v.empty()) return refuse(code, "%s: empty path", a);
    if (!std::strcmp(a, "--disc")) o.disc = v, disc_given = true;
    else if (!std::strcmp(a, "--nand")) o.nand = v;
    else if (!std::strcmp(a, "--input")) o.input = v;
    else if (!std::strcmp(a, "--screenshot-dir")) o.shot_dir = v;
    else if (!std::strcmp(a, "--host")) o.host = v;
    else if (!std::strcmp(a, "--transcript")) o.transcript = v;
    else o.trace = v;
  }
  // Both written whole by their own writers: one file for both would hold
  // neither.
  if (same_file(o.trace, o.transcript))
    return refuse(code, "--trace and --transcript both write '%s'", o.trace.c_str());
  // A saved game names its own scene.
  if (o.load_slot >= 0 && !o.scene.empty())
    return refuse(code, "%s and %s both choose the first scene", "--load-slot", "--scene");
  for (long shot : o.shot_frames)
    if (o.frames >= 0 && shot > o.frames) {
      const std::string n = std::to_string(shot), last = std::to_string(o.frames);
      return refuse(code, "--screenshot %s: the run stops after frame %s (--frames)", n.c_str(), last.c_str());
    }
  std::error_code ec;
  if (std::filesystem::exists(o.nand, ec) && !is_dir(o.nand))
    return refuse(code, "--nand: '%s' is not a directory", o.nand.c_str());
  if (!is_dir(o.shot_dir)) return refuse(code, "--screenshot-dir: '%s' is not a directory", o.shot_dir.c_str());
  if (!o.host.empty() && !is_dir(o.host)) return refuse(code, "--host: '%s' is not a directory", o.host.c_str());
  if (!disc_given) {
    // gamehost is build/<preset>/src/gamehost; the build's disc is build/<preset>/disc.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    o.disc = ec ? "disc" : (exe.parent_path().parent_path() / "disc").string();
  }
  if (!o.input.empty()) {
    std::string text, err;
    const Read r = read_text(o.input, kMaxInputScript, text);
    if (r == Read::failed) return refuse(code, "--input: cannot read '%s'", o.input.c_str());
    if (r == Read::too_long) return refuse(code, "--input: '%s' is longer than 1 MB", o.input.c_str());
    if (!host_parse_input(text, o.input_script, err)) return refuse(code, "%s: %s", o.input.c_str(), err.c_str());
  }
  return true;
}
