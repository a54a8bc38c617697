// A case's sound device while it lives: OpenAL Soft's loopback device, which
// mixes only when asked. The sounds the game shares between their users go
// with it as it closes (and any a case before left), so no later case finds
// them loaded with the voices of a device that is gone, and silent.
#pragma once

#include "glf/Sound.h"
#include "platform/Sys.h"

class cLoopbackSound {
 public:
  explicit cLoopbackSound(int channels = 2) {
    ReleaseSharedSoundsForTest();
    mOpen = Sys_OpenSoundLoopbackForTest(22050, channels);
  }
  ~cLoopbackSound() { Close(); }
  cLoopbackSound(const cLoopbackSound&) = delete;
  cLoopbackSound& operator=(const cLoopbackSound&) = delete;
  bool Open() const { return mOpen; }
  void Close() {
    Sys_CloseSoundDevice();
    ReleaseSharedSoundsForTest();
    mOpen = false;
  }

 private:
  bool mOpen = false;
};
