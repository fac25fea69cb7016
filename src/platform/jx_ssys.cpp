// Sound heaps, master volume, output mode and effect buses.
#include "engine/dev_alloc.h"
#include "engine/vq_alloc.h"
#include "platform/jx_sound.h"

snd::SoundHeap tSSYS_heapSyay;
SndHeap tSSYS_heapWork[3];
snd::SoundMemoryAllocatable* tSSYS_heap[TSSYS_HEAP_NUM];

void* SndHeap::Alloc(u32 size) {
  if (m_num >= SNDHEAP_BLOCK_MAX) return nullptr;
  void* p = _vq_small_alloc(size);
  // A failed allocation is not recorded: the slot's clear frees what it lists.
  if (p) m_addr[m_num++] = p;
  return p;
}

void tSSYS_Init() {
  snd::SoundSystem::InitSoundSystem(4, 3);
  tSSYS_heapSyay.Create(_OSAlloc(TSSYS_HEAP_SIZE), TSSYS_HEAP_SIZE);
  tSSYS_heap[0] = &tSSYS_heapSyay;
  for (int i = 0; i < 3; ++i) tSSYS_heap[i + 1] = &tSSYS_heapWork[i];
}

void tSSYS_test_reset() {
  for (SndHeap& h : tSSYS_heapWork) {
    for (int i = 0; i < h.m_num; ++i) h.m_addr[i] = nullptr;
    h.m_num = 0;
  }
}

int tSSYS_GetOutPutMode() { return snd::SoundSystem::GetOutputMode(); }

void tSSYS_SetOutPutMode(int mode) {
  if (mode >= 0 && mode <= 3) snd::SoundSystem::SetOutputMode(static_cast<snd::OutputMode>(mode));
}

void tSSYS_SetMasterVolume(float volume, int frame) {
  snd::SoundSystem::SetMasterVolume(volume, frame * 1000 / 30);
}

void tSSYS_SetMasterVolume2(float volume, int msec) { snd::SoundSystem::SetMasterVolume(volume, msec); }

void tSSYS_ClearEffect(int ms) {
  for (int bus = snd::AUX_A; bus < snd::AUX_BUS_NUM; ++bus)
    snd::SoundSystem::ClearEffect(static_cast<snd::AuxBus>(bus), ms);
}

void tSSYS_ClearHeap(int slot) {
  if (slot == 0) {
    tSSYS_heapSyay.Clear();
    return;
  }
  if (slot < 1 || slot >= TSSYS_HEAP_NUM) return;
  SndHeap& h = tSSYS_heapWork[slot - 1];
  for (int i = 0; i < h.m_num; ++i) {
    void* p = h.m_addr[i];
    // The data size of the block: its header's size less the header itself,
    // so the range never reaches into the next block.
    u32 size = (static_cast<_HeapList*>(p) - 1)->size - u32{sizeof(_HeapList)};
    snd::DisposeCallbackManager::Dispose(p, size, nullptr);
    snd::DisposeCallbackManager::DisposeWave(p, size, nullptr);
    _vq_free(p);
    h.m_addr[i] = nullptr;
  }
  h.m_num = 0;
}

snd::SoundMemoryAllocatable* tSSYS_GetHeap(int slot) {
  return (slot >= 0 && slot < TSSYS_HEAP_NUM) ? tSSYS_heap[slot] : nullptr;
}
