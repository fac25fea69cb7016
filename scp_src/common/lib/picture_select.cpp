// The choice of a portrait photo: three candidate pictures shown one after
// the other, each with its question, until one is accepted.
#include "base/dev_line.h"
#include "scp_src/common/scene.h"
#include "script/scp_state.h"
#include "ui/scp_msg.h"
#include "ui/scp_picture.h"

namespace {
// The picture's place and size on the 2D screen, and its part of the texture.
constexpr s32 kPicX = 320, kPicY = 180, kPicW = 256, kPicH = 233;
}  // namespace

SCP_LIB PICT_SEL_TAG pict_sel[kPictSelRows] = {
    {1, {{"photo_qx01.tpl", 1, 619}, {"photo_qx02.tpl", 2, 622}, {"photo_qx03.tpl", 3, 625}}, 627, 628},
    {1, {{"photo_qx04.tpl", 4, 9030}, {"photo_qx05.tpl", 5, 9033}, {"photo_qx06.tpl", 6, 9036}}, 9038, 9039},
    {1, {{"photo_qx07.tpl", 7, 22041}, {"photo_qx08.tpl", 8, 22044}, {"photo_qx09.tpl", 9, 22047}}, 22049, 22050},
    {1, {{"photo_qx10.tpl", 10, 100018}, {"photo_qx11.tpl", 11, 100021}, {"photo_qx12.tpl", 12, 100024}}, 100026, 100027},
    {2, {{"photo_zk01.tpl", 1, 100047}, {"photo_zk02.tpl", 2, 100050}, {"photo_zk03.tpl", 3, 100053}}, 100055, 100056},
};

SCP_LIB void scp_picture_select(s32 row) {
  if (row < 0 || row >= kPictSelRows) {
    gh_dev_line("picture select: row %d is not in the table", row);
    return;
  }
  const PICT_SEL_TAG& t = pict_sel[row];
  for (;;) {
    for (const PICT_SEL_CHOICE& c : t.choice) {
      const s32 pic = scp_picture_set(c.picture, kPicX, kPicY, kPicW, kPicH, 0, 0, kPicW, kPicH);
      scp_message(c.msg);
      const s32 answer = scp_message_YN();
      scp_picture_off(pic);
      if (answer == 1) {
        scp_ruv_photo_set(t.member, c.photo);
        return;
      }
      // Without a message window the question is never asked: asking again
      // would never wait for the player.
      if (answer < 0) {
        gh_dev_line("picture select: row %d asked without a message window", row);
        return;
      }
    }
    scp_message(t.declined);
    scp_message(t.declined2);
    scp_message_wait();
    scp_message(0);
  }
}
