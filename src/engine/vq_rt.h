// The console print of the C runtime forwarders (engine/vq_rt.cpp), for
// gamehost's own callers: nothing on screen, the text into the trace.
#pragma once

extern "C" int gh_rt_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
