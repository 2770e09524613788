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
