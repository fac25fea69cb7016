#include "host/options.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>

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
               "  --input FILE        scripted controller input (docs/input.md)\n"
               "  --screenshot N      capture frame N (may repeat)\n"
               "  --screenshot-dir D  where captures are written (default: .)\n"
               "  --trace FILE        write the run's trace to FILE (- for standard output)\n"
               "exit codes: 0 stopped after --frames, 2 bad options, 70 fatal error,\n"
               "  80 the game restarted, 81 it returned to the console menu, 82 it powered off\n");
}

bool to_long(const char* s, long& v) {
  char* end = nullptr;
  v = std::strtol(s, &end, 10);
  return end && *end == 0 && end != s;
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
    if (!to_long(s.c_str(), a) || a < 1) return false;
    b = a;
    return true;
  }
  return to_long(s.substr(0, dash).c_str(), a) && to_long(s.substr(dash + 1).c_str(), b) && a >= 1 && b >= a;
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
    char* end = nullptr;
    bits = static_cast<unsigned>(std::strtoul(s.c_str() + 2, &end, 16));
    return end && *end == 0 && s.size() > 2;
  }
  std::stringstream ss(s);
  std::string name;
  while (std::getline(ss, name, '+')) {
    bool found = false;
    for (const ButtonName& b : names)
      if (name == b.name) bits |= b.bits, found = true;
    if (!found) return false;
  }
  return true;
}

bool parse_pair(const std::string& v, int lo, int hi, int& x, int& y) {
  auto comma = v.find(',');
  long a, b;
  if (comma == std::string::npos || !to_long(v.substr(0, comma).c_str(), a) || !to_long(v.substr(comma + 1).c_str(), b))
    return false;
  if (a < lo || a > hi || b < lo || b > hi) return false;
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
    if (!to_long(v.c_str(), b) || b < 0 || b > 4) return false;
    st.battery = static_cast<int>(b);
    return true;
  }
  if (remote && key == "stick") return parse_pair(v, -128, 127, st.stick_x, st.stick_y);
  if (remote && key == "cstick") return parse_pair(v, -128, 127, st.cstick_x, st.cstick_y);
  if (remote && key == "trig") return parse_pair(v, 0, 255, st.trig_l, st.trig_r);
  return false;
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
  for (int no = 1; std::getline(in, line); ++no) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream ls(line);
    std::string frames, dev, buttons, item;
    if (!(ls >> frames)) continue;  // blank or comment
    HostInputLine l{};
    bool ok = parse_frames(frames, l.first, l.last) && (ls >> dev) && parse_device(dev, l.device) &&
              (ls >> buttons) &&
              parse_buttons(buttons, l.device >= HOST_DEV_WPAD0 ? std::span<const ButtonName>(kRemoteButtons)
                                                                : std::span<const ButtonName>(kPadButtons),
                            l.state.buttons);
    while (ok && (ls >> item)) ok = parse_analog(item, l.device >= HOST_DEV_WPAD0, l.state);
    if (!ok) {
      error = "input line " + std::to_string(no) + ": cannot read \"" + line + "\"";
      return false;
    }
    out.lines.push_back(l);
  }
  return true;
}

bool host_parse_options(int argc, char** argv, HostOptions& o, int& code) {
  code = 0;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    auto value = [&](const char*& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    long n = 0;
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      usage(stdout);
      return false;
    } else if (!std::strcmp(a, "--headless")) {
      o.headless = true;
    } else if (!std::strcmp(a, "--unpaced")) {
      o.unpaced = true;
    } else if (!std::strcmp(a, "--disc") && value(v)) {
      o.disc = v;
    } else if (!std::strcmp(a, "--nand") && value(v)) {
      o.nand = v;
    } else if (!std::strcmp(a, "--frames") && value(v) && to_long(v, n) && n >= 0) {
      o.frames = n;
    } else if (!std::strcmp(a, "--input") && value(v)) {
      o.input = v;
    } else if (!std::strcmp(a, "--screenshot") && value(v) && to_long(v, n) && n >= 0) {
      o.shot_frames.push_back(n);
    } else if (!std::strcmp(a, "--screenshot-dir") && value(v)) {
      o.shot_dir = v;
    } else if (!std::strcmp(a, "--trace") && value(v)) {
      o.trace = v;
    } else {
      std::fprintf(stderr, "gamehost: bad option '%s'\n", a);
      usage(stderr);
      code = 2;
      return false;
    }
  }
  if (o.disc.empty()) {
    // gamehost is build/<preset>/src/gamehost; the build's disc is build/<preset>/disc.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    o.disc = ec ? "disc" : (exe.parent_path().parent_path() / "disc").string();
  }
  if (!o.input.empty()) {
    std::ifstream f(o.input, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string err;
    if (!f.is_open() || !host_parse_input(text, o.input_script, err)) {
      std::fprintf(stderr, "gamehost: %s: %s\n", o.input.c_str(), err.empty() ? "cannot read" : err.c_str());
      code = 2;
      return false;
    }
  }
  return true;
}
