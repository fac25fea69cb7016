// The disc's movies: a full-screen one without sound and a small one with a
// tone (the size of the looped placement on the TV pages), and the TV's
// other sports movies, smaller, silent.
#include <string>
#include "tools/lib/disc_writer.h"
#include "tools/lib/movie_writer.h"

GH_DISC_STEP(movie) {
  disc_write_file(root, "movie/scene022_01.thp", movie_build(movie_bars(640, 480, 30, 0)));
  disc_write_file(root, "movie/tv_tennis01.thp", movie_build(movie_bars(320, 240, 30, 2)));
  for (const char* name : {"tv_tennis02", "tv_marathon01", "tv_marathon02", "tv_soccer01", "tv_soccer02",
                           "tv_baseball01", "tv_baseball02"})
    disc_write_file(root, std::string("movie/") + name + ".thp", movie_build(movie_bars(160, 128, 16, 0)));
}
