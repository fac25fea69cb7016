// Field objects: creation defaults and the ring, the 64-object limit, packs
// shared by waiting objects, release (leader, map object, twice, by id, all)
// with the heap back as before, module tasks, and the operations on all
// objects.
#include <cstdint>
#include <vector>
#include "battle/bhit.h"
#include "battle/btl_if.h"
#include "engine/vq_dll.h"
#include "engine/vq_fs_ext.h"
#include "engine/vq_gs_mdl.h"
#include "engine/vq_sdw.h"
#include "game/fy_atb.h"
#include "tests/game/test_atb_fixture.h"
#include "tests/game/test_obj_fixture.h"

namespace {
// Checks how field objects are created, linked, shared and released, by reading the ring around
// ObjectRoot, the counter total_obj_max, the heap block count and the trace lines. Bare objects
// come straight from obj_create. Objects with a pack are made inside tasks, where creation can
// wait for the load, and they come back through g_a and g_b because the task lambdas capture
// nothing. Later tests add what hangs on an object, such as hit volumes, module tasks and script
// tasks, and check that the release ends it.
const f32 kAt[4] = {10.0f, 20.0f, 30.0f, 1.0f};
_OBJECT* g_a;
_OBJECT* g_b;

TEST_F(ObjTest, ABareObjectHasItsDefaultsAndGoesFirstInTheRing) {
  _OBJECT* a = obj_create(5);
  _OBJECT* b = obj_create(6);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(total_obj_max, 2);
  // A new object is linked directly behind ObjectRoot. After ids 5 and 6 the walk is root, 6, 5,
  // root, so ObjectRoot.prev is the oldest object.
  EXPECT_EQ(ObjectRoot.next, b);
  EXPECT_EQ(b->next, a);
  EXPECT_EQ(a->next, &ObjectRoot);
  EXPECT_EQ(ObjectRoot.prev, a);
  EXPECT_EQ(a->prev, b);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a->scale[i], 1.0f);
    EXPECT_EQ(a->color[i], 1.0f);
    EXPECT_EQ(a->light_scale[i], 1.0f);
  }
  EXPECT_EQ(a->id, 5);
  EXPECT_EQ(a->model_id, -1);
  EXPECT_EQ(a->motlnk.spd, 0.25f);
  EXPECT_EQ(a->motlnk.t, 0.0f);
  EXPECT_EQ(a->fspd, 1.0f);
  EXPECT_EQ(a->shadow_col, 64);
  EXPECT_EQ(a->outline_col, 0x161605FFu);
  EXPECT_EQ(a->friction, 0.85f);
  EXPECT_EQ(a->atb_index, -1);
  EXPECT_EQ(a->turn_mot, 102);
  EXPECT_EQ(a->stat, 0u);
  EXPECT_EQ(a->mdl, nullptr);
}

TEST_F(ObjTest, AFailedRecordAllocationGivesNullAndKeepsTheCount) {
  std::vector<void*> held;
  // Fills the heap from 16 MB blocks down to 16 bytes, taking each size until it fails, so that no
  // gap is left for an object record. The checks below must run before the blocks are given back.
  for (u32 size = 1u << 24; size >= 16; size /= 2)
    while (void* p = _vq_malloc(size)) held.push_back(p);
  EXPECT_EQ(obj_create(1), nullptr);
  EXPECT_EQ(total_obj_max, 0);
  EXPECT_EQ(live(), 0);
  for (void* p : held) _vq_free(p);
}

TEST_F(ObjTest, WithSixtyFourAliveAPlacedCharacterIsRefusedAndItsPackStays) {
  for (int i = 0; i < 64; ++i) ASSERT_NE(obj_create(i), nullptr);
  EXPECT_EQ(obj_create(64), nullptr);
  // The limit refuses the object, not its data: pack 2001 is still loaded and stays listed as a
  // ready scene pack.
  in_task([] { g_a = obj_create_set(1, 2001, 0, kAt, 0); });
  EXPECT_EQ(g_a, nullptr);
  EXPECT_EQ(total_obj_max, 64);
  _OBJECT_DATA_PACK* p = obj_data_find(2001);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->proc, OBJ_DATA_READY);
  EXPECT_EQ(p->type, OBJ_DATA_SCENE);
}

TEST_F(ObjTest, TwoObjectsWaitingForOneLoadShareThePackWithTheirOwnClones) {
  // The globals keep their pointers from earlier tests. Without this reset the wait below could
  // end before either task has made its object.
  g_a = g_b = nullptr;
  // The two 0x4000 are unrelated: the first comes back as the object's rot[1], the second is an
  // argument of _TsCreate.
  _TsCreate(&TsCtrlGrp0, [](_TsSys* t) { g_a = obj_create_set(1, 2001, 3, kAt, 0x4000); TsDoneOne(t); }, 0x4000);
  _TsCreate(&TsCtrlGrp0, [](_TsSys* t) { g_b = obj_create2(2, 2001); TsDoneOne(t); }, 0x4000);
  ASSERT_TRUE(run_until([] { return g_a && g_b; }));
  EXPECT_EQ(g_a->data, g_b->data);
  EXPECT_EQ(g_a->data, obj_data_find(2001));
  ASSERT_TRUE(g_a->mdl && g_b->mdl);
  // Three models exist here, the pack's and one clone for each object. The motion lists are not
  // cloned: mol and mol_m are the pack's own pointers.
  EXPECT_NE(g_a->mdl, g_b->mdl);
  EXPECT_NE(g_a->mdl, g_a->data->mdl);
  EXPECT_EQ(g_a->mdl_ori, g_a->mdl);
  EXPECT_EQ(g_a->mol, g_a->data->mol);
  EXPECT_EQ(g_a->mol_m, g_a->data->mol_m);
  EXPECT_EQ(g_a->model_id, 2001);
  // The placed character's defaults.
  EXPECT_EQ(g_a->stat, 0x30Bu);
  EXPECT_EQ(g_a->group, 3);
  EXPECT_EQ(g_a->r, 4.0f);
  EXPECT_EQ(g_a->char_r, 4.0f);
  EXPECT_EQ(g_a->talk_r, 20.0f);
  EXPECT_EQ(g_a->speed, 1.2f);
  EXPECT_EQ(g_a->rot[1], 0x4000);
  EXPECT_EQ(g_a->pos[0], 10.0f);
  EXPECT_EQ(g_a->pos[1], 20.0f);  // no attribute map: the height stays
  EXPECT_EQ(g_b->stat, 0u);
  int reads = 0;
  for (const auto& l : trace()) reads += l == "obj data read 2001 type 2 btl/2001.btl";
  EXPECT_EQ(reads, 1);
  EXPECT_GE(trace_at("obj created 1 model 2001 live 1"), 0);
  EXPECT_GE(trace_at("obj created 2 model 2001 live 2"), 0);
}

TEST_F(ObjTest, APackWithoutAModelGivesAnObjectWithoutOne) {
  in_task([] { g_a = obj_create2(1, 2001); });
  _OBJECT_DATA_PACK* p = obj_data_find(2001);
  _PS2_MODEL* mdl = p->mdl;
  // The first creation has loaded the pack, so taking its model away now affects only the second
  // one. The pointer is put back before the checks, so a failing assertion cannot leave the pack
  // without its model.
  p->mdl = nullptr;
  in_task([] { g_b = obj_create2(2, 2001); });
  p->mdl = mdl;
  ASSERT_NE(g_b, nullptr);
  EXPECT_EQ(g_b->mdl, nullptr);
  EXPECT_EQ(g_b->mdl_ori, nullptr);
  EXPECT_TRUE(has_dev_line("obj 2: object data 2001 has no model"));
  EXPECT_EQ(CalcMotionObject(g_b), 0);  // nothing to pose or draw
  obj_motion_draw(g_b);
}

TEST_F(ObjTest, ReleaseClearsTheLeaderAndTheMapObjectAndASecondReleaseChangesNothing) {
  _OBJECT* a = obj_create(1);
  _OBJECT* b = obj_create(2);
  _OBJECT* c = obj_create(3);
  b->stat |= OBJ_STAT_LEADER;
  Player1 = b;
  MapObject = b;
  // The ring is 3, 2, 1 at this point, so the release takes out the middle object and must join 3
  // and 1 in both directions.
  obj_release(b);
  EXPECT_EQ(Player1, nullptr);
  EXPECT_EQ(MapObject, nullptr);
  // The record can still be read after obj_release: it is unlinked and marked by dest, and its
  // memory goes later, in obj_all_release.
  EXPECT_EQ(b->dest, 1);
  EXPECT_EQ(total_obj_max, 2);
  EXPECT_EQ(c->next, a);
  EXPECT_EQ(a->prev, c);
  // MapObject now names a living object, so a second release that cleared it without comparing
  // would show up here.
  MapObject = a;
  obj_release(b);
  obj_release(nullptr);
  EXPECT_EQ(total_obj_max, 2);
  EXPECT_EQ(live(), 2);
  EXPECT_EQ(c->next, a);
  EXPECT_EQ(a->prev, c);
  EXPECT_EQ(MapObject, a);
  EXPECT_GE(trace_at("obj released 2 live 2"), 0);
}

TEST_F(ObjTest, ReleaseByIdTakesEveryObjectWithTheId) {
  obj_create(7);
  _OBJECT* keep = obj_create(8);
  // The ring becomes 7, 7, 8, 7. Two neighbours share the id and one more stands behind the object
  // to keep, so the walk has to survive removing the object it stands on and go on to the end.
  obj_create(7);
  obj_create(7);
  obj_id_release(7);
  EXPECT_EQ(total_obj_max, 1);
  EXPECT_EQ(ObjectRoot.next, keep);
  EXPECT_EQ(ObjectRoot.prev, keep);
}

TEST_F(ObjTest, ReleasingAllFreesTheFieldSlotAndTheParkedRecords) {
  in_task([] { g_a = obj_create2(1, 2001); });  // the pack stays: its blocks are counted before
  obj_release(g_a);
  obj_all_release();
  // Counted after the first load and a full release, so the pack's blocks are in the number. The
  // field slot is allocated after this, and obj_all_release has to free it for the counts to
  // match.
  const s32 before = blocks();
  auto* slot = static_cast<_FLD_SLOT*>(_vq_malloc(sizeof(_FLD_SLOT)));
  std::memset(slot, 0, sizeof *slot);
  slot->proc = 2;  // installed, without a field
  CurrentFld = slot;
  in_task([] {
    for (int i = 0; i < 3; ++i) obj_create_set(i, 2001, 0, kAt, 0);
  });
  // Parks the newest record, id 2, so the full release finds both listed and parked records to
  // free.
  obj_release(ObjectRoot.next);
  obj_create(9);
  obj_all_release();
  EXPECT_EQ(CurrentFld, nullptr);
  EXPECT_EQ(total_obj_max, 0);
  EXPECT_EQ(live(), 0);
  EXPECT_EQ(obj_all_release_flag, 0);
  EXPECT_EQ(blocks(), before);
  EXPECT_GE(trace_at("obj all released"), 0);
}

TEST_F(ObjTest, TheBattleCleanUpDropsShadowsClearsThePlayersAndReleasesObjectsAndSceneData) {
  in_task([] { g_a = obj_create_set(1, 2001, 0, kAt, 0); });
  ASSERT_NE(g_a, nullptr);
  Player1 = g_a;
  Player2 = obj_create(2);
  obj_data_read(2002, OBJ_DATA_RESIDENT, 0);
  // obj_data_read returns before the files are in. Waiting here makes 2002 a finished resident
  // pack when the clean-up meets it.
  ASSERT_TRUE(run_until([] { return ObjectDataReadSmf == 0; }));
  _PS2_MODEL shadow_model{};
  DrawMdlShadow(&shadow_model, 0, 1.0f, nullptr);
  ASSERT_NE(ShadowBuf.next, nullptr);
  // One volume belongs to the object's model and one to nobody. Releasing objects takes only the
  // first kind, so the clean-up has to delete the rest itself.
  bhit_cre(bhit_get_id(), 0, 0, -1, g_a->mdl_ori);
  bhit_cre(bhit_get_id(), 2, 0, -1, nullptr);  // a world volume without an owner
  battle_free();
  EXPECT_EQ(bhit_root.wait, 0.0f);  // every hit volume deleted
  EXPECT_EQ(bhit_root.next, &bhit_root);
  EXPECT_EQ(ShadowBuf.next, nullptr);  // the queued shadows dropped
  EXPECT_EQ(Player1, nullptr);
  EXPECT_EQ(Player2, nullptr);
  EXPECT_EQ(total_obj_max, 0);
  EXPECT_EQ(live(), 0);
  EXPECT_EQ(obj_data_find(2001), nullptr);  // the scene's
  EXPECT_NE(obj_data_find(2002), nullptr);  // the party's stays
}

TEST_F(ObjTest, ReleasingAnObjectDeletesTheHitVolumesOnItsModel) {
  in_task([] { g_a = obj_create_set(1, 2001, 0, kAt, 0); });
  ASSERT_NE(g_a, nullptr);
  ASSERT_NE(g_a->mdl_ori, nullptr);
  bhit_cre(bhit_get_id(), 0, 0, -1, g_a->mdl_ori);
  bhit_cre(bhit_get_id(), 0, 0, -1, g_a->mdl_ori);
  _BHIT_INFO* other = bhit_cre(bhit_get_id(), 2, 0, -1, nullptr);
  obj_release(g_a);
  // The root's wait field holds the number of volumes: of three, the two on the released model are
  // gone and the ownerless one remains.
  EXPECT_EQ(bhit_root.wait, 1.0f);
  EXPECT_EQ(bhit_root.next, other);
  // The volume without an owner outlives every object release, so it is deleted by hand to keep it
  // out of later tests.
  bhit_all_delete();
}

// The user word the module's control function counts up.
std::uintptr_t runs(const _OBJECT* o) { return reinterpret_cast<std::uintptr_t>(o->user); }

TEST_F(ObjTest, APackModuleRunsOneTaskPerObjectEndedAtItsRelease) {
  modules();
  from_disc("btl/1031.btl");
  from_disc("dll/modobj.dll", "dll/obj_1031.dll");
  in_task([] {
    g_a = obj_create2(1, 1031);
    g_b = obj_create2(2, 1031);
  });
  ASSERT_TRUE(g_a && g_b);
  ASSERT_TRUE(g_a->tp && g_b->tp);
  EXPECT_NE(g_a->tp, g_b->tp);
  // The task's work pointer leads the module's control function to its own object, which is how
  // two tasks of one module keep separate counts.
  EXPECT_EQ(g_a->tp->work, g_a);
  TsGrpExec(&TsCtrlBGrp2);
  TsGrpExec(&TsCtrlBGrp2);
  EXPECT_EQ(runs(g_a), 2u);
  EXPECT_EQ(runs(g_b), 2u);
  obj_release(g_a);
  EXPECT_EQ(g_a->tp, nullptr);
  TsGrpExec(&TsCtrlBGrp2);
  // The first object's count stays at 2 while the second goes to 3, so only the released object's
  // task has ended.
  EXPECT_EQ(runs(g_a), 2u);
  EXPECT_EQ(runs(g_b), 3u);
  // The records are freed with the release: the module task's end shows in its group.
  const s32 tasks = TsCtrlBGrp2.cnt;
  // Only one task is left to end, since the first object's went with its own release. The count
  // therefore drops by one, not two.
  obj_all_release();
  EXPECT_EQ(TsCtrlBGrp2.cnt, tasks - 1);
}

// An object released by its own script task: the release ends the script
// task last (it does not come back from that), so the module task ends too.
TEST_F(ObjTest, AnObjectReleasedByItsScriptTaskEndsItsModuleTask) {
  modules();
  from_disc("btl/1031.btl");
  from_disc("dll/modobj.dll", "dll/obj_1031.dll");
  in_task([] { g_a = obj_create2(1, 1031); });
  ASSERT_TRUE(g_a && g_a->tp);
  TsGrpExec(&TsCtrlBGrp2);
  ASSERT_EQ(runs(g_a), 1u);
  // There is no TsDoneOne here, unlike in the other task lambdas, because the release itself ends
  // the task it is running in.
  g_a->tp_scp = _TsCreate(&TsCtrlGrp1, [](_TsSys*) { obj_release(g_a); }, 0x4000);
  TsGrpExec(&TsCtrlGrp1);
  EXPECT_EQ(g_a->dest, 1);
  EXPECT_EQ(g_a->tp, nullptr);
  TsGrpExec(&TsCtrlBGrp2);
  TsGrpExec(&TsCtrlBGrp2);
  EXPECT_EQ(runs(g_a), 1u) << "the module task ran on after its object's release";
}

TEST_F(ObjTest, AModuleWithoutAControlWordStartsNoTask) {
  modules();
  from_disc("btl/1031.btl");
  from_disc("dll/modobj_none.dll", "dll/obj_1031.dll");
  in_task([] { g_a = obj_create2(1, 1031); });
  ASSERT_NE(g_a, nullptr);
  // Shows that the module did load, so the null task below comes from the missing control word and
  // not from a missing file.
  ASSERT_NE(g_a->data->dll, nullptr);
  EXPECT_EQ(g_a->tp, nullptr);
}

TEST_F(ObjTest, StatusBracketsAndPositionsActOnEveryObject) {
  _OBJECT* a = obj_create(1);
  obj_stat_clr();  // without a del: stat_tmp, zero for a new object
  EXPECT_EQ(a->stat, 0u);
  a->stat = 0x30B;
  _OBJECT* b = obj_create(2);
  b->stat = 0x1;
  // Saves each status in stat_tmp and then clears the bit: 0x30B becomes 0x30A and 0x1 becomes 0.
  // obj_stat_clr puts the saved words back, so the two calls belong together as a pair.
  obj_stat_del(0x1);
  EXPECT_EQ(a->stat, 0x30Au);
  EXPECT_EQ(b->stat, 0u);
  obj_stat_clr();
  EXPECT_EQ(a->stat, 0x30Bu);
  EXPECT_EQ(b->stat, 0x1u);
  a->pos[0] = 3.0f;
  obj_pos_push_all();
  a->pos[0] = 9.0f;
  obj_pos_pop_all();
  EXPECT_EQ(a->pos[0], 3.0f);
}

TEST_F(ObjTest, HeightForAllKeepsYWithoutTheFloorBitButRefreshesTheTriangle) {
  AtbSource s;
  atbtest::flat(s, 5.0f);
  atb_init(atbtest::heap_copy(atb_build(s)));
  ASSERT_NE(g_atb_hd, nullptr);
  _OBJECT* on = obj_create(1);
  _OBJECT* off = obj_create(2);
  on->stat = OBJ_STAT_FLOOR;
  for (_OBJECT* o : {on, off}) {
    o->pos[0] = o->pos[2] = 10.0f;
    o->pos[1] = 20.0f;
  }
  obj_set_height_all();
  EXPECT_EQ(off->pos[1], 20.0f);
  // A new object starts with atb_index -1, so a value from 0 up proves that the floor was searched
  // for this object too.
  EXPECT_GE(off->atb_index, 0);
  EXPECT_GE(on->atb_index, 0);
  EXPECT_EQ(on->pos[1], 5.0f);  // on the floor
  // The attribute map is global. Left loaded, it would move objects in tests that expect their
  // height to stay.
  atb_term(0);
}
}  // namespace
