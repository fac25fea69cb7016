// Where the mixer's frames go. In a window run the SDL2 audio device pulls
// them on its own thread; headless, the sound library's per-frame update
// pushes one game frame (1600 stereo frames) into a null sink or a WAV file,
// so headless runs and tests are deterministic and never wait on a clock.
#pragma once
#include "base/types.h"

enum class AudioSink { closed, null, wav, device };

// Opens the SDL2 audio device; false (and nothing open) when it cannot.
bool audio_out_open_device();
void audio_out_open_null();
// 48 kHz stereo 16-bit WAV; the header is completed on close.
bool audio_out_open_wav(const char* path);
// Opens the device for a window run, the null sink headless; does nothing
// when a sink is already open (a test may have opened a WAV file first).
void audio_out_open_default(bool headless);
void audio_out_close();
AudioSink audio_out_sink();
// Called once per game frame by the sound library after it published the
// voices: push sinks render one frame's worth here.
void audio_out_frame();
// Stereo frames rendered into a push sink so far.
u64 audio_out_frames_pushed();
