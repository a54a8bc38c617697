/*
 * Backs the sound API with the platform's voice calls. A CSound owns one platform voice per
 * buffer. cSoundDevice makes CSounds from WAV files and deletes orphaned ones once they fall
 * silent. cSoundHandle holds one CSound for a mode; when a handle is destroyed it passes its sound
 * to the device's orphan list instead of deleting it, and each later Create sweeps that list.
 * GetSharedSound keeps one handle per file name in a map that is never destroyed.
 */
#include "glf/Sound.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/Sys.h"

// Never destroyed: handles in static storage hand their sounds to it at exit.
cSoundDevice* GetSoundDevice() {
  static cSoundDevice* device = new cSoundDevice();
  return device;
}

// Opened beside start-up (its first frame does not wait for it); a machine
// without audio stays silent, with no message.
void InitSoundDevice() { Sys_StartOpeningSoundDevice(22050, 2); }

CSound::~CSound() {
  // Create hands ownership of these voices to the CSound, so each one is released here; Stop is
  // not called first.
  for (uint32_t voice : mVoices) Sys_ReleaseVoice(voice);
}

HRESULT CSound::Play(uint32_t priority, uint32_t flags) {
  if (mVoices.empty()) return CO_E_NOTINITIALIZED;
  // An idle voice is taken first. When all are busy, mNextTakenOver takes them in turn: with 3
  // voices all playing, successive plays take voices 0, 1, 2, 0. The counter advances only when no
  // voice is idle.
  auto idle = std::find_if(mVoices.begin(), mVoices.end(), [](uint32_t v) { return !Sys_IsVoicePlaying(v); });
  uint32_t voice = idle != mVoices.end() ? *idle : mVoices[mNextTakenOver++ % mVoices.size()];
  Sys_PlayVoice(voice, (flags & DSBPLAY_LOOPING) != 0);
  return S_OK;
}

HRESULT CSound::Stop() {
  if (mVoices.empty()) return CO_E_NOTINITIALIZED;
  // Every voice is stopped, because Play may have spread earlier plays across several of them.
  for (uint32_t voice : mVoices) Sys_StopVoice(voice);
  return S_OK;
}

bool CSound::IsSoundPlaying() const {
  return std::any_of(mVoices.begin(), mVoices.end(), Sys_IsVoicePlaying);
}

HRESULT cSoundDevice::Initialize(int channels, int samplesPerSecond, int bitsPerSample) {
  (void)bitsPerSample;  // voices are always 16-bit
  return Sys_OpenSoundDevice(samplesPerSecond, channels) ? S_OK : CO_E_NOTINITIALIZED;
}

bool cSoundDevice::IsOpen() const { return Sys_IsSoundDeviceOpen(); }

HRESULT cSoundDevice::Create(CSound** sound, const char* wavFile, uint32_t creationFlags, uint32_t buffers) {
  (void)creationFlags;
  // The device is checked before the arguments, so with no device even bad arguments return
  // CO_E_NOTINITIALIZED.
  if (!IsOpen()) return CO_E_NOTINITIALIZED;
  if (!wavFile || !sound || buffers < 1) return E_INVALIDARG;
  // Orphans are freed only here, so a silent orphan waits until the next sound is created.
  ReleaseSilentOrphans();
  SysPcm pcm;
  std::string refusal;
  if (!Sys_LoadWav(wavFile, pcm, refusal)) {
    // An empty refusal fails without a note; either way the caller gets E_FAIL.
    if (!refusal.empty()) Sys_Note("Data File", refusal + ": the sound is not played");
    return E_FAIL;
  }
  std::vector<uint32_t> voices;
  // All or nothing: if any voice fails, the voices already made are released and *sound is left
  // untouched.
  for (uint32_t i = 0; i < buffers; ++i) {
    uint32_t voice = Sys_CreateVoice(pcm);
    if (!voice) {
      for (uint32_t made : voices) Sys_ReleaseVoice(made);
      return E_FAIL;
    }
    voices.push_back(voice);
  }
  *sound = new CSound(std::move(voices));
  return S_OK;
}

void cSoundDevice::ReleaseWhenSilent(CSound* sound) {
  // A null sound is ignored, so a handle that never loaded can pass its pointer unchecked.
  if (sound) mOrphans.push_back(sound);
}

void cSoundDevice::ReleaseSilentOrphans() {
  std::erase_if(mOrphans, [](CSound* s) {
    // A sound still playing stays listed and is tested again at the next sweep.
    if (s->IsSoundPlaying()) return false;
    delete s;
    return true;
  });
}

cSoundHandle::~cSoundHandle() {
  GetSoundDevice()->ReleaseWhenSilent(mSound);
}

bool cSoundHandle::Load(const char* wavFile) {
  CSound* loaded = nullptr;
  if (GetSoundDevice()->Create(&loaded, wavFile) != S_OK) return false;
  if (mSound) {
    // The replaced sound is stopped and deleted at once rather than orphaned, because it is
    // replaced only after the new one loaded.
    mSound->Stop();
    delete mSound;
  }
  mSound = loaded;
  return true;
}

void cSoundHandle::Play() {
  if (mSound) mSound->Play(0, 0);
}

void cSoundHandle::PlayLooped() {
  if (mSound) mSound->Play(0, DSBPLAY_LOOPING);
}

void cSoundHandle::Stop() {
  if (mSound) mSound->Stop();
}

namespace {
std::map<std::string, cSoundHandle>& SharedSounds() {
  static auto* sounds = new std::map<std::string, cSoundHandle>;  // lives until exit, like the device
  return *sounds;
}
}  // namespace

cSoundHandle& GetSharedSound(const char* wavFile) {
  // A null name gets an entry that is never loaded.
  cSoundHandle& sound = SharedSounds()[wavFile ? wavFile : ""];
  // A failed load is tried again at each ask, so a file asked for before the device opened loads
  // at a later ask once it is open.
  if (!sound.IsLoaded() && wavFile) sound.Load(wavFile);
  return sound;
}

// Destroying each shared handle passes its sound to the device's orphan list.
void ReleaseSharedSoundsForTest() { SharedSounds().clear(); }
