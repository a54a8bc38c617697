#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <cstring>

#include "glf/Sound.h"
#include "tests/support/TestSupport.h"

// Sounds are rendered through OpenAL Soft's loopback device, which mixes only
// when asked, so every count below is exact up to one block at the edges.
namespace {

constexpr int kRate = 22050;
constexpr int kBlock = 220;              // 10 ms of output
constexpr int kToneBlocks = 20;          // the test tone lasts 200 ms
constexpr int kToneFrames = kToneBlocks * kBlock;

std::string Le32(uint32_t v) { return std::string{(char)v, (char)(v >> 8), (char)(v >> 16), (char)(v >> 24)}; }
std::string Le16(uint16_t v) { return std::string{(char)v, (char)(v >> 8)}; }

std::string Wav(int channels, int bits, int frames, uint32_t fmtSize = 16, int64_t claimedData = -1) {
  std::string data;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) {
      bool high = (i / 10) % 2 == 0;  // a square wave, 1102.5 Hz
      if (bits == 8) data += (char)(high ? 200 : 56);
      else data += Le16((uint16_t)(int16_t)(high ? 12000 : -12000));
    }
  int blockAlign = channels * bits / 8;
  std::string fmt = Le16(1) + Le16((uint16_t)channels) + Le32(kRate) + Le32(kRate * blockAlign) +
                    Le16((uint16_t)blockAlign) + Le16((uint16_t)bits);
  fmt.resize(fmtSize, '\0');
  uint32_t dataSize = claimedData >= 0 ? (uint32_t)claimedData : (uint32_t)data.size();
  std::string body = "WAVEfmt " + Le32(fmtSize) + fmt + "data" + Le32(dataSize) + data;
  return "RIFF" + Le32((uint32_t)body.size()) + body;
}

int OpenFileCount() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Sys_OpenSoundLoopbackForTest(kRate, 2));
    scratch.Write("tone.wav", Wav(1, 16, kToneFrames));
    tone = scratch.File("tone.wav");
  }
  void TearDown() override { Sys_CloseSoundDevice(); }

  // Renders n blocks and tells, block by block, whether anything was heard.
  std::string Listen(int blocks) {
    std::string heard;
    std::vector<int16_t> out(kBlock * 2);
    for (int b = 0; b < blocks; ++b) {
      Sys_RenderSoundForTest(out.data(), kBlock);
      int peak = 0;
      for (int16_t s : out) peak = std::max(peak, std::abs((int)s));
      heard += peak > 1000 ? '#' : '.';
    }
    return heard;
  }
  static int Count(const std::string& heard) { return (int)std::count(heard.begin(), heard.end(), '#'); }

  cScratchDir scratch;
  std::string tone;
};

TEST_F(SoundTest, MalformedFilesDoNotLoadAndLeaveTheHandleInert) {
  scratch.Write("text.wav", "this is not a sound file at all");
  scratch.Write("shortfmt.wav", Wav(1, 16, 100, 14));
  scratch.Write("empty.wav", Wav(1, 16, 0));
  scratch.Write("absurd.wav", Wav(1, 16, 100, 16, 0xFFFFFFF0u));
  for (const char* name : {"missing.wav", "text.wav", "shortfmt.wav", "empty.wav", "absurd.wav"}) {
    cSoundHandle handle;
    EXPECT_FALSE(handle.Load(scratch.File(name).c_str())) << name;
    EXPECT_FALSE(handle.IsLoaded()) << name;
    handle.Play();
    handle.PlayLooped();
    handle.Stop();
  }
  EXPECT_EQ(Count(Listen(5)), 0);
  EXPECT_EQ(Sys_VoiceCount(), 0);
}

TEST_F(SoundTest, PlaysOnceAndAPlayWhilePlayingDoesNotRestart) {
  cSoundHandle handle;
  ASSERT_TRUE(handle.Load(tone.c_str()));
  handle.Play();
  std::string heard = Listen(8);
  handle.Play();
  heard += Listen(32);
  EXPECT_NEAR(Count(heard), kToneBlocks, 1) << heard;
  EXPECT_EQ(heard.find('#'), 0u) << heard;
  EXPECT_EQ(heard.find_last_of('#'), heard.find_first_of('.') - 1) << "one unbroken sounding: " << heard;
  EXPECT_FALSE(handle.IsPlaying());
}

TEST_F(SoundTest, LoopsUntilStoppedAndResumesWhereItStopped) {
  cSoundHandle handle;
  ASSERT_TRUE(handle.Load(tone.c_str()));
  handle.PlayLooped();
  EXPECT_EQ(Count(Listen(3 * kToneBlocks)), 3 * kToneBlocks);
  handle.Stop();
  std::string afterStop = Listen(10);
  EXPECT_LE(Count(afterStop), 1) << afterStop;

  cSoundHandle once;
  ASSERT_TRUE(once.Load(tone.c_str()));
  once.Play();
  int before = Count(Listen(8));
  once.Stop();
  EXPECT_EQ(Count(Listen(10).substr(1)), 0);
  once.Play();
  int after = Count(Listen(30));
  EXPECT_NEAR(before + after, kToneBlocks, 1) << before << " + " << after;
}

// Fault mended: a play with every voice busy took one over by the game's
// seeded generator, so how long sounds happened to play changed the game's
// later rolls and a seeded run did not repeat.
TEST_F(SoundTest, APlayWithEveryVoiceBusyLeavesTheGamesRollsAlone) {
  cSoundHandle sound;
  ASSERT_TRUE(sound.Load(tone.c_str()));
  sound.Play();
  Sys_SeedRandom(99);
  const int expected = Sys_Random();
  Sys_SeedRandom(99);
  sound.Play();  // its one voice is still playing: nothing is rendered yet
  EXPECT_TRUE(sound.IsPlaying());
  EXPECT_EQ(Sys_Random(), expected);
}

TEST_F(SoundTest, TwoHandlesFromOneFilePlayIndependently) {
  cSoundHandle first, second;
  ASSERT_TRUE(first.Load(tone.c_str()));
  ASSERT_TRUE(second.Load(tone.c_str()));
  first.Play();
  Listen(10);
  first.Stop();
  second.Play();  // starts at its own beginning, not where the first one stopped
  EXPECT_NEAR(Count(Listen(30)), kToneBlocks, 1);
  first.Play();
  EXPECT_NEAR(Count(Listen(30)), kToneBlocks - 10, 1);
}

TEST_F(SoundTest, ReloadingReleasesTheOldSound) {
  cSoundHandle looping;
  ASSERT_TRUE(looping.Load(tone.c_str()));
  looping.PlayLooped();
  Listen(2);
  ASSERT_TRUE(looping.Load(tone.c_str()));  // the old loop must not go on for ever
  EXPECT_LE(Count(Listen(5).substr(1)), 0);

  int voices = Sys_VoiceCount(), files = OpenFileCount();
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(looping.Load(tone.c_str())) << "reload " << i;
  EXPECT_EQ(Sys_VoiceCount(), voices);
  EXPECT_EQ(OpenFileCount(), files);
  looping.Play();
  EXPECT_NEAR(Count(Listen(30)), kToneBlocks, 1);
}

TEST_F(SoundTest, WithoutADeviceLoadsFailQuietly) {
  Sys_CloseSoundDevice();
  cSoundHandle handle;
  EXPECT_FALSE(handle.Load(tone.c_str()));
  handle.Play();
  handle.Stop();
  EXPECT_FALSE(handle.IsPlaying());
}

// Start-up opens the default output on a thread of its own: the first sound
// loaded waits for it and finds it open (the null driver gives one here; the
// sound library reads its drivers once, so in a process of its own).
TEST(SoundDevice, TheDeviceOpenedBesideStartUpIsThereForTheFirstSound) {
  cScratchDir scratch;
  scratch.Write("tone.wav", Wav(1, 16, kToneFrames));
  RunInFreshProcess([&] {
    setenv("ALSOFT_DRIVERS", "null", 1);
    InitSoundDevice();
    cSoundHandle handle;
    EXPECT_TRUE(handle.Load(scratch.File("tone.wav").c_str()));
    EXPECT_TRUE(GetSoundDevice()->IsOpen());
    Sys_CloseSoundDevice();
  });
}

TEST(WavDecode, FormatsAndTruncationKeepWhatTheFileHolds) {
  SysPcm pcm;
  auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  ASSERT_TRUE(Sys_DecodeWav(bytes(Wav(2, 8, 300)), pcm));
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(pcm.rate, kRate);
  EXPECT_EQ(pcm.samples.size(), 600u);
  EXPECT_GT(pcm.samples[0], 10000);  // 8-bit 200 widened to 16 bits

  // A header claiming more data than the file holds: the sound is what is there.
  std::string truncated = Wav(1, 16, 500, 16, 1000000);
  ASSERT_TRUE(Sys_DecodeWav(bytes(truncated), pcm));
  EXPECT_EQ(pcm.samples.size(), 500u);

  // An odd-sized last chunk whose pad byte is missing ends the walk, not beyond the file.
  std::string oddTail = Wav(1, 16, 8, 16, 0xFFFFFFF0u).substr(0, 36) + "LIST" + Le32(3) + "abc";
  EXPECT_FALSE(Sys_DecodeWav(bytes(oddTail), pcm));

  std::string sixChannels = Wav(1, 16, 10);
  sixChannels[22] = 6;
  EXPECT_FALSE(Sys_DecodeWav(bytes(sixChannels), pcm));
  EXPECT_TRUE(pcm.samples.empty());
}

}  // namespace
