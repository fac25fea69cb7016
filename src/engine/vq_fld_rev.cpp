// The conversion walk of field images: one walk for both file orders, driven
// by the record layouts. Only images that passed fld_check come here.
#include "engine/endian.h"
#include "engine/vq_fld_impl.h"

namespace {
// Converts a field image in place from its file order to host order, in two passes over the chunk
// chain. The first pass converts the chunk heads up to a zero id; the second passes each chunk to
// chunk_body, which picks the layout by id. Counts and offsets are converted before the loops that
// read them, and offsets are taken from the image start. Each image may be converted once: where
// file and host order differ, a second run would swap everything back.
void cvt(const Layout& l, void* rec, u32 n, FldOrder o) {
  if (o == FldOrder::Little) layout_le_to_host(l, rec, n);
  else layout_be_to_host(l, rec, n);
}
void cvt32(void* p, u32 n, FldOrder o) {
  if (o == FldOrder::Little) le_to_host_32(p, n);
  else be_to_host_32(p, n);
}
void cvt16(void* p, u32 n, FldOrder o) {
  if (o == FldOrder::Little) le_to_host_16(p, n);
  else be_to_host_16(p, n);
}

void track(u8* t, FldOrder o) {
  cvt(kFldMotLayout, t, 1, o);
  const auto* m = reinterpret_cast<const _FLD_MOT*>(t);
  // Needs the head in host order for its sizes: 3 keys of 32 bytes make 24 words.
  cvt32(t + FLD_MOT_HEAD, static_cast<u32>(m->nkey) * static_cast<u32>(m->key_size / 4), o);
}

void group(u8* base, u8* c, FldOrder o) {
  cvt(kFldGrpLayout, c, 1, o);
  const s32 n = reinterpret_cast<_FLD_SEQ_DATA*>(c)->ngrp;
  // The offset table must be in host order before the loop below follows it to the tracks.
  cvt32(c + 12, static_cast<u32>(n), o);
  for (s32 i = 0; i < n; ++i) track(base + reinterpret_cast<_FLD_SEQ_DATA*>(c)->grp[i].raw, o);
}

void chunk_body(u8* base, u8* c, FldOrder o) {
  // Id and size are already converted, and the caller reads the size again afterwards, so no
  // layout used here may cover them.
  switch (reinterpret_cast<_FLD_CHUNK*>(c)->cnk_id) {
    case FLD_CNK_FHDR: cvt(kFldHdrLayout, base, 1, o); break;
    case FLD_CNK_FMAP: {
      cvt(kFldMapLayout, c, 1, o);
      cvt(kFldObjFileLayout, c + 16, static_cast<u32>(reinterpret_cast<_FLD_MAP*>(c)->nobj), o);
      break;
    }
    case FLD_CNK_FMDL: {
      auto* m = reinterpret_cast<_FLD_MDL*>(c);
      cvt(kFldMdlLayout, c, 1, o);
      cvt(kFldMdlDataLayout, m->data, static_cast<u32>(m->nmdl), o);
      for (s32 i = 0; i < m->nmdl; ++i)
        if (m->data[i].ext.raw) cvt(kFldMdlExtLayout, base + m->data[i].ext.raw, 1, o);
      break;
    }
    case FLD_CNK_FETC: cvt(kFldEtcLayout, c, 1, o); break;  // bg_color stays in file order
    case FLD_CNK_FOPT: cvt(kFldOptLayout, c, 1, o); break;
    case FLD_CNK_FSEQ: {
      cvt(kFldSeqLayout, c, 1, o);
      auto* s = reinterpret_cast<_FLD_SEQ*>(c);
      cvt(kFldSeqObjLayout, s->obj, static_cast<u32>(s->nseq), o);
      break;
    }
    case FLD_CNK_FSQD:
    case FLD_CNK_FEMV:
    case FLD_CNK_FPMV: group(base, c, o); break;
    case FLD_CNK_FLGT:
    case FLD_CNK_F2GT:
    case FLD_CNK_FFOG:
    case FLD_CNK_F2OG: track(c + 16, o); break;
    case FLD_CNK_FPAM: {
      cvt(kFldPamLayout, c, 1, o);
      auto* pam = reinterpret_cast<_FLD_PAM*>(c);
      cvt32(pam->data, static_cast<u32>(pam->npam), o);
      for (s32 i = 0; i < pam->npam; ++i) {
        u8* d = base + pam->data[i].raw;
        cvt(kFldPamDataLayout, d, 1, o);
        const auto* pd = reinterpret_cast<const _FLD_PAM_DATA*>(d);
        const u32 step = pd->flag == 0 ? FLD_PAM_KEY16 : FLD_PAM_KEY256;
        for (s32 k = 0; k < pd->nclut; ++k) cvt16(d + 8 + k * step, 1, o);  // the key's frame only
      }
      break;
    }
    case FLD_CNK_FPLP:
    case FLD_CNK_FTTB: {
      cvt(kFldPlpLayout, c, 1, o);
      // Four 16-bit values per record: nplp 3 converts 12 values.
      cvt16(c + 12, 4 * static_cast<u32>(reinterpret_cast<_FLD_PLP*>(c)->nplp), o);
      break;
    }
    case FLD_CNK_FTEX: {
      cvt(kFldTexLayout, c, 1, o);
      cvt32(c + 12, static_cast<u32>(reinterpret_cast<_FLD_TEX*>(c)->ntex), o);
      break;
    }
    default: break;  // FCRS, FCRT, FNAM, FATB, FPTX and unknown ids: the head only
  }
}
}  // namespace

void fld_convert(void* image, FldOrder o) {
  u8* base = static_cast<u8*>(image);
  // First the chain of heads, so that the second walk reads ids and sizes in host order.
  for (u8* c = base; load_le32(c) != 0;) {
    cvt(kFldChunkLayout, c, 1, o);
    // The size leaves out the 8 bytes of id and size: a chunk of size 24 is followed by the next
    // one 32 bytes on.
    c += 8 + reinterpret_cast<_FLD_CHUNK*>(c)->cnk_size;
  }
  for (u8* c = base; reinterpret_cast<_FLD_CHUNK*>(c)->cnk_id != 0;) {
    chunk_body(base, c, o);
    c += 8 + reinterpret_cast<_FLD_CHUNK*>(c)->cnk_size;
  }
}

void fld_rev(_FLD_HDR* hdr) {
  if (hdr) fld_convert(hdr, FldOrder::Little);
}
