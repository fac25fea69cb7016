// Real modules built by the plug-in build, linked against this test
// program's own exports and entered.
#include "engine/vq_fs.h"
#include "game/game_env.h"
#include "engine/endian.h"
#include "engine/vq_sys.h"
#include "game/obj.h"
#include "script/scp_if.h"
#include "script/scp_place.h"
#include "script/scp_walk.h"
#include "script/scp_find.h"
#include "script/scp_look.h"
#include "script/scp_chara.h"
#include "script/scp_talk.h"
#include "engine/vq_face.h"
#include "sdk/os_arena.h"
#include "tests/engine/test_vq_module_fixture.h"
#include "tests/support/modules/modnpc.h"
#include "tests/support/modules/modtest.h"

namespace {
const ModTestEntry* load(const char* name) { return load_module<ModTestEntry>(name); }

int g_exported_npc1_calls = 0;
void exported_npc1(_TsSys*) { ++g_exported_npc1_calls; }
int g_exported_eye = -1;
void exported_eye(_OBJECT*, s32 anime) { g_exported_eye = anime; }
}  // namespace

// The shared library's functions give way to a scene's own: a module that
// defines npc1_func runs its own, one that does not runs the library's. A
// module's definition also wins over an exported name it shares.
TEST(Module, SceneDefinitionsReplaceTheLibrarysAndWinOverExports) {
  keep_forwarders();
  // What the library's bodies call.
  volatile auto keep_end = &_scp_event_end_ex;
  volatile auto keep_posi = &scp_obj_posi;
  volatile auto keep_move = &scp_obj_move_atb;
  volatile auto keep_turn = &scp_obj_turn2;
  volatile auto keep_shadow = &scp_obj_shadow;
  volatile auto keep_eye_close = &scp_get_motdef_eye_close;
  volatile auto keep_head = &head_rotate2;
  volatile auto keep_seat = &scp_seat_shrink;
  (void)keep_end, (void)keep_posi, (void)keep_move, (void)keep_turn, (void)keep_shadow, (void)keep_eye_close,
      (void)keep_head, (void)keep_seat;
  heap_init();
  install_own_exports({{"_Z9npc1_funcP6_TsSys", static_cast<u32>(reinterpret_cast<uintptr_t>(&exported_npc1))},
                       {"_Z11scp_obj_eyeP7_OBJECTi", static_cast<u32>(reinterpret_cast<uintptr_t>(&exported_eye))}});
  const ModNpcEntry* own = load_module<ModNpcEntry>("scp_src/modnpc_own.dll");
  const ModNpcEntry* lib = load_module<ModNpcEntry>("modnpc_lib.dll");
  ASSERT_NE(own, nullptr);
  ASSERT_NE(lib, nullptr);
  Player1 = nullptr;
  _OBJECT obj{};
  _TsSys task{};
  task.work = &obj;

  obj.stat = OBJ_STAT_EVENT;
  own->npc1(&task);  // the scene's own: keeps the talk
  EXPECT_EQ(obj.stat, u32(OBJ_STAT_EVENT));
  EXPECT_EQ(*own->func_flag, 1);
  own->npc2(&task);  // the library's, in the same module: ends it
  EXPECT_EQ(obj.stat, 0u);

  obj.stat = OBJ_STAT_EVENT;
  lib->npc1(&task);
  EXPECT_EQ(obj.stat, 0u);
  EXPECT_EQ(*lib->func_flag, 0);
  EXPECT_EQ(g_exported_npc1_calls, 0);
  // Each module has its own globals, as written.
  EXPECT_NE(own->func_flag, lib->func_flag);
  EXPECT_EQ(*own->sib_petmsg, 1);
  EXPECT_EQ(*lib->sib_petmsg, 1);

  // The motion set-up: the scene's own records the motion; the library's
  // copy (not the main program's, which sets a model's eyes itself) closes
  // the eyes through the eye operation, even of an object without a model.
  own->set_motion(&obj, 107, 1, 0);
  EXPECT_EQ(*own->func_flag, 107);
  EXPECT_EQ(g_exported_eye, -1);
  lib->set_motion(&obj, 107, 1, 0);
  EXPECT_EQ(g_exported_eye, 2);
  EXPECT_EQ(*lib->func_flag, 0);

  // The library's walk start in module code (its atan2f from the runtime
  // forwarders): after a loaded save the object turns to the point at -x.
  // Its talk (the event bit) stops the walk after its first step.
  *lib->init_func_flag = 1;
  f32 point[1][4] = {{-10, 0, 0, 0}};
  s32 done = 0;
  obj.stat = OBJ_STAT_EVENT;
  lib->move_npos(&obj, 1, point, 102, 0.0f, 1, &done);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(obj.rot[1], 16384, 1);
}

TEST(Module, LinksCallsEngineAndKeepsItsOwnState) {
  keep_forwarders();
  heap_init();
  install_own_exports();
  const ModTestEntry* a = load("modtest_a.dll");
  const ModTestEntry* b = load("modtest_b.dll");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->count(2), 42);
  EXPECT_EQ(a->count(1), 43);
  EXPECT_EQ(b->count(1), 8);  // each module has its own data
  EXPECT_EQ(a->hash("abc"), 0xE925D7BCu);
  GameFlag = 0x1234;
  EXPECT_EQ(b->read_flag(), 0x1234);
  void* p = a->alloc(100);
  EXPECT_NE(p, nullptr);
  EXPECT_TRUE(vq_is_heap(p));
}

// Found by fuzz/elf from the disc's scene268.dll: with .text moved onto the
// section headers, its first relocation rewrote .text's own offset and the
// next one wrote far outside the image. Such an image is refused unpatched.
// Made here from the loader's test module, whose layout does not change with
// the scenes (moved by the same rule, a grown scene268's .text ends past the
// image and is refused by the bounds check before the overlap check).
TEST(Module, TextMovedOntoItsOwnSectionHeaderIsRefused) {
  OSResetMemoryForTest();
  heap_init();
  install_own_exports();
  auto file = read_whole_file(std::string(GH_DISC_DIR) + "/dll/modtest_a.dll");
  const ElfFileInfo info = elf_read_file(file);
  const u64 shoff = load_le32(&file[40]);
  auto header = [&](size_t i) { return &file[shoff + i * 64]; };
  size_t text = 0, rela = 0;
  for (size_t i = 0; i < info.sections.size(); ++i) {
    if (info.sections[i].name == ".text") text = i;
    if (info.sections[i].type == 4 && load_le32(header(i) + 44) == text && text) rela = i;
  }
  ASSERT_TRUE(text && rela);
  const u64 first_offset = load_le32(&file[load_le32(header(rela) + 24)]);
  const u64 own_offset_field = shoff + text * 64 + 24;
  ASSERT_GE(own_offset_field, first_offset);
  store_le32(header(text) + 24, static_cast<u32>(own_offset_field - first_offset));

  constexpr u32 kGuard = 4096;
  const u32 size = static_cast<u32>(file.size());
  auto* image = static_cast<u8*>(_vq_malloc(size + kGuard));
  std::memcpy(image, file.data(), size);
  std::memset(image + size, 0xEE, kGuard);
  ElfLinkReport r{};
  EXPECT_EQ(elf_link(image, size, size, &r), nullptr);
  EXPECT_STREQ(r.malformed, "sections overlap");
  EXPECT_EQ(std::memcmp(image, file.data(), size), 0);  // nothing patched
  for (u32 i = 0; i < kGuard; ++i) ASSERT_EQ(image[size + i], 0xEE) << i;
}
