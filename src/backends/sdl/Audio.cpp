#include "backends/sdl/Audio.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"

namespace backends::sdl {

using namespace engine;
namespace {

constexpr int kRate = 44100;
// About 23 ms of sound per callback at 44100 Hz.
constexpr int kBufferFrames = 1024;

// Whether SDL_AUDIODRIVER, when set, names drivers this SDL has (a comma-separated list).
bool KnownDriverChosen() {
  const char* chosen = SDL_getenv("SDL_AUDIODRIVER");
  if (!chosen || !*chosen) return true;
  std::string list = chosen;
  // For "foo,alsa" the pieces are 0 to 3 and 4 to 8. A missing comma gives npos, which min turns
  // into the end of the list.
  for (size_t start = 0; start <= list.size();) {
    size_t end = std::min(list.find(',', start), list.size());
    std::string name = list.substr(start, end - start);
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
      if (SDL_strcasecmp(SDL_GetAudioDriver(i), name.c_str()) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

// The subsystem starts with the device and stops some seconds after it: on Linux it keeps a
// device watching thread awake ten times a second, and its start costs start-up time.
Audio::Audio() {
  usable_ = KnownDriverChosen();
  if (!usable_) Log::Warning("(Audio) no sound: no such sound driver");
}

Audio::~Audio() {
  Close();
  QuitSubsystem();
}

void Audio::Open() {
  if (dev_ || opener_ || !usable_) return;
  quietSince_ = -1;
  opened_ = false;
  opener_ = SDL_CreateThread(
      [](void* self) {
        auto* a = static_cast<Audio*>(self);
        a->OpenNow();
        // Set last: Maintain takes it as the sign that joining will not hold up the frame.
        a->opened_ = true;
        return 0;
      },
      "pp-audio-open", this);
  if (!opener_) {
    OpenNow();  // no thread to be had: open it here
    if (!openerNote_.empty()) Log::Warning(openerNote_);
    openerNote_.clear();
  }
}

void Audio::OpenNow() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      openerNote_ = std::string("(Audio) no sound: ") + SDL_GetError();
      usable_ = false;
      return;
    }
    // Remembers that this object started the subsystem, so QuitSubsystem leaves one started
    // elsewhere alone.
    subsystem_ = true;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &Audio::Callback;
  want.userdata = this;
  // Just the rate may differ from the request; SDL converts format and channels, so Mix can count
  // on 16-bit stereo.
  const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!dev) {
    openerNote_ = std::string("(Audio) cannot open the sound device, playing silently: ") + SDL_GetError();
    usable_ = false;
    QuitSubsystem();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // Voices queued while the device was opening have steps for the old rate. A 22050 Hz clip goes
    // from 0.5 at 44100 to about 0.459 at 48000, which keeps its pitch.
    if (have.freq != rate_) {
      for (auto& v : voices_) v.step = v.clip ? static_cast<double>(v.clip->sampleRate) / have.freq : 1;
    }
    rate_ = have.freq;
  }
  dev_ = dev;
  SDL_PauseAudioDevice(dev, 0);  // the voices queued meanwhile start from their beginning
}

void Audio::JoinOpener() {
  if (!opener_) return;
  SDL_WaitThread(opener_, nullptr);
  opener_ = nullptr;
  opened_ = false;
  // Read after the wait, when the opener can no longer be writing it.
  if (!openerNote_.empty()) Log::Warning(openerNote_);
  openerNote_.clear();
  if (!dev_) {
    // No device after all: the one-shots waiting for it will not be heard.
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [](const Voice& v) { return v.done || (!v.loop && !v.paused); });
  }
}

bool Audio::WaitOpen() {
  JoinOpener();
  return dev_ != 0;
}

void Audio::Close() {
  // An opener still at work could otherwise bring up a device after this close.
  JoinOpener();
  if (!dev_) return;
  // Called without mutex_: the callback takes that lock, so holding it while waiting for the audio
  // thread would deadlock.
  SDL_CloseAudioDevice(dev_);  // joins the audio thread
  dev_ = 0;
  // Only held voices outlive the device: a one-shot that is not heard is over.
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [](const Voice& v) { return v.done || (!v.loop && !v.paused); });
}

void Audio::QuitSubsystem() {
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

// Voices are summed as floats in one channel and clamped at the end, so loud overlaps flatten at
// the 16-bit limits instead of wrapping round. The caller must keep `voices` unchanged meanwhile.
void Audio::Mix(std::vector<Voice>& voices, int16_t* out, int frames) {
  std::vector<float> acc(static_cast<size_t>(frames), 0.f);
  for (auto& v : voices) {
    if (v.paused || v.done || !v.clip || v.clip->samples.empty()) continue;
    const auto& s = v.clip->samples;
    const double n = static_cast<double>(s.size());
    for (int f = 0; f < frames; ++f) {
      if (v.pos >= n) {
        if (!v.loop) {
          v.done = true;
          break;
        }
        // Keeps the part beyond the end, so a loop does not drift: in a clip of 100 samples, 100.5
        // becomes 0.5.
        v.pos = std::fmod(v.pos, n);
      }
      size_t i = static_cast<size_t>(v.pos);
      double frac = v.pos - static_cast<double>(i);
      float a = s[i];
      // The last sample blends into the first one of a loop, or into silence. Between samples of
      // 100 and 200, a fraction of 0.25 gives 125.
      float b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0);
      acc[static_cast<size_t>(f)] += v.volume * static_cast<float>(a + (b - a) * frac);
      v.pos += v.step;
    }
  }
  for (int f = 0; f < frames; ++f) {
    auto x = static_cast<int16_t>(std::clamp(acc[static_cast<size_t>(f)], -32768.f, 32767.f));
    out[2 * f] = out[2 * f + 1] = x;
  }
}

void Audio::Callback(void* self, Uint8* stream, int len) {
  auto* a = static_cast<Audio*>(self);
  std::lock_guard lock(a->mutex_);
  // A stereo frame of two 16-bit samples is 4 bytes, so a length of 4096 means 1024 frames.
  Mix(a->voices_, reinterpret_cast<int16_t*>(stream), len / 4);
}

// The caller holds mutex_, and the pointer is good just until voices_ changes or the lock is
// released.
Audio::Voice* Audio::Find(VoiceId v) {
  for (auto& x : voices_)
    if (x.id == v && !x.done) return &x;
  return nullptr;
}

VoiceId Audio::Play(const AudioClipRef& clip, float volume, bool loop) {
  VoiceId id = next_++;
  if (!usable_ || !clip || clip->samples.empty() || clip->sampleRate <= 0) return id;
  Voice v;
  v.id = id;
  v.clip = clip;
  v.volume = std::clamp(volume, 0.f, 1.f);
  v.loop = loop;
  for (int16_t x : clip->samples) v.peak = std::max(v.peak, std::abs(static_cast<int>(x)));
  // Only what would be heard opens the device: a muted or silent voice waits without it.
  if (v.Audible()) Open();
  std::lock_guard lock(mutex_);
  v.step = static_cast<double>(clip->sampleRate) / rate_;
  std::erase_if(voices_, [](const Voice& x) { return x.done; });
  voices_.push_back(std::move(v));
  return id;
}

void Audio::Stop(VoiceId v) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [v](const Voice& x) { return x.id == v; });
}

void Audio::Pause(VoiceId v) {
  std::lock_guard lock(mutex_);
  if (Voice* x = Find(v)) x->paused = true;
}

void Audio::Resume(VoiceId v) {
  // A resumed voice may be the first audible one: the device comes back for it.
  bool wanted = false;
  {
    std::lock_guard lock(mutex_);
    if (Voice* x = Find(v)) wanted = x->paused && x->volume * static_cast<float>(x->peak) >= 1.f;
  }
  if (wanted) Open();
  std::lock_guard lock(mutex_);
  if (Voice* x = Find(v)) x->paused = false;
}

void Audio::SetVolume(VoiceId v, float volume) {
  bool wanted = false;
  {
    std::lock_guard lock(mutex_);
    if (Voice* x = Find(v)) {
      wanted = !x->paused && std::clamp(volume, 0.f, 1.f) * static_cast<float>(x->peak) >= 1.f;
    }
  }
  if (wanted) Open();
  std::lock_guard lock(mutex_);
  if (Voice* x = Find(v)) x->volume = std::clamp(volume, 0.f, 1.f);
}

bool Audio::IsPlaying(VoiceId v) {
  std::lock_guard lock(mutex_);
  Voice* x = Find(v);
  return x && !x->paused;
}

int Audio::channels() {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& x) { return !x.done; }));
}

bool Audio::Audible() const {
  return std::any_of(voices_.begin(), voices_.end(), [](const Voice& x) { return x.Audible(); });
}

// With the defaults, sound that ends at 10.0 closes the device at about 11.0 and the subsystem at
// about 14.0. Anything audible in between starts the quiet time afresh.
void Audio::Maintain(double now, double quietSeconds) {
  if (opened_) JoinOpener();
  if (!dev_ && !opener_) {
    // Restarting the subsystem costs milliseconds on the next sound: it lingers a while.
    if (subsystem_ && now - closedAt_ >= kSubsystemLinger) QuitSubsystem();
    return;
  }
  bool audible;
  {
    std::lock_guard lock(mutex_);
    audible = Audible();
  }

  if (audible) {
    quietSince_ = -1;
    return;
  }
  if (quietSince_ < 0) quietSince_ = now;
  if (now - quietSince_ >= quietSeconds) {
    Close();
    closedAt_ = now;
  }
}

}  // namespace backends::sdl
