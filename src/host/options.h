// Command-line options of gamehost: how this PC stands in for the console.
#pragma once
#include <string>
#include <vector>

struct HostOptions {
  std::string disc = "disc";       // directory read as the game disc
  std::string nand = "nand";       // directory that holds flash memory
  bool headless = false;           // no window, no audio device
  long frames = -1;                // stop after this many frames (-1: run until quit)
  std::string input;               // scripted input file
  std::vector<long> shot_frames;   // frames to capture
  std::string shot_dir = ".";      // where captures go
  std::string trace;               // trace file ("-" = standard output)
};

// Parses argv; on an error or --help prints usage and returns false with
// `exit_code` set.
bool host_parse_options(int argc, char** argv, HostOptions& out, int& exit_code);

extern HostOptions g_host_options;
