// The pod journey's movies of destinations 1 and 2 that the disc lacked:
// leaving destination 1 ("c01out_p_01"), arriving there ("c01out_p_02") and
// arriving at destination 2 ("scene022_02"); a few frames each.
#include "tools/lib/disc_writer.h"
#include "tools/lib/movie_writer.h"

GH_DISC_STEP(pod_movies) {
  for (const char* name : {"movie/c01out_p_01.thp", "movie/c01out_p_02.thp", "movie/scene022_02.thp"})
    disc_write_file(root, name, movie_build(movie_bars(320, 240, 8, 0)));
}
