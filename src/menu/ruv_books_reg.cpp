// The registrations of the art catalogue and the word list: every message
// the window shows is looked up in both sheets.
#include "base/dev_line.h"
#include "base/trace.h"
#include "game/game_env.h"
#include "game/p_param.h"
#include "game/pc_param.h"
#include "menu/ruv_books.h"
#include "menu/ruv_if.h"
#include "script/scp_state.h"
#include "ui/ruv_list.h"
#include "ui/scp_msg.h"

namespace {
constexpr s32 kMsgArtistic = 999106;
constexpr s32 kStatArtistic = 9;

// Row c (1..3) of the catalogue bytes: entry n seen by character c.
bool seen(s32 c, s32 n) { return byte_bit(GameEnv.catalog + 16 * c, u32(n)); }
}  // namespace

void check_raisonne_msg_id(s32 msg_id) {
  const s32 rows = ruv_book_count(RUV_BOOK_CATALOG);
  const CATALOG_PARAM_SHEET_TAG* r = nullptr;
  for (s32 i = 0; i < rows && !r; ++i)
    if (param_rows<CATALOG_PARAM_SHEET_TAG>(catalog_param_sheet)[i].msg_id == u32(msg_id))
      r = &param_rows<CATALOG_PARAM_SHEET_TAG>(catalog_param_sheet)[i];
  if (!r) return;
  const s32 n = r->id;
  // The seen rows hold entries 0..127: a larger number would reach past them.
  if (n > RUV_CATALOG_MAX) {
    gh_dev_line("catalogue entry %d of message %d has no record", n, msg_id);
    return;
  }
  if (!byte_bit(GameEnv.catalog, u32(n))) gh_trace("catalogue register %d", n);
  scp_catalog_set(n);
  for (s32 slot = 0; slot < 3; ++slot) {
    const s32 c = GameEnv.party_id[slot];
    if (c < 1 || c > 3 || seen(c, n)) continue;
    byte_bit_set(GameEnv.catalog + 16 * c, u32(n), true);
    scp_pc_param_set(c, kStatArtistic, 1, 0);
    gh_trace("catalogue artistic %d", c);
    char name[33] = {};
    if (const PC_PARAM_SHEET_HEAD_TAG* t = pc_param_work[c].tag) ruv_sheet_text(name, t->name);
    scp_message_val_str_set(23, name);
    scp_message_val_str_set(25, "芸術性");
    scp_message_val_int_set(15, 1);
    // The message that registered the work prints first and waits for its
    // key: started at once, 999106 would replace it in the same frame.
    scp_message_wait();
    scp_message(kMsgArtistic);
    scp_message_wait();
  }
}

void check_word_msg_id(s32 msg_id) {
  const s32 n = ruv_book_count(RUV_BOOK_WORD);
  for (s32 i = 0; i < n; ++i) {
    const WORD_PARAM_SHEET_TAG* r = &param_rows<WORD_PARAM_SHEET_TAG>(word_param_sheet)[i];
    if (r->msg_id != u32(msg_id)) continue;
    if (!ruv_book_known(RUV_BOOK_WORD, r->id)) gh_trace("word register %d", r->id);
    scp_word_set(r->id);
    return;
  }
}
