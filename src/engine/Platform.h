#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Http.h"

namespace engine {

// A sound: mono 16-bit PCM at `sampleRate`, made at start by the art layer.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<int16_t> samples;
  float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.f; }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

using VoiceId = uint64_t;

// The sound device: voices that play a clip once or looped, mixed freely.
class IAudio {
 public:
  virtual ~IAudio() = default;
  virtual VoiceId Play(const AudioClipRef& clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceId v) = 0;
  virtual void Pause(VoiceId v) = 0;
  virtual void Resume(VoiceId v) = 0;
  virtual void SetVolume(VoiceId v, float volume) = 0;
  virtual bool IsPlaying(VoiceId v) = 0;
};

enum class HapticKind {
  Default,  // the platform's plain vibration
  Vibrate,  // the haptics library's vibration
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact
};
const char* HapticName(HapticKind k);

class IHaptics {
 public:
  virtual ~IHaptics() = default;
  virtual void Trigger(HapticKind kind) = 0;
};

enum class Reachability { NotReachable, ViaCarrier, ViaLocalAreaNetwork };
enum class Orientation { Portrait, Landscape };

class IDevice {
 public:
  virtual ~IDevice() = default;
  // Device language as a name: "English", "Portuguese", "Chinese (Simplified)", "Persian" ...
  virtual std::string Language() = 0;
  virtual std::string AppVersion() = 0;
  virtual std::string PackageId() = 0;
  virtual Reachability GetReachability() = 0;
  virtual void OpenURL(const std::string& url) = 0;
  virtual void Quit() = 0;
  // Text to the clipboard (the desktop share sheet); false when the platform has none.
  virtual bool SetClipboard(const std::string&) { return false; }
  // The system asks for less motion (a browser's prefers-reduced-motion).
  virtual bool PrefersReducedMotion() { return false; }
};

}  // namespace engine
