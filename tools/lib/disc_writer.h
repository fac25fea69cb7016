// Building the synthetic disc image: a directory tree that gamehost reads as
// its disc. Every data writer adds its files through a registered step, so
// the disc is made by one command (mkdisc) and grows without a central list.
#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include "base/types.h"

// Writes `bytes` to root/relpath, creating folders; throws on failure. A
// file that already holds exactly these bytes is not written again.
void disc_write_file(const std::filesystem::path& root, const std::string& relpath,
                     const std::vector<u8>& bytes);
std::vector<u8> read_whole_file(const std::filesystem::path& path);

using DiscStepFn = void (*)(const std::filesystem::path& root);
struct DiscStep {
  DiscStep(const char* name, DiscStepFn fn);
};
// Runs every registered step in name order; returns the number run.
int disc_run_steps(const std::filesystem::path& root);

#define GH_DISC_STEP(name)                                          \
  static void disc_step_##name(const std::filesystem::path& root);  \
  static DiscStep disc_step_reg_##name(#name, disc_step_##name);    \
  static void disc_step_##name(const std::filesystem::path& root)
