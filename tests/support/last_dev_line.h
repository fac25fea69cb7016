// The newest line of the developer message list, or "" when it is empty.
#pragma once
#include <string>
#include "game/debug_print.h"

inline std::string last_dev_line() {
  if (!err_print_buf_max) return "";
  return err_print_buf[(err_print_buf_cur + kErrPrintLines - 1) % kErrPrintLines];
}
