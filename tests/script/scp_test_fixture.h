// The field-object fixture for the script runtime's tests: its helpers open
// to the tables of cases, and the developer lines of earlier tests gone.
#pragma once
#include <cstring>
#include "game/debug_print.h"
#include "tests/game/test_obj_fixture.h"

class ScpObjTest : public ObjTest {
 public:
  using LoaderTest::frame;
  using LoaderTest::frames;
  using LoaderTest::has_dev_line;
  using LoaderTest::trace_count;
  using ObjTest::in_task;

 protected:
  void SetUp() override {
    ObjTest::SetUp();
    std::memset(err_print_buf, 0, sizeof err_print_buf);
  }
};
