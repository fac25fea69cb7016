// A fresh machine with the heaps, the 47 program-list heads and the 17 task
// groups with their anchors, for tests of tasks and program lists.
#pragma once
#include <gtest/gtest.h>
#include "engine/s_system.h"
#include "engine/vq_alloc.h"
#include "engine/vq_sys.h"
#include "sdk/os_arena.h"

struct TaskSystemTest : testing::Test {
  void SetUp() override {
    OSResetMemoryForTest();
    heap_init();
    InitListAll();
    InitVqTsCommonGrp();
  }
};
