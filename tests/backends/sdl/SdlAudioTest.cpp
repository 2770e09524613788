#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "art/Sounds.h"
#include "backends/sdl/Audio.h"

namespace {

// Sets an environment variable for one scope.
struct EnvScope {
  std::string name, old;
  bool had;
  EnvScope(const char* n, const char* v) : name(n), had(std::getenv(n) != nullptr) {
    if (had) old = std::getenv(n);
    setenv(n, v, 1);
  }
  ~EnvScope() { had ? setenv(name.c_str(), old.c_str(), 1) : unsetenv(name.c_str()); }
};

}  // namespace

TEST(SdlAudio, WithoutADeviceTheGameGoesOnSilently) {
  EnvScope env("SDL_AUDIODRIVER", "no-such-driver");
  backends::sdl::Audio audio;
  EXPECT_FALSE(audio.ok());
  auto v = audio.Play(art::Sounds::Get("buttonSound"), 1, false);
  EXPECT_NE(v, 0u);
  EXPECT_FALSE(audio.IsPlaying(v));
  audio.Stop(v);
}

TEST(SdlAudio, VoicesOverlapPauseAndStop) {
  EnvScope env("SDL_AUDIODRIVER", "dummy");
  backends::sdl::Audio audio;
  ASSERT_TRUE(audio.ok());
  auto music = art::Sounds::Get("bgMusic");
  std::vector<engine::VoiceId> voices;
  for (int i = 0; i < 40; ++i) voices.push_back(audio.Play(music, 0.1f, true));
  EXPECT_GE(audio.channels(), 40);
  for (auto v : voices) EXPECT_TRUE(audio.IsPlaying(v));
  audio.Pause(voices[0]);
  EXPECT_FALSE(audio.IsPlaying(voices[0]));
  audio.Resume(voices[0]);
  EXPECT_TRUE(audio.IsPlaying(voices[0]));
  audio.SetVolume(voices[1], 0.5f);
  audio.Stop(voices[1]);
  EXPECT_FALSE(audio.IsPlaying(voices[1]));
  EXPECT_TRUE(audio.IsPlaying(voices[2]));
  // A freed channel goes to a new voice; the old id no longer controls it.
  auto fresh = audio.Play(music, 0.1f, true);
  audio.Stop(voices[1]);
  EXPECT_TRUE(audio.IsPlaying(fresh));
}

TEST(SdlAudio, TheDeviceClosesWhenNothingIsAudibleAndComesBackForTheNextSound) {
  EnvScope env("SDL_AUDIODRIVER", "dummy");
  backends::sdl::Audio audio;
  ASSERT_TRUE(audio.ok());
  EXPECT_FALSE(audio.deviceOpen());  // nothing played yet: no device, no audio thread
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nor SDL's device watcher";
  auto music = audio.Play(art::Sounds::Get("bgMusic"), 1, true);
  EXPECT_TRUE(audio.deviceOpen());
  audio.Maintain(10);
  audio.Maintain(20);
  EXPECT_TRUE(audio.deviceOpen()) << "music is audible";
  audio.Pause(music);
  audio.Maintain(21);
  EXPECT_TRUE(audio.deviceOpen()) << "quiet for less than a second";
  audio.Maintain(22.5);
  EXPECT_FALSE(audio.deviceOpen());
  audio.Maintain(24);
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "kept a while for the next sound";
  audio.Maintain(22.5 + backends::sdl::Audio::kSubsystemLinger);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "then SDL's audio and its device watcher go too";
  // The paused music outlives the device and resumes with it.
  audio.Resume(music);
  EXPECT_TRUE(audio.deviceOpen());
  EXPECT_TRUE(audio.IsPlaying(music));
  // Silent voices keep no device either.
  audio.SetVolume(music, 0);
  audio.Maintain(30);
  audio.Maintain(31.5);
  EXPECT_FALSE(audio.deviceOpen());
  audio.SetVolume(music, 0.5f);
  EXPECT_TRUE(audio.deviceOpen());
}

// What adds nothing to the output keeps no device: a loop of silence, a voice too quiet to
// move a sample, a muted one; an audible voice next to them still holds it open.
TEST(SdlAudio, SilentLoopsNeitherOpenNorHoldTheDevice) {
  EnvScope env("SDL_AUDIODRIVER", "dummy");
  backends::sdl::Audio audio;
  ASSERT_TRUE(audio.ok());
  auto silence = std::make_shared<engine::AudioClip>();
  silence->sampleRate = 22050;
  silence->samples.assign(2205, 0);
  auto quiet = std::make_shared<engine::AudioClip>(*silence);
  quiet->samples[100] = 200;  // at volume 0.004 it rounds to nothing
  auto loud = std::make_shared<engine::AudioClip>(*silence);
  loud->samples[100] = 20000;
  const auto a = audio.Play(silence, 1, true), b = audio.Play(quiet, 0.004f, true), c = audio.Play(loud, 0, true);
  EXPECT_FALSE(audio.deviceOpen()) << "nothing to hear: no device";
  EXPECT_EQ(audio.channels(), 3) << "the voices wait all the same";
  audio.SetVolume(c, 1);
  ASSERT_TRUE(audio.deviceOpen()) << "an audible loop opens it";
  audio.Maintain(10);
  audio.Maintain(12);
  EXPECT_TRUE(audio.deviceOpen()) << "and holds it";
  audio.Pause(c);
  audio.Maintain(13);
  audio.Maintain(14.5);
  EXPECT_FALSE(audio.deviceOpen()) << "the silent loops alone do not";
  EXPECT_TRUE(audio.IsPlaying(a) && audio.IsPlaying(b));
  audio.SetVolume(b, 1);
  EXPECT_TRUE(audio.deviceOpen()) << "turned up, the quiet loop is heard";
}

TEST(SdlAudio, MixerPlaysResamplesLoopsAndEnds) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->sampleRate = 22050;
  clip->samples = {1000, 1000, 1000, 1000};
  std::vector<backends::sdl::Audio::Voice> voices(2);
  voices[0].clip = clip, voices[0].step = 0.5, voices[0].volume = 1;  // 22.05 kHz on a 44.1 kHz device
  voices[1].clip = clip, voices[1].step = 1, voices[1].volume = 0.5f, voices[1].loop = true;
  std::vector<int16_t> out(2 * 10);
  backends::sdl::Audio::Mix(voices, out.data(), 10);
  // Both voices while the one-shot lasts (8 frames at half speed), then only the loop.
  EXPECT_EQ(out[0], 1500);
  EXPECT_EQ(out[1], 1500);  // the same in both ears
  EXPECT_EQ(out[2 * 9], 500);
  EXPECT_TRUE(voices[0].done);
  EXPECT_FALSE(voices[1].done);
  // Loud voices clip at the 16-bit range instead of wrapping.
  clip->samples.assign(4, 30000);
  std::vector<backends::sdl::Audio::Voice> loud(2);
  for (auto& v : loud) v.clip = clip, v.loop = true;
  backends::sdl::Audio::Mix(loud, out.data(), 4);
  EXPECT_EQ(out[0], 32767);
}
