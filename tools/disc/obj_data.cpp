// Object data of the synthetic disc: the party's character packs
// "btl/2001.btl" … "btl/2003.btl" (loaded resident with the global data),
// the effect pack of character 2001, the three effect models the global data
// registers, and the attribute image beside the prop "map/001/001.mdl".
#include "tools/disc/obj_data.h"
#include <algorithm>
#include <tuple>
#include "tools/disc/models.h"
#include "tools/disc/motions.h"
#include "tools/lib/atb_writer.h"
#include "tools/lib/btl_writer.h"
#include "tools/lib/disc_writer.h"
#include "tools/lib/mot_writer.h"
#include "tools/lib/pack_writer.h"

// The motion numbers a party character's list holds: stand, the walks and
// runs (102 is also every object's turn motion), the battle poses the field
// uses, then the poses the talk table and the motion set-up name: 104
// seated (eyes closed, no shadow), 107 the pose that never turns, 143 and
// 204 poses handed back after a talk, 166 the look turn, 190 without a
// shadow; 120, 124 and 157 the wanderers' other walks (their idle waits
// follow the walk motion), 169 and 170 getting on and off the hover board.
const std::vector<size_t> kPartyMotions = {0,   101, 102, 103, 116, 184, 185, 187, 104, 107,
                                           143, 166, 190, 204, 120, 124, 157, 169, 170};
namespace {
// The first entries alternate idle and walk; the poses after them hold.
constexpr size_t kPartyMovingMotions = 8;
}  // namespace

namespace {
// The party's figures stand about 20 units tall, the size the follow
// camera's heights and the objects' radius of 4 are made for: the disc's
// character (100 units) and its motions' node positions scaled by 1/5.
constexpr f32 kPartyScale = 0.2f;
}  // namespace

void disc_party_scale(MdlDesc& m) {
  for (MdlObject& o : m.objects) {
    for (f32& v : o.pos) v *= kPartyScale;
    for (MdlMesh& mesh : o.meshes)
      for (MdlVertex& v : mesh.verts)
        for (f32& c : v.pos) c *= kPartyScale;
  }
}

MotDesc disc_party_scaled(MotDesc d) {
  for (MotTrack& t : d.tracks) {
    for (f32& v : t.base_pos) v *= kPartyScale;
    for (auto& p : t.pos)
      for (f32& v : p) v *= kPartyScale;
    for (auto& k : t.pos_at)
      for (f32& v : k.v) v *= kPartyScale;
  }
  return d;
}

std::vector<u8> disc_party_pack(int number) {
  MdlDesc m = disc_character_model();
  // The top of the head (above the head node's sphere), where scripts put
  // what shows above a character.
  MdlObject top;
  top.name = "Frame_a";
  top.parent = 4;
  top.pos[1] = -20;
  m.objects.push_back(top);
  // Where the bonbons float (the object module scene267): beside the
  // shoulders, a little behind.
  for (f32 side : {1.0f, -1.0f}) {
    MdlObject b;
    b.name = side > 0 ? "Frame_bonbon1" : "Frame_bonbon2";
    b.parent = 0;
    b.pos[0] = 35 * side;
    b.pos[1] = -80;
    b.pos[2] = 15;
    m.objects.push_back(b);
  }
  disc_party_scale(m);
  m.name = "p00" + std::to_string(number - 2000);
  std::vector<std::vector<u8>> mots;
  for (size_t i = 0; i < kPartyMotions.size(); ++i)
    mots.push_back(mot_build(
        disc_party_scaled(i % 2 && i < kPartyMovingMotions ? disc_walk_motion() : disc_idle_motion())));
  BtlDesc d;
  d.name = m.name;
  d.model = mdl_build(m);
  d.motions = btl_motion_list(*std::max_element(kPartyMotions.begin(), kPartyMotions.end()) + 1, kPartyMotions, mots);
  d.events = mot_list_build({mot_build(disc_party_scaled(disc_walk_motion(true)))});
  return btl_build(d);
}

namespace {
// The top of the prop's crate, 100 units square, with a wall on each side.
std::vector<u8> prop_atb() {
  AtbSource s;
  s.floor.push_back(AtbTriSrc{{{-50, -50, -50}, {50, -50, -50}, {50, -50, 50}}});
  s.floor.push_back(AtbTriSrc{{{-50, -50, -50}, {50, -50, 50}, {-50, -50, 50}}});
  s.cell = 25.0f;
  s.walls = {_ATB_KAB{-50, -50, 50, -50, 0, -100, 32768, 0}, _ATB_KAB{50, 50, -50, 50, 0, -100, 0, 0},
             _ATB_KAB{-50, 50, -50, -50, 0, -100, 49152, 0}, _ATB_KAB{50, -50, 50, 50, 0, -100, 16384, 0}};
  return atb_build(s);
}
}  // namespace

GH_DISC_STEP(obj_data) {
  for (int n : {2001, 2002, 2003}) disc_write_file(root, "btl/" + std::to_string(n) + ".btl", disc_party_pack(n));
  // The sample scene's small character (model word 120), the party's figure.
  disc_write_file(root, "btl/2120.btl", disc_party_pack(2120));
  disc_write_file(root, "effects/chara/p001.bin", pack_build({}));
  // The bonbons: small balls, 3 across, of the owner's colour.
  for (auto [e, r, g, b] : {std::tuple{"o000", 0.95f, 0.5f, 0.7f}, std::tuple{"c000", 0.95f, 0.85f, 0.3f},
                            std::tuple{"p000", 0.4f, 0.6f, 0.95f}}) {
    MdlDesc m;
    m.name = std::string(e) + "_01";
    MdlObject o;
    o.name = "ball";
    o.meshes = {mdl_sphere(1.5f, 6, 8, 0)};
    m.objects = {o};
    MdlMaterial mt;
    mt.diffuse[0] = mt.ambient[0] = r;
    mt.diffuse[1] = mt.ambient[1] = g;
    mt.diffuse[2] = mt.ambient[2] = b;
    m.materials = {mt};
    disc_write_file(root, std::string("bonbon/") + e + "/" + e + "_01.mdl", mdl_build(m));
  }
  disc_write_file(root, "map/001/001.atb", prop_atb());
}
