// The renderer's own thread ("gh-render"): gamehost runs the graphics side
// (the runs of command streams, frame-buffer copies and read-backs, the
// window's presentation) on a host thread that holds the GL context for
// good, so that the game's threads neither pay for the replay nor pass the
// context between them. A call crosses synchronously: the caller waits
// until it is done, so exactly one side runs at any time and every effect
// comes in the order it would on the calling thread. From the renderer's
// thread, game code (the draw-sync callback) is run back on the thread
// waiting for it, which may in turn call across again.
#pragma once

// Starts the thread and binds the context there (bind), after the caller
// let it go; release runs there when it stops.
bool gl_thread_start(void (*bind)(), void (*release)());
// Ends the thread (the context is released there) once no call is open.
void gl_thread_stop();
bool gl_thread_running();
// Runs fn(arg) on the renderer's thread and returns when it is done
// (directly when called there, or when the thread does not run).
void gl_thread_call(void (*fn)(void*), void* arg);
// From the renderer's thread: runs fn(arg) on the thread that waits for the
// call in progress (directly anywhere else).
void gl_thread_call_back(void (*fn)(void*), void* arg);

template <class F>
void gl_thread_run(F&& f) {
  gl_thread_call([](void* p) { (*static_cast<F*>(p))(); }, &f);
}
