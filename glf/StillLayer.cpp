/*
 * Implements the still-layer cache with EXT framebuffer objects. Each frame the caller builds a
 * key in mKey through NewKey and the append functions. Then either Restore blits the kept picture
 * into the window's back buffer, or the still part is drawn and Drawn decides whether to keep it.
 * Drawn swaps the key into mLastKey. Only when two drawn frames in a row had equal keys does it
 * blit the back buffer into an offscreen colour and depth renderbuffer pair sized to the window,
 * and record that key in mHeldKey. Any failure to build or fill the framebuffer calls Refuse,
 * after which IsEnabled stays false.
 */
#include "glf/StillLayer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <initializer_list>

#include "glf/DebugWindow.h"
#include "glf/GLExtensions.h"
#include "glf/Overlay2D.h"

namespace {
// Every extension entry point that MakeFramebuffer and Copy call; each is checked by name before
// any framebuffer is made.
constexpr const char* kNeeded[] = {"glGenFramebuffersEXT",  "glBindFramebufferEXT",        "glGenRenderbuffersEXT",
                                   "glBindRenderbufferEXT", "glRenderbufferStorageEXT",    "glFramebufferRenderbufferEXT",
                                   "glBlitFramebufferEXT",  "glCheckFramebufferStatusEXT"};

// The depth buffer's format the window's is, so that a blit copies it bit for bit; 0 when none fits.
GLenum DepthFormatLikeTheWindows() {
  GLint depth = 0, stencil = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  glGetIntegerv(GL_STENCIL_BITS, &stencil);
  // A 24-bit depth, 8-bit stencil window maps to the packed format. Any other stencil size gives
  // 0. Without stencil only 16, 24 or 32 depth bits are accepted: depth 24 with stencil 0 gives
  // GL_DEPTH_COMPONENT24.
  if (stencil == 8 && depth == 24) return GL_DEPTH24_STENCIL8_EXT;
  if (stencil != 0) return 0;
  return depth == 32 ? GL_DEPTH_COMPONENT32 : depth == 24 ? GL_DEPTH_COMPONENT24 : depth == 16 ? GL_DEPTH_COMPONENT16 : 0;
}

// Errors left by earlier calls, so that the next glGetError speaks of ours (a
// GL keeps a handful at most; without a context it says none).
void DrainGLErrors() {
  // Bounded at 16 reads, so the loop ends even if glGetError keeps reporting.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

// Copies colour and depth between the window's back buffer and ours, whole:
// no scissor or mask may cut it short.
void Copy(GLuint from, GLuint to, int width, int height) {
  // The pushed groups hold the scissor enable, colour and depth write masks, draw buffer and read
  // buffer. Popping them leaves the caller's state, which is also in the key, exactly as it was.
  glPushAttrib(GL_SCISSOR_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_PIXEL_MODE_BIT);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  nGLExt::glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, from);
  nGLExt::glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, to);
  if (from == 0) glReadBuffer(GL_BACK);  // the frame being made, whatever was read last
  if (to == 0) glDrawBuffer(GL_BACK);
  // The same rectangle at both ends with GL_NEAREST copies pixels unscaled; a blit that includes
  // depth must use GL_NEAREST.
  nGLExt::glBlitFramebufferEXT(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                               GL_NEAREST);
  // The framebuffer binding is outside the pushed attributes, so the window's framebuffer is
  // rebound by hand for the rest of the frame.
  nGLExt::glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  glPopAttrib();
}
}  // namespace

void AppendStillKey(std::vector<uint8_t>& key, const void* bytes, size_t size) {
  const uint8_t* at = static_cast<const uint8_t*>(bytes);
  // Raw bytes, padding included, so equal keys mean byte-equal values.
  key.insert(key.end(), at, at + size);
}

void AppendGLDrawStateKey(std::vector<uint8_t>& key) {
  // The context generation and window size come first; Restore relies on both being in the key, so
  // a picture from another context or size never matches.
  AppendStillKey(key, GetGLContextGeneration());
  int size[2] = {0, 0};
  GetGLWindowSize(&size[0], &size[1]);
  AppendStillKey(key, size);
  auto floats = [&key](GLenum name, int count) {
    // Both buffers are zero-filled and sized for the largest query of their kind (a 16-float
    // matrix, 4 ints for the viewport or colour mask); only the first `count` values enter the
    // key.
    GLfloat values[16] = {};
    glGetFloatv(name, values);
    AppendStillKey(key, values, sizeof(GLfloat) * (size_t)count);
  };
  auto ints = [&key](GLenum name, int count) {
    GLint values[4] = {};
    glGetIntegerv(name, values);
    AppendStillKey(key, values, sizeof(GLint) * (size_t)count);
  };
  ints(GL_VIEWPORT, 4);
  floats(GL_DEPTH_RANGE, 2);
  floats(GL_MODELVIEW_MATRIX, 16);
  floats(GL_PROJECTION_MATRIX, 16);
  floats(GL_COLOR_CLEAR_VALUE, 4);
  floats(GL_DEPTH_CLEAR_VALUE, 1);
  // One GLboolean per capability in a fixed order; keys compare only if the list and its order
  // stay the same from frame to frame.
  for (GLenum cap : {GL_LIGHTING, GL_COLOR_MATERIAL, GL_NORMALIZE, GL_RESCALE_NORMAL, GL_FOG, GL_TEXTURE_1D,
                     GL_TEXTURE_2D, GL_CULL_FACE, GL_DEPTH_TEST, GL_BLEND, GL_ALPHA_TEST, GL_POLYGON_OFFSET_FILL,
                     GL_POLYGON_OFFSET_LINE, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_POLYGON_STIPPLE, GL_SCISSOR_TEST,
                     GL_STENCIL_TEST, GL_DITHER, GL_COLOR_LOGIC_OP, GL_CLIP_PLANE0, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T})
    AppendStillKey(key, glIsEnabled(cap));
  // A light's or a face's values, four floats a name (those that have fewer leave the rest 0).
  auto parameters = [&key](void (*get)(GLenum, GLenum, GLfloat*), GLenum which, std::initializer_list<GLenum> names) {
    for (GLenum name : names) {
      GLfloat values[4] = {};
      get(which, name, values);
      // The whole four-float array is appended, so the unused slots add zeros and each name always
      // takes 16 bytes.
      AppendStillKey(key, values);
    }
  };
  for (GLenum light = GL_LIGHT0; light < GL_LIGHT0 + 8; ++light) {
    const GLboolean on = glIsEnabled(light);
    // The on flag is always appended, but the parameters only for a light that is on. Two frames
    // that differ only in a switched-off light's colours give the same key.
    AppendStillKey(key, on);
    if (on)
      parameters(glGetLightfv, light,
                 {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION, GL_SPOT_DIRECTION, GL_SPOT_EXPONENT, GL_SPOT_CUTOFF,
                  GL_CONSTANT_ATTENUATION, GL_LINEAR_ATTENUATION, GL_QUADRATIC_ATTENUATION});
  }
  floats(GL_LIGHT_MODEL_AMBIENT, 4);
  ints(GL_LIGHT_MODEL_TWO_SIDE, 1);
  ints(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  ints(GL_LIGHT_MODEL_COLOR_CONTROL, 1);
  for (GLenum face : {GL_FRONT, GL_BACK})
    parameters(glGetMaterialfv, face, {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_SHININESS});
  ints(GL_COLOR_MATERIAL_FACE, 1);
  ints(GL_COLOR_MATERIAL_PARAMETER, 1);
  ints(GL_FOG_MODE, 1);
  floats(GL_FOG_DENSITY, 1);
  floats(GL_FOG_START, 1);
  floats(GL_FOG_END, 1);
  floats(GL_FOG_COLOR, 4);
  ints(GL_SHADE_MODEL, 1);
  ints(GL_POLYGON_MODE, 2);
  ints(GL_FRONT_FACE, 1);
  ints(GL_CULL_FACE_MODE, 1);
  floats(GL_LINE_WIDTH, 1);
  floats(GL_POINT_SIZE, 1);
  floats(GL_POLYGON_OFFSET_FACTOR, 1);
  floats(GL_POLYGON_OFFSET_UNITS, 1);
  ints(GL_DEPTH_FUNC, 1);
  ints(GL_DEPTH_WRITEMASK, 1);
  ints(GL_COLOR_WRITEMASK, 4);
  ints(GL_BLEND_SRC, 1);
  ints(GL_BLEND_DST, 1);
  ints(GL_ALPHA_TEST_FUNC, 1);
  floats(GL_ALPHA_TEST_REF, 1);
  ints(GL_TEXTURE_BINDING_2D, 1);
  GLint environment = 0;
  // The texture environment mode needs its own query, glGetTexEnviv, rather than glGet.
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
  AppendStillKey(key, environment);
}

void cStillLayer::SetEnabled(bool enabled) {
  mEnabled = enabled;
  // Enabling resets nothing; disabling drops the picture and the last key, so after re-enabling
  // two equal frames are needed before a picture is kept again.
  if (enabled) return;
  mHeld = false;
  mLastKey.clear();
}

std::vector<uint8_t>& cStillLayer::NewKey() {
  // Cleared rather than replaced, so the vector's capacity carries over from frame to frame.
  mKey.clear();
  return mKey;
}

bool cStillLayer::MakeFramebuffer(int width, int height) {
  // Checked again on every resize, before any GL object is made.
  for (const char* name : kNeeded)
    if (!IsGLEntryPointLoaded(name)) return false;
  GLint sampleBuffers = 0, red = 0, green = 0, blue = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  glGetIntegerv(GL_RED_BITS, &red);
  glGetIntegerv(GL_GREEN_BITS, &green);
  glGetIntegerv(GL_BLUE_BITS, &blue);
  const GLenum depthFormat = DepthFormatLikeTheWindows();
  // A multisampled window would be resolved by the copy, and other colour depths converted: not exact.
  if (sampleBuffers != 0 || red != 8 || green != 8 || blue != 8 || depthFormat == 0) return false;
  // Drained so that the glGetError below reports only errors from the storage and attachment
  // calls.
  DrainGLErrors();
  // Names are made once per context; a resize only gives the same renderbuffers new storage.
  if (!mFramebuffer) {
    nGLExt::glGenFramebuffersEXT(1, &mFramebuffer);
    nGLExt::glGenRenderbuffersEXT(1, &mColour);
    nGLExt::glGenRenderbuffersEXT(1, &mDepth);
  }
  nGLExt::glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, mColour);
  nGLExt::glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, width, height);
  nGLExt::glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, mDepth);
  nGLExt::glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, depthFormat, width, height);
  nGLExt::glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
  nGLExt::glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, mFramebuffer);
  nGLExt::glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT, mColour);
  nGLExt::glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, mDepth);
  const bool complete = nGLExt::glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
  nGLExt::glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  // On failure mWidth and mHeight keep their old values, and Drawn refuses.
  if (!complete || glGetError() != GL_NO_ERROR) return false;
  mWidth = width, mHeight = height;
  return true;
}

bool cStillLayer::Restore() {
  // The context and the window's size are in the key: a picture kept in
  // another context, or at another size, is never given back.
  if (!IsEnabled() || !mHeld || mKey != mHeldKey) return false;
  // The kept picture is copied at the size it was made at.
  Copy(mFramebuffer, 0, mWidth, mHeight);
  ++mRestored;
  return true;
}

void cStillLayer::Refuse(const char* line) {
  // Clearing mHeld makes Restore fail from now on. Once mRefused is set Drawn returns at its first
  // line, so the line is printed once.
  mRefused = true;
  mHeld = false;
  DebugPrintf("%s", line);
}

void cStillLayer::Drawn() {
  if (!IsEnabled()) return;
  // Compared with the previous drawn frame. Frame 1 with key A is not steady. Frame 2 with key A
  // is, so its picture is kept under A. A later frame whose key is A gets it back through Restore.
  const bool steady = !mLastKey.empty() && mKey == mLastKey;  // a key is never empty
  // Swapped, not copied: mKey now holds the older key until the next NewKey empties it.
  mLastKey.swap(mKey);
  if (!steady) return;
  int width = 0, height = 0;
  GetGLWindowSize(&width, &height);
  // A minimised or zero-sized window keeps nothing.
  if (width <= 0 || height <= 0) return;
  if (mGeneration != GetGLContextGeneration()) {  // the names were the last context's: forgotten, not deleted
    mFramebuffer = mColour = mDepth = 0;
    mWidth = mHeight = 0;
    mGeneration = GetGLContextGeneration();
  }
  // A new window size, or a framebuffer forgotten above (width 0), rebuilds first. For example,
  // going from 800x600 to 1024x768 gives both renderbuffers new storage before the copy.
  if ((width != mWidth || height != mHeight) && !MakeFramebuffer(width, height))
    return Refuse("The planet and its plants are drawn every frame: this GL cannot keep a copy of them");
  DrainGLErrors();
  // Back buffer into the framebuffer; mWidth and mHeight now equal the window's size.
  Copy(0, mFramebuffer, mWidth, mHeight);
  if (glGetError() != GL_NO_ERROR)
    return Refuse("The planet and its plants are drawn every frame: this GL refused to copy them");
  // After the swap mLastKey is this frame's key, so the picture is recorded under it.
  mHeldKey = mLastKey;
  mHeld = true;
}

cStillLayer& GetStillLayer() {
  static cStillLayer layer;
  return layer;
}
