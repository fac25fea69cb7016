// The movie's video components: baseline 4:2:0 JPEG, decoded by
// libjpeg-turbo's raw output straight into the Y, U, V planes, with one
// decompressor per open movie. The library's error exit jumps back here, so
// a damaged stream is a failed decode, never the end of the process.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <jpeglib.h>
#include "sdk/thp.h"

namespace {
constexpr u32 kMaxW = 640;
u32 g_created;

void no_message(j_common_ptr) {}

// The shape we decode: three components, Y 2x2 over Cb and Cr 1x1.
bool is_420(const jpeg_decompress_struct& d, u32 w, u32 h) {
  return d.image_width == w && d.image_height == h && d.num_components == 3 && d.comp_info[0].h_samp_factor == 2 &&
         d.comp_info[0].v_samp_factor == 2 && d.comp_info[1].h_samp_factor == 1 &&
         d.comp_info[1].v_samp_factor == 1 && d.comp_info[2].h_samp_factor == 1 &&
         d.comp_info[2].v_samp_factor == 1 && !d.progressive_mode;
}
}  // namespace

struct ThpDecoder {
  jpeg_decompress_struct d;
  jpeg_error_mgr mgr;
  std::jmp_buf jump;  // set by the call that is running the library
};

namespace {
void error_exit(j_common_ptr cinfo) { std::longjmp(static_cast<ThpDecoder*>(cinfo->client_data)->jump, 1); }
}  // namespace

ThpDecoder* thp_decoder_create() {
  auto* t = new (std::nothrow) ThpDecoder{};
  if (!t) return nullptr;
  t->d.err = jpeg_std_error(&t->mgr);
  t->mgr.error_exit = error_exit;
  t->mgr.output_message = no_message;
  t->d.client_data = t;  // kept by the library's create
  if (setjmp(t->jump)) {
    jpeg_destroy_decompress(&t->d);
    delete t;
    return nullptr;
  }
  jpeg_create_decompress(&t->d);
  ++g_created;
  return t;
}

void thp_decoder_destroy(ThpDecoder* t) {
  if (!t) return;
  jpeg_destroy_decompress(&t->d);
  delete t;
}

u32 thp_decoders_created() { return g_created; }

bool thp_decode_video(ThpDecoder* t, const u8* data, u64 size, u32 w, u32 h, u8* y, u8* u, u8* v, bool tiled) {
  if (!t || !data || size == 0 || size > 0xFFFFFFFFu || w == 0 || h == 0 || w % 16 || h % 16 || w > kMaxW)
    return false;
  jpeg_decompress_struct& d = t->d;
  // A failure anywhere ends this decode and leaves the decompressor ready
  // for the next one. Nothing the jump comes back to changes after this.
  if (setjmp(t->jump)) {
    jpeg_abort_decompress(&d);
    return false;
  }
  jpeg_mem_src(&d, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&d, TRUE) != JPEG_HEADER_OK || !is_420(d, w, h)) {
    jpeg_abort_decompress(&d);
    return false;
  }
  d.raw_data_out = TRUE;
  d.do_fancy_upsampling = FALSE;
  d.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&d);
  // 16 luma rows and 8 chroma rows per call, straight into the planes.
  JSAMPROW rows_y[16], rows_u[8], rows_v[8];
  JSAMPARRAY planes[3] = {rows_y, rows_u, rows_v};
  // Tiled: each band goes through a small buffer into the tiles.
  static u8 band_y[16 * kMaxW], band_u[8 * kMaxW / 2], band_v[8 * kMaxW / 2];
  for (u32 row = 0; row < h; row += 16) {
    for (u32 i = 0; i < 16; ++i) rows_y[i] = tiled ? band_y + i * w : y + size_t(row + i) * w;
    for (u32 i = 0; i < 8; ++i) {
      rows_u[i] = tiled ? band_u + i * (w / 2) : u + size_t(row / 2 + i) * (w / 2);
      rows_v[i] = tiled ? band_v + i * (w / 2) : v + size_t(row / 2 + i) * (w / 2);
    }
    if (jpeg_read_raw_data(&d, planes, 16) != 16) {
      jpeg_abort_decompress(&d);
      return false;
    }
    if (tiled) {
      for (u32 i = 0; i < 16; ++i)
        for (u32 x = 0; x < w; x += 8) std::memcpy(y + thp_i8_offset(w, x, row + i), band_y + i * w + x, 8);
      for (u32 i = 0; i < 8; ++i)
        for (u32 x = 0; x < w / 2; x += 8) {
          std::memcpy(u + thp_i8_offset(w / 2, x, row / 2 + i), band_u + i * (w / 2) + x, 8);
          std::memcpy(v + thp_i8_offset(w / 2, x, row / 2 + i), band_v + i * (w / 2) + x, 8);
        }
    }
  }
  jpeg_finish_decompress(&d);
  return true;
}

bool thp_decode_video(const u8* data, u64 size, u32 w, u32 h, u8* y, u8* u, u8* v, bool tiled) {
  ThpDecoder* t = thp_decoder_create();
  const bool ok = thp_decode_video(t, data, size, w, h, y, u, v, tiled);
  thp_decoder_destroy(t);
  return ok;
}
