// The still part of a frame (the planet and its plants) kept between frames.
// While the camera, the GL state and everything the still part draws stand as
// they did, a frame copies its colour and depth back from the last time it
// was drawn instead of drawing it again; what moves is drawn over it as ever.
//
// What the still part draws is told by a key of bytes each frame: the GL
// state it is drawn in (AppendGLDrawStateKey) and what its drawers add. The
// picture is kept once two frames in a row had the same key (a camera on the
// move never pays for a copy) and given back while the key stays the same, bit
// for bit the pixels the drawing would make: the copy is exact.
//
// Where the driver has no framebuffer objects or blits, the window has
// multisampling or other than 8 bits a colour channel, or a copy is refused,
// the still part is simply drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class cStillLayer {
 public:
  // Switched off, the still part is drawn every frame (the reference pictures
  // and recorded frames are drawn so).
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return mEnabled && !mRefused; }

  // This frame's key, emptied, to append to.
  std::vector<uint8_t>& NewKey();
  // True when the kept picture was copied into the window for this frame's
  // key, which must hold the context and the window's size (AppendGLDrawStateKey puts them in).
  bool Restore();
  // The still part was drawn for this frame's key: kept when the last frame's key was the same.
  void Drawn();

  // For tests: frames given back so far, and whether a picture is kept.
  uint64_t RestoredFrames() const { return mRestored; }
  bool HoldsPicture() const { return mHeld; }

 private:
  bool MakeFramebuffer(int width, int height);
  void Refuse(const char* line);  // drawn from now on, and the debug window told why

  bool mEnabled = true;
  bool mRefused = false;  // the driver could not: drawn from now on
  bool mHeld = false;     // a picture is kept, for mHeldKey
  std::vector<uint8_t> mKey, mLastKey, mHeldKey;  // this frame's, the last drawn frame's (none: empty), the kept picture's
  unsigned int mFramebuffer = 0, mColour = 0, mDepth = 0;
  int mWidth = 0, mHeight = 0;
  uint32_t mGeneration = 0;  // the context the framebuffer was made in
  uint64_t mRestored = 0;
};

cStillLayer& GetStillLayer();  // the main window's (built on first use)

// Appends `size` bytes to the key.
void AppendStillKey(std::vector<uint8_t>& key, const void* bytes, size_t size);
template <class T>
void AppendStillKey(std::vector<uint8_t>& key, const T& value) {
  AppendStillKey(key, &value, sizeof value);
}
// Appends the GL state a lit, depth-tested draw reads: the window's size, the
// viewport and depth range, both matrices, the clear values, the enables,
// lights, light model, material, fog, shading, polygon, depth, blend, alpha
// and texture-environment state, and the context.
void AppendGLDrawStateKey(std::vector<uint8_t>& key);
