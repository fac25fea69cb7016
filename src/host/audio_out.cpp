/*
 * Takes the mixer's output to one sink at a time: the sound device, a WAV file or nowhere. With a
 * device, SDL pulls samples through a callback at its own pace; with the other two,
 * audio_out_frame pulls one fixed block per call, and the null sink drops it. Opening a particular
 * sink first closes the old one, and g_sink decides who renders and whether closing has a device
 * to shut.
 */
#include "sdk/host_audio_out.h"
#include <SDL.h>
#include <cstdio>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>
#include "engine/endian.h"
#include "sdk/host_mixer.h"
#include "base/trace.h"

namespace {

AudioSink g_sink = AudioSink::closed;
SDL_AudioDeviceID g_dev = 0;
std::FILE* g_wav = nullptr;
u64 g_pushed = 0;

void sdl_callback(void*, Uint8* stream, int len) {
  // A frame is two 16-bit samples, 4 bytes: a len of 4096 asks for 1024 frames.
  audio_mixer_render(reinterpret_cast<s16*>(stream), static_cast<u32>(len) / 4);
}

void write_wav_header(std::FILE* f, u32 data_bytes) {
  u8 h[44];
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out the file's first 8 bytes, so it is 44 - 8 = 36 header bytes plus the
  // data.
  store_le32(h + 4, 36 + data_bytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  store_le32(h + 16, 16);
  store_le16(h + 20, 1);  // PCM
  store_le16(h + 22, 2);
  store_le32(h + 24, kAudioRate);
  store_le32(h + 28, kAudioRate * 4);
  store_le16(h + 32, 4);
  store_le16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  store_le32(h + 40, data_bytes);
  // The header goes over the file's start both at opening, with a size of 0, and at closing, when
  // the size is known; after it the position is 44, where the samples begin.
  std::fseek(f, 0, SEEK_SET);
  std::fwrite(h, 1, sizeof h, f);
}

// While the audio library looks for a device, what it prints on standard
// error (its back ends' complaints about missing cards and servers) goes to
// the trace instead of the terminal: only our own line says what happened.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = file_ ? dup(STDERR_FILENO) : -1;
    if (saved_ >= 0) dup2(fileno(file_), STDERR_FILENO);
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, STDERR_FILENO);
      close(saved_);
      std::rewind(file_);
      char line[512];
      while (std::fgets(line, sizeof line, file_)) {
        line[std::strcspn(line, "\n")] = 0;
        if (*line) gh_trace("audio: library: %s", line);
      }
    }
    if (file_) std::fclose(file_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

// Opens the device; an empty answer, else what failed.
std::string open_device() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no audio device (") + SDL_GetError() + ")";
  SDL_AudioSpec want{}, have{};
  want.freq = static_cast<int>(kAudioRate);
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = sdl_callback;
  g_dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (g_dev == 0) {
    std::string why = std::string("cannot open the audio device (") + SDL_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return why;
  }
  return "";
}
}  // namespace

bool audio_out_open_device() {
  audio_out_close();
  std::string failed;
  {
    // The inner scope puts standard error back before the failure is printed below.
    QuietStderr quiet;
    failed = open_device();
  }
  if (!failed.empty()) {
    std::fprintf(stderr, "audio: %s; sound is discarded\n", failed.c_str());
    return false;
  }
  g_sink = AudioSink::device;
  // SDL opens a device paused; the callback starts to run from here.
  SDL_PauseAudioDevice(g_dev, 0);
  return true;
}

void audio_out_open_null() {
  audio_out_close();
  g_sink = AudioSink::null;
}

bool audio_out_open_wav(const char* path) {
  audio_out_close();
  g_wav = std::fopen(path, "wb");
  if (!g_wav) return false;
  write_wav_header(g_wav, 0);
  g_sink = AudioSink::wav;
  return true;
}

void audio_out_open_default(bool headless) {
  if (g_sink != AudioSink::closed) return;
  if (headless || !audio_out_open_device()) audio_out_open_null();
}

void audio_out_close() {
  if (g_sink == AudioSink::device) {
    SDL_CloseAudioDevice(g_dev);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_dev = 0;
  }
  if (g_wav) {
    // The position is the file's length, as samples are only appended: 1044 gives 1000 data bytes.
    long end = std::ftell(g_wav);
    write_wav_header(g_wav, static_cast<u32>(end > 44 ? end - 44 : 0));
    std::fclose(g_wav);
    g_wav = nullptr;
  }
  g_sink = AudioSink::closed;
  g_pushed = 0;
}

AudioSink audio_out_sink() { return g_sink; }

void audio_out_frame() {
  // A device is fed by the callback; rendering here too would take samples away from it.
  if (g_sink != AudioSink::null && g_sink != AudioSink::wav) return;
  s16 buf[kAudioFrameSamples * 2];
  audio_mixer_render(buf, kAudioFrameSamples);
  g_pushed += kAudioFrameSamples;
  if (g_sink == AudioSink::wav) {
    u8 le[sizeof buf];
    for (u32 i = 0; i < kAudioFrameSamples * 2; ++i) store_le16(le + 2 * i, static_cast<u16>(buf[i]));
    std::fwrite(le, 1, sizeof le, g_wav);
  }
}

u64 audio_out_frames_pushed() { return g_pushed; }
