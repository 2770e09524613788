#pragma once
// engine::IAudio on Web Audio. Each synthesized clip is uploaded once as an AudioBuffer; a
// voice is a buffer source through a gain node. Browsers allow sound only after a gesture:
// the page makes and resumes the context in its first pointer handler, and sounds asked for
// before that (or on a browser without Web Audio) are skipped silently.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Platform.h"

namespace backends::web {

// The game's clips, handed out at once with no samples yet: synthesizing all of them takes
// longer than the loading screen's first frame, and the page has no thread to do it on. The
// page fills them a few at a time after that frame, all at once before the first input is
// handled (players hear their first tap), and any clip still empty when it is played.
class LazyClips {
 public:
  // The clip provider: null for a name the art layer does not know.
  engine::AudioClipRef Get(std::string_view name);
  // Synthesizes clips handed out and still empty until about `budgetMs` have passed (at
  // least one). Returns true while some are left.
  bool FillSome(double budgetMs);
  void FillAll() { FillSome(1e12); }
  bool pending() const { return filled_ < clips_.size(); }
  // Fills `clip` now if it is one of these and still empty.
  void Ensure(const engine::AudioClip* clip);

 private:
  struct LazyClip {
    engine::AudioClip* clip;
    bool made;
  };
  void Fill(LazyClip& c);
  std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> clips_;
  std::unordered_map<const engine::AudioClip*, LazyClip> byPointer_;
  size_t filled_ = 0;
};

class WebAudio : public engine::IAudio {
 public:
  explicit WebAudio(LazyClips* lazy = nullptr) : lazy_(lazy) {}
  engine::VoiceId Play(const engine::AudioClipRef& clip, float volume, bool loop) override;
  void Stop(engine::VoiceId v) override;
  void Pause(engine::VoiceId v) override;
  void Resume(engine::VoiceId v) override;
  void SetVolume(engine::VoiceId v, float volume) override;
  bool IsPlaying(engine::VoiceId v) override;

 private:
  LazyClips* lazy_;
  std::unordered_map<const engine::AudioClip*, int> clips_;
  engine::AudioClipRef keep_[64];  // uploaded clips stay alive while their buffer is used
  int kept_ = 0;
  int nextClip_ = 1;
  engine::VoiceId nextVoice_ = 1;
};

}  // namespace backends::web
