// The pause and the game clock for a case's lifetime: the case starts as the
// game does (running, the pointer in the game window, the automatic pause on,
// the Pause box clear, the clock fresh), and what it found is put back as it
// ends, so a case that left the pointer off the window pauses no later one.
#pragma once

#include <cstdint>

#include "app/AppGlobals.h"
#include "app/GameClock.h"

class cKeptPause {
 public:
  cKeptPause() {
    ResetGameClockForTest();
    gUserPause = 0;
    gAutoPause = 1;
    gMouseInWindow = 1;
    gPaused = 0;
  }
  ~cKeptPause() {
    gUserPause = mUserPause;
    gAutoPause = mAutoPause;
    gMouseInWindow = mMouseInWindow;
    gPaused = mPaused;
    ResetGameClockForTest();  // every case that runs the clock starts it anew
  }
  cKeptPause(const cKeptPause&) = delete;
  cKeptPause& operator=(const cKeptPause&) = delete;

 private:
  const int32_t mUserPause = gUserPause, mMouseInWindow = gMouseInWindow, mPaused = gPaused;
  const uint8_t mAutoPause = gAutoPause;
};
