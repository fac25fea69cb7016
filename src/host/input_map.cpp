/*
 * Turns keyboard, game controller or scripted input into the state of four channels, handed on
 * through wpad_host_set and pad_host_set. SDL events only update stored state: key and button
 * latches and raw axis values. host_input_apply samples that state, builds one Channel per number,
 * publishes it as both a classic controller and a GameCube pad, and then clears the taps.
 * host_input_apply_script fills the same outputs from a script and leaves the stored state alone,
 * so a frame needs just one of the two.
 */
#include "host/input_map.h"
#include <algorithm>
#include <cstring>
#include "host/options.h"
#include "sdk/pad.h"
#include "sdk/wpad.h"

namespace {
// What one key or controller button stands for.
struct Binding {
  u16 classic;  // classic controller word
  u16 pad;      // GameCube word
  u32 remote;   // core remote word (HOME only)
};

struct KeyRow {
  SDL_Scancode key;
  Binding b;
};

// Sticks and triggers are separate so the walk modifier can halve them.
enum Axis { LX, LY, RX, RY, TL, TR, kAxes };
struct KeyAxis {
  SDL_Scancode key;
  Axis axis;
  int dir;  // -1 or +1 (y up is +1, as the raw values)
};

// A 0 means the key does nothing on that device. Q and E also stand in kKeyAxes, so one press
// gives both the L or R button and a full analog pull.
const KeyRow kKeys[] = {
    {SDL_SCANCODE_W, {WPAD_CL_BUTTON_UP, PAD_BUTTON_UP, 0}},
    {SDL_SCANCODE_S, {WPAD_CL_BUTTON_DOWN, PAD_BUTTON_DOWN, 0}},
    {SDL_SCANCODE_A, {WPAD_CL_BUTTON_LEFT, PAD_BUTTON_LEFT, 0}},
    {SDL_SCANCODE_D, {WPAD_CL_BUTTON_RIGHT, PAD_BUTTON_RIGHT, 0}},
    {SDL_SCANCODE_Z, {WPAD_CL_BUTTON_A, PAD_BUTTON_A, 0}},
    {SDL_SCANCODE_X, {WPAD_CL_BUTTON_B, PAD_BUTTON_B, 0}},
    {SDL_SCANCODE_C, {WPAD_CL_BUTTON_X, PAD_BUTTON_X, 0}},
    {SDL_SCANCODE_V, {WPAD_CL_BUTTON_Y, PAD_BUTTON_Y, 0}},
    {SDL_SCANCODE_Q, {WPAD_CL_TRIGGER_L, PAD_TRIGGER_L, 0}},
    {SDL_SCANCODE_E, {WPAD_CL_TRIGGER_R, PAD_TRIGGER_R, 0}},
    {SDL_SCANCODE_1, {WPAD_CL_TRIGGER_ZL, 0, 0}},
    {SDL_SCANCODE_3, {WPAD_CL_TRIGGER_ZR, 0, 0}},
    {SDL_SCANCODE_G, {0, PAD_TRIGGER_Z, 0}},
    {SDL_SCANCODE_RETURN, {WPAD_CL_BUTTON_PLUS, PAD_BUTTON_START, 0}},
    {SDL_SCANCODE_BACKSPACE, {WPAD_CL_BUTTON_MINUS, 0, 0}},
    {SDL_SCANCODE_ESCAPE, {WPAD_CL_BUTTON_HOME, 0, WPAD_BUTTON_HOME}},
};

const KeyAxis kKeyAxes[] = {
    {SDL_SCANCODE_LEFT, LX, -1}, {SDL_SCANCODE_RIGHT, LX, +1},
    {SDL_SCANCODE_UP, LY, +1},   {SDL_SCANCODE_DOWN, LY, -1},
    {SDL_SCANCODE_J, RX, -1},    {SDL_SCANCODE_L, RX, +1},
    {SDL_SCANCODE_I, RY, +1},    {SDL_SCANCODE_K, RY, -1},
    {SDL_SCANCODE_Q, TL, +1},    {SDL_SCANCODE_E, TR, +1},
};
constexpr SDL_Scancode kWalkKey = SDL_SCANCODE_LSHIFT;

struct ButtonRow {
  SDL_GameControllerButton button;
  Binding b;
};
// The analog triggers are absent because SDL reports them as axes; add_controller derives their L
// and R buttons. Either shoulder presses Z on the GameCube pad.
const ButtonRow kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, {WPAD_CL_BUTTON_A, PAD_BUTTON_A, 0}},
    {SDL_CONTROLLER_BUTTON_B, {WPAD_CL_BUTTON_B, PAD_BUTTON_B, 0}},
    {SDL_CONTROLLER_BUTTON_X, {WPAD_CL_BUTTON_X, PAD_BUTTON_X, 0}},
    {SDL_CONTROLLER_BUTTON_Y, {WPAD_CL_BUTTON_Y, PAD_BUTTON_Y, 0}},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {WPAD_CL_TRIGGER_ZL, PAD_TRIGGER_Z, 0}},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {WPAD_CL_TRIGGER_ZR, PAD_TRIGGER_Z, 0}},
    {SDL_CONTROLLER_BUTTON_START, {WPAD_CL_BUTTON_PLUS, PAD_BUTTON_START, 0}},
    {SDL_CONTROLLER_BUTTON_BACK, {WPAD_CL_BUTTON_MINUS, 0, 0}},
    {SDL_CONTROLLER_BUTTON_GUIDE, {WPAD_CL_BUTTON_HOME, 0, WPAD_BUTTON_HOME}},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, {WPAD_CL_BUTTON_UP, PAD_BUTTON_UP, 0}},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {WPAD_CL_BUTTON_DOWN, PAD_BUTTON_DOWN, 0}},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {WPAD_CL_BUTTON_LEFT, PAD_BUTTON_LEFT, 0}},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {WPAD_CL_BUTTON_RIGHT, PAD_BUTTON_RIGHT, 0}},
};
// An analog trigger pulled past this also presses the classic L/R button.
constexpr int kTriggerButtonLevel = 200;

// A key or button as the game samples it: held now, or pressed since the
// last sample. A tap that goes down and up between two samples (both events
// in one batch) still counts as pressed for one sample.
struct Latch {
  bool held, tapped;
  void set(bool down) {
    held = down;
    // Only raised here: if an up event cleared it, a tap shorter than one sample would be lost.
    tapped |= down;
  }
  bool sample() const { return held || tapped; }
};

// The index in g_slot is the channel number. The attached flag, not gc, tells whether a slot is in
// use. A non-null gc belongs to the slot until detach closes it.
struct Slot {
  bool attached;
  SDL_JoystickID id;
  SDL_GameController* gc;  // null for a test attachment
  Latch buttons[SDL_CONTROLLER_BUTTON_MAX];
  int axis[SDL_CONTROLLER_AXIS_MAX];  // SDL range
};

bool g_keyboard;
Latch g_keys[SDL_NUM_SCANCODES];
Slot g_slot[4];

// After a sample, only what is still held counts.
void end_sample() {
  for (Latch& k : g_keys) k.tapped = false;
  for (Slot& s : g_slot)
    for (Latch& b : s.buttons) b.tapped = false;
}

// The attached test matters because an empty slot has id 0, which SDL can also give to a real
// controller.
Slot* slot_of(SDL_JoystickID id) {
  for (Slot& s : g_slot)
    if (s.attached && s.id == id) return &s;
  return nullptr;
}

// The slot must be free, since an occupant would be overwritten without being closed. An id that
// already has a slot, or a slot outside 0..3, is ignored.
void attach(int slot, SDL_JoystickID id, SDL_GameController* gc) {
  if (slot < 0 || slot > 3 || slot_of(id)) return;
  g_slot[slot] = Slot{};
  g_slot[slot].attached = true;
  g_slot[slot].id = id;
  g_slot[slot].gc = gc;
}

void detach(SDL_JoystickID id) {
  // Emptying the slot also drops its held buttons and axes, so nothing stays pressed. Other
  // controllers keep their channels.
  if (Slot* s = slot_of(id)) {
    if (s->gc) SDL_GameControllerClose(s->gc);
    *s = Slot{};
  }
}

// Multiplies before dividing to keep precision, then truncates toward zero: from 32767 to 511, an
// input of 16384 gives 255 and 64 gives 0. The product must fit an int.
int scale(int v, int from, int to) { return std::clamp(v * to / from, -to - 1, to); }

// The state of one channel: a classic controller and a GameCube pad.
struct Channel {
  bool present;
  u32 classic, pad, remote;
  int axis[kAxes];  // classic raw scale (+-511, triggers 0..255), y up
};

void add(Channel& c, const Binding& b) {
  c.classic |= b.classic;
  c.pad |= b.pad;
  c.remote |= b.remote;
}

void add_keyboard(Channel& c) {
  c.present = true;
  for (const KeyRow& k : kKeys)
    if (g_keys[k.key].sample()) add(c, k.b);
  int dir[kAxes] = {};
  // Opposite keys sum to 0, so Left and Right together leave the stick centred.
  for (const KeyAxis& k : kKeyAxes)
    if (g_keys[k.key].sample()) dir[k.axis] += k.dir;
  bool walk = g_keys[kWalkKey].sample();
  for (int a = 0; a < kAxes; ++a) {
    int full = (a == TL || a == TR) ? 255 : kClassicStickMax;
    int v = std::clamp(dir[a], -1, 1) * full;
    // Relies on the sticks standing before TL in Axis, so triggers keep their full pull. A stick
    // at 511 becomes 255.
    if (walk && a < TL) v /= 2;
    if (v) c.axis[a] = v;
  }
}

void add_controller(Channel& c, const Slot& s) {
  c.present = true;
  for (const ButtonRow& r : kButtons)
    if (s.buttons[r.button].sample()) add(c, r.b);
  int lx = scale(s.axis[SDL_CONTROLLER_AXIS_LEFTX], 32767, kClassicStickMax);
  // SDL's y axis grows downward while a Channel's grows upward, hence the minus sign.
  int ly = -scale(s.axis[SDL_CONTROLLER_AXIS_LEFTY], 32767, kClassicStickMax);
  int rx = scale(s.axis[SDL_CONTROLLER_AXIS_RIGHTX], 32767, kClassicStickMax);
  int ry = -scale(s.axis[SDL_CONTROLLER_AXIS_RIGHTY], 32767, kClassicStickMax);
  int tl = std::clamp(s.axis[SDL_CONTROLLER_AXIS_TRIGGERLEFT] * 255 / 32767, 0, 255);
  int tr = std::clamp(s.axis[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] * 255 / 32767, 0, 255);
  int v[kAxes] = {lx, ly, rx, ry, tl, tr};
  // The larger deflection wins and a tie keeps the keyboard's value: -255 from a walking key loses
  // to a stick at 300 but beats one at 200.
  for (int a = 0; a < kAxes; ++a)
    if (std::abs(v[a]) > std::abs(c.axis[a])) c.axis[a] = v[a];
  // The level is compared after scaling to 0..255: a raw 25700 gives 200 and presses the button,
  // 25699 gives 199 and doesn't.
  if (tl >= kTriggerButtonLevel) add(c, {WPAD_CL_TRIGGER_L, PAD_TRIGGER_L, 0});
  if (tr >= kTriggerButtonLevel) add(c, {WPAD_CL_TRIGGER_R, PAD_TRIGGER_R, 0});
}

// A channel that isn't present still publishes zeroed states, so a removed controller is reported
// as disconnected.
void publish(int chan, const Channel& c) {
  RemoteState r{};
  PadPortState p{};
  if (c.present) {
    r.present = true;
    r.dev_type = WPAD_DEV_CLASSIC;
    r.buttons = c.remote;
    r.battery = 4;
    r.cl.clButton = static_cast<u16>(c.classic);
    r.cl.clLStickX = static_cast<s16>(c.axis[LX]);
    r.cl.clLStickY = static_cast<s16>(c.axis[LY]);
    r.cl.clRStickX = static_cast<s16>(c.axis[RX]);
    r.cl.clRStickY = static_cast<s16>(c.axis[RY]);
    r.cl.clTriggerL = static_cast<u8>(c.axis[TL]);
    r.cl.clTriggerR = static_cast<u8>(c.axis[TR]);
    p.connected = true;
    p.status.button = static_cast<u16>(c.pad);
    p.status.stickX = static_cast<s8>(scale(c.axis[LX], kClassicStickMax, kPadStickMax));
    p.status.stickY = static_cast<s8>(scale(c.axis[LY], kClassicStickMax, kPadStickMax));
    p.status.substickX = static_cast<s8>(scale(c.axis[RX], kClassicStickMax, kPadStickMax));
    p.status.substickY = static_cast<s8>(scale(c.axis[RY], kClassicStickMax, kPadStickMax));
    p.status.triggerL = static_cast<u8>(c.axis[TL]);
    p.status.triggerR = static_cast<u8>(c.axis[TR]);
  }
  wpad_host_set(chan, r);
  pad_host_set(chan, p);
}
}  // namespace

// Slots are emptied without closing their controllers, so host_input_shutdown must come before a
// second init.
void host_input_init(bool keyboard) {
  g_keyboard = keyboard;
  for (Latch& k : g_keys) k = Latch{};
  for (Slot& s : g_slot) s = Slot{};
}

void host_input_shutdown() {
  for (Slot& s : g_slot)
    if (s.attached) detach(s.id);
}

void host_input_attach_for_test(int slot, SDL_JoystickID id) { attach(slot, id, nullptr); }
void host_input_detach_for_test(SDL_JoystickID id) { detach(id); }

void host_input_handle_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.keysym.scancode < SDL_NUM_SCANCODES) g_keys[e.key.keysym.scancode].set(e.type == SDL_KEYDOWN);
      break;
    case SDL_CONTROLLERDEVICEADDED: {
      // In this event `which` is a device index. The instance id that later events carry has to be
      // read from the opened controller.
      SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
      if (!gc) break;
      SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
      // The lowest free slot is taken. With all four in use the new controller is closed, and it
      // isn't picked up by itself when a slot frees later.
      int free_slot = -1;
      for (int i = 0; i < 4 && free_slot < 0; ++i)
        if (!g_slot[i].attached) free_slot = i;
      if (free_slot < 0 || slot_of(id)) {
        if (!slot_of(id)) SDL_GameControllerClose(gc);
        break;
      }
      attach(free_slot, id, gc);
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      detach(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Slot* s = slot_of(e.cbutton.which); s && e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX)
        s->buttons[e.cbutton.button].set(e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      // Just the latest position reaches the next sample; unlike a button tap, a flick that
      // returns before then leaves no trace.
      if (Slot* s = slot_of(e.caxis.which); s && e.caxis.axis < SDL_CONTROLLER_AXIS_MAX)
        s->axis[e.caxis.axis] = e.caxis.value;
      break;
    default:
      break;
  }
}

void host_input_apply() {
  for (int chan = 0; chan < 4; ++chan) {
    Channel c{};
    // The keyboard shares channel 0 with the controller in slot 0. It must go first: add_keyboard
    // stores its axes outright, while add_controller compares with what is there.
    if (chan == 0 && g_keyboard) add_keyboard(c);
    if (g_slot[chan].attached) add_controller(c, g_slot[chan]);
    publish(chan, c);
  }
  // Waits until all four channels are published, as clearing inside the loop would lose taps for
  // the later ones.
  end_sample();
}

// Pad and remote are separate script devices, so a channel may have either, both or none. A device
// the script doesn't use is published as disconnected.
void host_input_apply_script(const HostInputScript& script, long frame) {
  for (int c = 0; c < 4; ++c) {
    PadPortState p{};
    if (script.uses(HOST_DEV_PAD0 + c)) {
      HostInputState st = script.at(frame, HOST_DEV_PAD0 + c);
      p.connected = true;
      p.status.button = static_cast<u16>(st.buttons);
      p.status.stickX = static_cast<s8>(st.stick_x);
      p.status.stickY = static_cast<s8>(st.stick_y);
      p.status.substickX = static_cast<s8>(st.cstick_x);
      p.status.substickY = static_cast<s8>(st.cstick_y);
      p.status.triggerL = static_cast<u8>(st.trig_l);
      p.status.triggerR = static_cast<u8>(st.trig_r);
    }
    pad_host_set(c, p);

    RemoteState r{};
    if (script.uses(HOST_DEV_WPAD0 + c)) {
      HostInputState st = script.at(frame, HOST_DEV_WPAD0 + c);
      // A remote keeps the extension its first ext= names, for the whole run.
      int ext = 0;
      // Searches the lines in stored order, whatever the frame, and stops at the first non-zero
      // value: 0, 2, 1 gives 2, a classic controller. With none found the remote is a plain core
      // one.
      for (const HostInputLine& l : script.lines)
        if (l.device == HOST_DEV_WPAD0 + c && l.state.ext) {
          ext = l.state.ext;
          break;
        }
      r.present = true;
      r.dev_type = ext == 1 ? WPAD_DEV_FREESTYLE : ext == 2 ? WPAD_DEV_CLASSIC : WPAD_DEV_CORE;
      r.buttons = st.buttons;
      r.battery = static_cast<u8>(st.battery);
      r.fs.fsStickX = static_cast<s8>(st.stick_x);
      r.fs.fsStickY = static_cast<s8>(st.stick_y);
      r.cl.clButton = static_cast<u16>(st.classic);
      // Script sticks are in GameCube pad units, so kPadStickMax becomes kClassicStickMax here.
      r.cl.clLStickX = static_cast<s16>(scale(st.stick_x, kPadStickMax, kClassicStickMax));
      r.cl.clLStickY = static_cast<s16>(scale(st.stick_y, kPadStickMax, kClassicStickMax));
      r.cl.clRStickX = static_cast<s16>(scale(st.cstick_x, kPadStickMax, kClassicStickMax));
      r.cl.clRStickY = static_cast<s16>(scale(st.cstick_y, kPadStickMax, kClassicStickMax));
      r.cl.clTriggerL = static_cast<u8>(st.trig_l);
      r.cl.clTriggerR = static_cast<u8>(st.trig_r);
      // The pointer on the 640 x 480 screen as -1..1 each axis (y down).
      r.pointer = st.ir_x >= 0 && st.ir_y >= 0;
      // An ir_x of 480 gives 0.5 and an ir_y of 120 gives -0.5. A negative value on either axis
      // turns the pointer off and sets both to 0.
      r.px = r.pointer ? f32(st.ir_x) / 320.0f - 1.0f : 0.0f;
      r.py = r.pointer ? f32(st.ir_y) / 240.0f - 1.0f : 0.0f;
    }
    wpad_host_set(c, r);
  }
}
