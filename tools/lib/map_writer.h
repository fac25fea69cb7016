// Writer of field chunk files (".map", docs/formats/map.md) from parts,
// models (model writer descriptions), textures, tracks and tables, in either
// byte order, through the records' layouts; and of the common model pack.
#pragma once
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "base/types.h"
#include "engine/vq_fld.h"
#include "game/fy_atb.h"
#include "tools/lib/mdl_writer.h"

// 0 plain, 1 SL00, 2 SL01.
enum class MapPack : u8 { Plain, Sl00, Sl01 };

struct MapModel {
  std::string name;           // the record's name and the model's
  MdlDesc mdl;                // written with mdl_build, named `name`
  s32 flag = 0;               // FMDL_* (0x1000 is run-time only)
  s32 common_id = 0;
  std::optional<_FLD_MDL_EXT> ext;
  std::vector<_ATB_KAB> walls;  // a wall chunk when not empty
  MapPack pack = MapPack::Plain;
};

struct MapPart {
  f32 pos[3] = {};
  f32 rot[3] = {};  // radians
  f32 scl[3] = {1, 1, 1};
  s32 mdl_id = 0;
  s32 id = -1;  // -1: the part's index
  s32 uid = 0;
  s32 flag = 0;  // FOBJ_*
  s32 pri = 0;
  f32 far_clip = 0;
};

// A track: keys are runs of 32-bit words (the first the frame), key_size
// bytes each.
struct MapTrack {
  s16 flag = 0;
  s16 repeat_num = -1;
  s16 start_delay = 0;
  s16 repeat_delay = 0;
  s32 cur_frame = 0;
  s32 end_frame = 0;
  s32 obj_id = 0;
  s32 restore_start_delay = 0;  // _start_delay
  s32 restore_repeat_num = 0;   // _repeat_num
  u32 key_size = 0;
  std::vector<std::vector<u32>> keys;
};
// Key words of a key record.
template <class K>
std::vector<u32> map_key(const K& k) {
  static_assert(sizeof(K) % 4 == 0);
  std::vector<u32> w(sizeof(K) / 4);
  std::memcpy(w.data(), &k, sizeof(K));
  return w;
}

struct MapTexture {
  std::vector<u8> file;  // TPL or "TPLE"
  MapPack pack = MapPack::Plain;
};

struct MapPalette {
  s16 flag = 0;  // 0: 16-entry keys, else 256
  std::vector<std::pair<s16, std::vector<s16>>> keys;  // frame, clut words
};

struct MapEtc {
  u8 bg_color[4] = {0, 0, 0, 0};
  f32 fov = 0, height = 0, dist = 0;
  f32 limit_r = 0, limit_l = 0, limit_u = 0, limit_d = 0;
};

struct MapDesc {
  std::string name;
  s32 flag = 0;             // field flags of the header (FLD_MACHINE_ORDER is set for big_endian)
  bool big_endian = false;
  std::vector<MapPart> parts;
  std::vector<MapModel> models;
  std::optional<MapEtc> etc;
  std::optional<std::array<f32, 6>> opt;
  std::vector<_FLD_SEQ_OBJ> seq;                 // FSEq, written when not empty
  std::vector<std::vector<MapTrack>> seq_data;   // one FSQd per entry
  std::optional<std::vector<MapTrack>> emv, pmv; // FEMv, FPMv
  std::vector<MapTrack> lgt, lgt2, fog, fog2;    // one chunk per track
  std::vector<MapPalette> pam;                   // FPAM when not empty
  std::vector<_FLD_PLP_DATA> plp;                // FPLP when not empty
  std::vector<_FLD_TEX_TBL_DATA> tex_tbl;        // FTTB when not empty
  std::vector<_FLD_CROSS_DATA> cross;            // FCRS when not empty
  std::vector<MapTexture> tex;                   // FTEX when not empty
  // The images of each list (models, textures) are laid compressed ones
  // first, so that the format's reuse rule (a compressed image decoded over
  // the bytes from the list's first image on when it fits before its own)
  // never decodes over a plain image, which stays in place. True lays them
  // in list order: for the tests of readers given other layouts.
  bool images_as_listed = false;
};

// The whole image. Throws std::invalid_argument on what the format cannot hold.
std::vector<u8> map_build(const MapDesc& d);

// The common model pack: entry k (named after its model) is the field image
// of common model k + 1.
std::vector<u8> common_pack_build(const std::vector<std::pair<std::string, std::vector<u8>>>& fields);

// The disc's samples (tools/disc/fields.cpp), for the tests as well.
MapDesc map_sample_t01();
// The sample scene tst01's copy: t01 with its common objects.
MapDesc map_sample_tst01();
// The sample's tracks, lights, fog, palette timing and the parts they move.
void map_sample_t01_play(MapDesc& d);
// The sample's ramp, platform, gate and outer walls.
void map_sample_t01_ground(MapDesc& d);
MapDesc map_sample_btl00();
std::vector<u8> common_pack_sample();
inline constexpr s32 kCommonDoorL = 85;  // "ytobira01b"
inline constexpr s32 kCommonDoorR = 86;  // "ytobira01c"
inline constexpr int kCommonEntries = 153;
// t01's neighbour "map/test/t01/t02".
MapDesc map_sample_t02();
MapDesc map_sample_bedroom();
// The scripts' sample sub-field "common/system/test_sub01.map".
MapDesc map_sample_sub01();
// The elevator floors: 0 "tst03", 1 "tst04" (its kinds the other way up).
MapDesc map_sample_elevator_floor(s32 which);
// An elevator animation "common/system/NAME.map": the car part `car`
// moving on y from y0 to y1 over its 61 frames.
MapDesc map_sample_elevator_anim(const char* name, const char* car, f32 y0, f32 y1);
// The litter and crowd square "tst05" (spots uids 500..511) and a litter
// piece of the common id's kind (154 paper, 155 can, 156 jewel).
inline constexpr s32 kGomiSpotCommonId = 154;
MapDesc map_sample_tst05();
MapDesc map_sample_gomi(const char* name, s32 common_id, f32 r, f32 g, f32 b);
// The disc's animations of kinds 0 and 2: file name, car part, heights.
struct ElvAnimDesc {
  const char* name;
  const char* car;
  f32 y0, y1;
};
extern const ElvAnimDesc kElvAnims[8];
// The ride corridor "map/test/t01/tst06" and its moving wagons (second:
// the +z end's), tools/disc/exitride_field.cpp.
MapDesc map_sample_ride_corridor();
MapDesc map_sample_ride_wagon(bool second);
// The pod stations "map/city/c01/scene162" and "map/city/c02/scene160"
// (one shape, the name's models), tools/disc/pod_station.cpp.
MapDesc map_sample_pod_station(const char* name);
// The gate-1 test field "map/test/t01/tspod" (the corridor with gate men).
MapDesc map_sample_pod_gate_test();
// The gate of pod destination 2, "map/city/c02/scene077" (gate men
// 100..106).
MapDesc map_sample_pod_gate();
// A box of half sizes hx, h / 2, hz standing on y = 0 at (x, z).
struct MapBlock {
  f32 hx, h, hz, x, z;
};
// One model of one colour whose meshes are the blocks (tools/lib/map_shapes.cpp).
MdlDesc map_block_model(const std::vector<MapBlock>& blocks, f32 r, f32 g, f32 b);
// A part-move track of part obj played once over `end` frames through the
// keyed positions (no turn, scale 1).
struct MapPartKey {
  s32 frame;
  f32 pos[3];
};
MapTrack map_part_track(s32 obj, s32 end, const std::vector<MapPartKey>& keys);
