// Command-line options of gamehost: how this PC stands in for the console.
#pragma once
#include <string>
#include <vector>

// One line of the scripted input (docs/input.md): a controller's state held
// over a range of frames.
struct HostInputState {
  unsigned buttons = 0;
  int stick_x = 0, stick_y = 0;    // main stick, -128..127
  int cstick_x = 0, cstick_y = 0;  // C stick
  int trig_l = 0, trig_r = 0;      // analog triggers, 0..255
  int ir_x = -1, ir_y = -1;        // remote pointer on the 640 x 480 screen, -1 off screen
  // Remotes only: the extension, its buttons and battery. stick/cstick/trig
  // then belong to the nunchuk or classic controller.
  int ext = 0;                     // 0 none, 1 nunchuk, 2 classic controller
  unsigned classic = 0;            // classic controller button word
  int battery = 4;                 // 0 (empty) .. 4
};
struct HostInputLine {
  long first, last;  // frames, inclusive (frame 1 is the first frame)
  int device;        // 0..3 pads, 4..7 remotes
  HostInputState state;
};
enum : int { HOST_DEV_PAD0 = 0, HOST_DEV_WPAD0 = 4, HOST_DEV_COUNT = 8 };

struct HostInputScript {
  std::vector<HostInputLine> lines;
  // True when any line names the device: it is plugged in for the whole run.
  bool uses(int device) const;
  // The state of a device in a frame: the last line that covers it, else
  // nothing pressed.
  HostInputState at(long frame, int device) const;
};
// Parses the text of an input script; on an error returns false with a
// message naming the line.
bool host_parse_input(const std::string& text, HostInputScript& out, std::string& error);

struct HostOptions {
  std::string disc;                // directory read as the game disc (default: the build's)
  std::string nand = "nand";       // directory that holds flash memory
  bool headless = false;           // no window, no audio device
  bool unpaced = false;            // no retrace pacing: frames as fast as possible
  bool shots_only = false;         // rasterise only the frames screenshots need
  long frames = -1;                // stop after this many frames (-1: run until quit)
  std::string input;               // scripted input file
  HostInputScript input_script;    // its contents
  std::vector<long> shot_frames;   // frames to capture
  std::string shot_dir = ".";      // where captures go
  std::string host;                // the development host's drive (empty: no host device)
  std::string trace;               // trace file ("-" = standard output)
  std::string transcript;          // transcript file ("-" = standard output)
  std::string scene;               // first scene module (scp_src/NAME), empty: the standard start
  int load_slot = -1;              // flash-memory save slot 0..7 whose game the run starts, -1 none
};

// Parses argv (and reads the input script); on an error or --help prints
// usage or the error and returns false with `exit_code` set.
bool host_parse_options(int argc, char** argv, HostOptions& out, int& exit_code);

extern HostOptions g_host_options;
