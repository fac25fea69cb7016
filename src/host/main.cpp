// gamehost: the program entry on this PC.
#include <SDL.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include "engine/mainloop.h"
#include "engine/run_stop.h"
#include "engine/vq_font.h"
#include "engine/u_main.h"
#include "sdk/host_audio_out.h"
#include "host/gl_frame.h"
#include "host/input_map.h"
#include "host/options.h"
#include "base/text_utf8.h"
#include "base/trace.h"
#include "sdk/os.h"
#include "sdk/host_if.h"
#include "sdk/pad.h"
#include "sdk/sc.h"
#include "sdk/vi.h"

namespace {
// SIGINT and SIGTERM ask the main loop to end the run cleanly (after any
// save being written), as closing the window does.
void on_stop_signal(int sig) { gh_request_stop(sig == SIGINT ? "by SIGINT" : "by SIGTERM"); }

void catch_stop_signals() {
  struct sigaction sa{};
  sa.sa_handler = on_stop_signal;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}
}  // namespace

int main(int argc, char** argv) {
  int code = 0;
  if (!host_parse_options(argc, argv, g_host_options, code)) return code;
  const HostOptions& o = g_host_options;
  if (!o.scene.empty() && !game_first_scene_ok(o.scene.c_str())) {
    std::fprintf(stderr, "gamehost: --scene: '%s' is no scene name (1 to 23 printable bytes, not a folder, no \"..\")\n",
                 printable_ascii(o.scene.data(), o.scene.size()).c_str());
    return GH_EXIT_BAD_OPTIONS;
  }
  g_host_if.headless = o.headless;
  g_host_if.host_dir = o.host;
  if (!std::filesystem::is_directory(o.disc)) {
    std::fprintf(stderr, "gamehost: disc directory '%s' not found\n", o.disc.c_str());
    return GH_EXIT_HOST;
  }
  // Without its fonts a disc stops the start-up with the font layer's own
  // fatal line, which does not say that the folder is no disc at all.
  for (const char* f : kDiscFontFiles)
    if (!std::filesystem::exists(std::filesystem::path(o.disc) / f)) {
      std::fprintf(stderr, "gamehost: '%s' is not a disc: it has no %s\n", o.disc.c_str(), f);
      return GH_EXIT_HOST;
    }
  if (!gh_trace_open(o.trace.c_str())) {
    std::fprintf(stderr, "gamehost: cannot write trace '%s'\n", o.trace.c_str());
    return GH_EXIT_HOST;
  }
  if (!gh_transcript_open(o.transcript.c_str())) {
    std::fprintf(stderr, "gamehost: cannot write transcript '%s'\n", o.transcript.c_str());
    gh_trace_close();
    return GH_EXIT_HOST;
  }
  if (!o.scene.empty()) game_first_scene = o.scene.c_str();
  game_first_slot = o.load_slot;
  if (o.load_slot >= 0) game_saved_slot_check(o.load_slot);
  catch_stop_signals();
  OSInitMemory();
  // Paced runs follow the host's clock; unpaced runs the OS's virtual clock,
  // in which the retrace comes as soon as the game waits for it.
  OSSetClockMode(o.unpaced ? OSClockMode::Virtual : OSClockMode::Real);
  gh_frame_limit = o.frames;
  std::string why;
  if (!gl_frame_open(o.headless, &why))
    std::fprintf(stderr, "gamehost: no graphics (%s): drawing is recorded but not shown\n", why.c_str());
  // Controllers: a script drives exactly what a player would; otherwise the
  // keyboard (in a window) and game controllers.
  if (!o.input.empty()) {
    pad_host_set_poll([] { host_input_apply_script(g_host_options.input_script, FrameCount2); });
  } else {
    host_input_init(!o.headless);
    pad_host_set_poll(host_input_apply);
  }
  gh_trace("start disc %s%s%s", o.disc.c_str(), o.headless ? " headless" : "", o.unpaced ? " unpaced" : "");
  OSRunMainThread(
      [](void*) {
        game_entry();
        return 0;
      },
      nullptr);
  gh_trace("stop after %u frames", FrameCount2);
  gl_frame_close();
  // The audio device's thread stops before the process ends.
  audio_out_close();
  SDL_Quit();
  // A run whose trace, transcript or captures were not all written has not
  // succeeded.
  const bool written = gh_trace_close() && gl_frame_shots_written();
  const char* stopped = gh_stop_requested();
  std::printf("gamehost: ran %u frames%s%s%s%s\n", FrameCount2, o.headless ? " headless" : "",
              o.unpaced ? " unpaced" : "", stopped ? ", stopped " : "", stopped ? stopped : "");
  return written ? GH_EXIT_STOP : GH_EXIT_HOST;
}
