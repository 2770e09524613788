/*
 * Fetches the synthesised clips by name and measures their samples: length, loudness, a quiet
 * start, no two alike, and a loop that joins up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "art/Sounds.h"
#include "core/SoundManager.h"

TEST(Sounds, EveryClipOfTheSoundManagerIsMade) {
  for (std::string_view name : SoundManager::ClipNames()) {
    auto clip = art::Sounds::Get(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sampleRate, art::Sounds::kSampleRate);
    EXPECT_GT(clip->length(), 0.03f) << name;
    EXPECT_LT(clip->length(), 2.5f) << name;
  }
  // Compares what Get returns, not the samples: asking twice must give the same clip.
  EXPECT_EQ(art::Sounds::Get("buttonSound"), art::Sounds::Get("buttonSound"));
  EXPECT_FALSE(art::Sounds::Get("noSuchSound"));
}

TEST(Sounds, ClipsAreDistinctLoudAndStartFromSilence) {
  std::set<std::vector<int16_t>> seen;
  for (std::string_view name : art::Sounds::Names()) {
    auto clip = art::Sounds::Get(name);
    ASSERT_TRUE(clip);
    int peak = 0;
    for (int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 12000) << name;
    EXPECT_LT(std::abs(clip->samples.front()), 2000) << name;  // no click at the start
    seen.insert(clip->samples);
  }
  EXPECT_EQ(seen.size(), art::Sounds::Names().size());
}

TEST(Sounds, MusicLoopsWithoutASeam) {
  auto m = art::Sounds::Get("bgMusic");
  ASSERT_TRUE(m);
  EXPECT_GE(m->length(), 10.f);
  EXPECT_LE(m->length(), 20.f);
  // When the music loops, the last sample is followed by the first. That step may be no larger
  // than the largest step found between neighbours inside the clip, sampled at intervals of 97, or
  // the join would be heard as a click.
  int jump = std::abs(m->samples.front() - m->samples.back());
  int typical = 0;
  for (size_t i = 1; i < m->samples.size(); i += 97) typical = std::max(typical, std::abs(m->samples[i] - m->samples[i - 1]));
  EXPECT_LE(jump, typical);
}
