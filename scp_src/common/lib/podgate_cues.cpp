// The sound cues of the pod animations: one routine driven by a table of
// cues per animation (podgate2_sub_func, podgate2_sp_sub_func,
// podworld_sub_func). A cue fires once, when the sub-field's frame has
// passed its frame.
#include "base/dev_line.h"
#include "platform/snd_if.h"
#include "scp_src/common/scene.h"

namespace {
// Turns the frame of a running pod animation into sounds, changes of visibility and progress
// marks. The three task functions differ only in their tables and sub-fields; scp_pod_cue_func
// picks the departure or arrival side by pod_check_flag and hands the frame to scp_pod_cues. The
// marks go to pod_check_sound, where a script such as the station's boarding waits for them, and
// passing the last cue clears pod_check_flag.
constexpr PodCue kGate2Out[] = {
    {0, 430, POD_CUE_KEEP_SE},  {220, 431, POD_CUE_STOP_SE}, {280, 432, POD_CUE_MARK1},
    {500, 432, 0},              {625, 433, POD_CUE_HIDE | POD_CUE_MARK2}, {660, 434, 0}};
constexpr PodCue kGate2In[] = {
    {0, 430, POD_CUE_KEEP_SE}, {220, 431, POD_CUE_STOP_SE | POD_CUE_SHOW | POD_CUE_PET_HIDE}, {280, 432, 0}};
constexpr PodCue kSpOut[] = {
    {95, 432, POD_CUE_MARK1}, {340, 432, 0}, {455, 433, POD_CUE_HIDE | POD_CUE_MARK2}, {485, 434, 0}};
constexpr PodCue kSpIn[] = {
    {150, 431, POD_CUE_SHOW | POD_CUE_PET_HIDE | POD_CUE_MARK1}, {240, 432, POD_CUE_MARK2}, {510, 432, 0},
    {630, 433, POD_CUE_MARK0}};
constexpr PodCue kWorldOut[] = {
    {110, 432, POD_CUE_MARK1}, {380, 432, 0}, {510, 433, POD_CUE_HIDE | POD_CUE_MARK2}, {550, 434, 0}};
constexpr PodCue kWorldIn[] = {{240, 431, POD_CUE_SHOW}, {395, 432, POD_CUE_MARK1}, {665, 432, 0}, {785, 433, 0}};

template <size_t N>
constexpr PodCueTable table(const PodCue (&c)[N]) {
  return {c, s32(N)};
}

void party_visible(s32 sw) {
  scp_obj_visible(Player1, sw);
  scp_obj_visible_party(Player1, sw);
}

void fire(const PodCue& c) {
  const s32 hd = PlaySe(1, c.se);
  if (c.extra & POD_CUE_KEEP_SE) se_fld = hd;
  // The handle kept by an earlier KEEP_SE cue is stopped once; -1 afterwards says that none is
  // held.
  if ((c.extra & POD_CUE_STOP_SE) && se_fld >= 0) {
    StopSe(se_fld, 0);
    se_fld = -1;
  }
  if (c.extra & POD_CUE_HIDE) party_visible(0);
  if (c.extra & POD_CUE_SHOW) party_visible(1);
  // Comes after the show on purpose: the cue at frame 220 carries both, and showing the party last
  // could bring the pet back.
  if ((c.extra & POD_CUE_PET_HIDE) && sib_petflag == 1)
    if (_OBJECT* pet = scp_find_object_party(Player1, 3)) scp_obj_visible(pet, 0);
  if (c.extra & POD_CUE_MARK0) pod_check_sound = 0;
  if (c.extra & POD_CUE_MARK1) pod_check_sound = 1;
  if (c.extra & POD_CUE_MARK2) pod_check_sound = 2;
}
}  // namespace

// The order matters: tables lie in pairs, departure then arrival, and are found by first_table +
// kind - 1. The pod world's arrival is 4 + 2 - 1 = 5.
SCP_LIB extern const PodCueTable pod_cue_tables[kPodCueTables] = {
    table(kGate2Out), table(kGate2In), table(kSpOut), table(kSpIn), table(kWorldOut), table(kWorldIn),
};

// Fired marks by cue index: sound_on for the departure, sound_on2 for the arrival.
SCP_LIB s32 sound_on[kPodCuesMax] = {};
SCP_LIB s32 sound_on2[kPodCuesMax] = {};
SCP_LIB s32 se_fld = -1;

SCP_LIB void scp_pod_cues(const PodCueTable& t, s32 frame, s32* fired) {
  // The test is strict, so a cue at frame 0 fires from frame 1 on. If the animation skipped
  // frames, the cues passed fire together in table order.
  for (s32 i = 0; i < t.n && i < kPodCuesMax; ++i)
    if (!fired[i] && frame > t.cues[i].frame) {
      fired[i] = 1;
      fire(t.cues[i]);
    }
  // The last row stands for the end of the animation, so a table must be in rising order of
  // frames. With the flag at 0, later calls of scp_pod_cue_func return early.
  if (t.n > 0 && frame > t.cues[t.n - 1].frame) pod_check_flag = 0;
}

SCP_LIB void scp_pod_cue_func(_TsSys* task, s32 first_table, _SCP_SUBFLD* out, _SCP_SUBFLD* in) {
  if (scp_end_when_requested(task)) return;
  while (MainFuncInitFlag != 1) TsWait(1);
  const s32 kind = pod_check_flag;
  if (kind != 1 && kind != 2) return;
  _SCP_SUBFLD* sub = kind == 1 ? out : in;
  s32 frame;
  if (sub && sub->fld) {
    frame = scp_subfld_frame(sub);
  } else {
    // Without its animation the cues would never come and the journey
    // would wait for ever: they all fire now.
    gh_dev_line("pod cues: animation %d has no sub-field; every cue fires", kind);
    frame = 0x7fffffff;
  }
  scp_pod_cues(pod_cue_tables[first_table + kind - 1], frame, kind == 1 ? sound_on : sound_on2);
}

SCP_LIB void podgate2_sub_func(_TsSys* task) { scp_pod_cue_func(task, 0, pod_fld, pod_fld); }
// The special pod has a sub-field for each direction, while the ordinary station keeps whichever
// one it loaded in pod_fld.
SCP_LIB void podgate2_sp_sub_func(_TsSys* task) { scp_pod_cue_func(task, 2, pod_fld, pod_fld2); }
SCP_LIB void podworld_sub_func(_TsSys* task) { scp_pod_cue_func(task, 4, c_pod_world, c_pod_world2); }
