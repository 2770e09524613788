#pragma once
// engine::IAudio on SDL's own audio device with a small mixer of ours (the clips are ours:
// mono 16-bit). Any number of voices overlap. The device is opened on the first sound and
// closed again once nothing has been audible for a moment, with SDL's audio subsystem, so a
// silent game keeps no audio thread awake. Starting them takes milliseconds, so a worker
// opens them and the sound starts from its beginning when they are up; the frame goes on.
// Without a sound device it stays silent.
#include <SDL.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Platform.h"

namespace backends::sdl {

using namespace engine;

class Audio : public IAudio {
 public:
  Audio();
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;
  // False when there is no way to make sound (everything then plays silently).
  bool ok() const { return usable_; }
  // True while the device is open or being opened (something was audible a moment ago).
  bool deviceOpen() const { return dev_ != 0 || opener_ != nullptr; }
  // Waits for a device being opened; true when it is open.
  bool WaitOpen();

  VoiceId Play(const AudioClipRef& clip, float volume, bool loop) override;
  void Stop(VoiceId v) override;
  void Pause(VoiceId v) override;
  void Resume(VoiceId v) override;
  void SetVolume(VoiceId v, float volume) override;
  bool IsPlaying(VoiceId v) override;
  // Voices being mixed or held (paused).
  int channels();

  // Called from the frame loop: closes the device after `quietSeconds` with nothing audible,
  // and SDL's audio subsystem kSubsystemLinger seconds after that.
  void Maintain(double nowSeconds, double quietSeconds = 1.0);

  struct Voice {
    VoiceId id = 0;
    AudioClipRef clip;
    double pos = 0;   // in clip samples
    double step = 1;  // clip samples per device frame
    float volume = 1;
    int peak = 0;  // the clip's largest sample: at volume * peak < 1 the voice adds nothing
    bool loop = false, paused = false, done = false;
    bool Audible() const { return !done && !paused && volume * static_cast<float>(peak) >= 1.f; }
  };
  // Mixes `frames` stereo frames of the voices into `out` (interleaved, 16-bit), advancing them
  // and marking finished ones; the audio thread's work, callable without a device.
  static void Mix(std::vector<Voice>& voices, int16_t* out, int frames);
  static constexpr double kSubsystemLinger = 3;

 private:
  static void Callback(void* self, Uint8* stream, int len);
  void Open();          // starts the opener unless the device is open or opening
  void OpenNow();       // the opener's work
  void JoinOpener();    // main thread: the opener is done; tells what it found
  void Close();
  void QuitSubsystem();
  Voice* Find(VoiceId v);
  bool Audible() const;

  std::atomic<bool> usable_{false};
  bool subsystem_ = false;
  std::atomic<SDL_AudioDeviceID> dev_{0};
  SDL_Thread* opener_ = nullptr;  // an SDL thread: SDL frees its error text when it ends
  std::atomic<bool> opened_{false};  // the opener has finished
  std::string openerNote_;           // its warning, logged by the main thread
  int rate_ = 44100;                 // under mutex_
  double quietSince_ = -1, closedAt_ = 0;
  std::mutex mutex_;           // voices_ and rate_, shared with the audio thread and the opener
  std::vector<Voice> voices_;
  VoiceId next_ = 1;
};

}  // namespace backends::sdl
