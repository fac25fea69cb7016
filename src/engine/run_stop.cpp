/*
 * One atomic pointer serves as both stop flag and cause, so a single exchange publishes the two
 * together.
 */
#include "engine/run_stop.h"
#include <atomic>
#include "platform/jx_nand.h"
#include "platform/jx_record.h"

namespace {
// Written by signal handlers: a string literal, set once.
std::atomic<const char*> g_stop_why{nullptr};
// A lock-based atomic could deadlock in a handler that interrupted the lock's holder.
static_assert(std::atomic<const char*>::is_always_lock_free);
}  // namespace

void gh_request_stop(const char* why) {
  const char* none = nullptr;
  g_stop_why.compare_exchange_strong(none, why);
}

const char* gh_stop_requested() { return g_stop_why.load(); }

bool gh_stop_due() { return gh_stop_requested() && !tRECORD_SaveStat && tNAND_Sync(0) == 0; }

void gh_stop_reset() { g_stop_why.store(nullptr); }
