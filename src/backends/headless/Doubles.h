#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Platform.h"

namespace engine {
class World;
}

// Stand-ins of the platform interfaces for the headless app; tests read what they recorded.
namespace backends::headless {

using namespace engine;

class RecordingAudio : public IAudio {
 public:
  struct Play {
    VoiceId voice;
    std::string clip;
    float volume;
    bool loop;
    double start;   // real time of the world when it started
    double length;  // clip length in seconds
    bool stopped = false;
    bool paused = false;
  };
  explicit RecordingAudio(const World* clock = nullptr) : clock_(clock) {}
  void SetClock(const World* w) { clock_ = w; }

  VoiceId Play(const AudioClipRef& clip, float volume, bool loop) override;
  void Stop(VoiceId v) override;
  void Pause(VoiceId v) override;
  void Resume(VoiceId v) override;
  void SetVolume(VoiceId v, float volume) override;
  bool IsPlaying(VoiceId v) override;

  const std::vector<struct Play>& plays() const { return plays_; }
  int CountOf(const std::string& clip) const;
  // Most one-shots sounding at one moment (loops excluded).
  int MaxOverlap() const;
  void Clear() { plays_.clear(); }

 private:
  double Now() const;
  struct Play* Find(VoiceId v);
  const World* clock_;
  std::vector<struct Play> plays_;
  VoiceId next_ = 1;
};

class RecordingHaptics : public IHaptics {
 public:
  void Trigger(HapticKind kind) override { fired.push_back(kind); }
  int CountOf(HapticKind k) const;
  std::vector<HapticKind> fired;
};

class FakeDevice : public IDevice {
 public:
  std::string language = "English";
  std::string appVersion = "1.0.0";
  std::string packageId = "com.pocketpuzzles.app";
  Reachability reachability = Reachability::ViaLocalAreaNetwork;
  std::vector<std::string> openedUrls;
  std::string clipboard;
  bool quitCalled = false;

  std::string Language() override { return language; }
  std::string AppVersion() override { return appVersion; }
  std::string PackageId() override { return packageId; }
  Reachability GetReachability() override { return reachability; }
  void OpenURL(const std::string& url) override { openedUrls.push_back(url); }
  void Quit() override { quitCalled = true; }
  bool SetClipboard(const std::string& text) override {
    clipboard = text;
    return true;
  }
};

// Requests wait until the test answers them (or answer at once from `routes`).
class FakeHttp : public IHttp {
 public:
  struct Request {
    HttpRequest request;
    HttpDone done;
  };
  std::map<std::string, HttpResponse> routes;  // answered on the next Poll
  std::vector<std::string> requested;
  std::vector<HttpRequest> sent;
  bool offline = false;

  void Send(HttpRequest request, HttpDone done) override;
  size_t InFlight() const override { return pending_.size(); }
  void Poll() override;
  // Answers the oldest waiting request for url; false if none waits.
  bool Respond(const std::string& url, const HttpResponse& r);
  size_t waiting() const { return pending_.size(); }

 private:
  std::vector<Request> pending_;
};

}  // namespace backends::headless
