// A module calling an operation that gamehost does not have: its build
// must fail (the object is linked, mkmod refuses it).
void gh_no_such_operation(int n);

namespace {
void main_ctrl() { gh_no_such_operation(1); }
}  // namespace

extern "C" void (*_DLL_ENTRY())() { return main_ctrl; }
