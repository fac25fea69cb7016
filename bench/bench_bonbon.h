// The three bonbon models the bonbon benchmarks load, as the global data's
// effect models ("bonbon/o000/o000_01", ".../c000_01", ".../p000_01").
#pragma once
#include <string>
#include "bench_setup.h"
#include "effect/effect_res.h"
#include "game/u_resource.h"
#include "tools/disc/models.h"
#include "tools/lib/mdl_writer.h"

inline void bench_bonbon_models() {
  resource_head_init(&mdl_res_root);
  for (const char* e : {"o000", "c000", "p000"}) {
    MdlDesc m = disc_prop_model();
    m.name = std::string(e) + "_01";
    const std::string name = std::string("bonbon/") + e + "/" + e + "_01";
    resource_entry(&mdl_res_root, (name + ".mdl").c_str(), 0, name.c_str(), sizeof(EFF_MODEL_USER), 0,
                   model_file_init, model_file_done, 0, bench_setup::heap_copy(mdl_build(m)), 1);
  }
}
