/*
 * Replaces sound, vibration and network with in-memory records that a test can inspect. Play
 * appends a record and returns its id; the other voice calls change or read that record, and
 * whether it still sounds is worked out from the clock. HTTP requests queue up in Send, and their
 * callbacks run only from Poll or Respond.
 */
#include "backends/headless/Doubles.h"

#include <algorithm>

#include "engine/World.h"

namespace backends::headless {

using namespace engine;

double RecordingAudio::Now() const { return clock_ ? clock_->time().realtime : 0; }

struct RecordingAudio::Play* RecordingAudio::Find(VoiceId v) {
  for (auto& p : plays_)
    if (p.voice == v) return &p;
  return nullptr;
}

// A null clip still gets an id and a record, with an empty name and length 0.
VoiceId RecordingAudio::Play(const AudioClipRef& clip, float volume, bool loop) {
  VoiceId v = next_++;
  plays_.push_back({v, clip ? clip->name : std::string(), volume, loop, Now(), clip ? clip->length() : 0.0});
  return v;
}

void RecordingAudio::Stop(VoiceId v) {
  if (auto* p = Find(v)) p->stopped = true;
}
void RecordingAudio::Pause(VoiceId v) {
  if (auto* p = Find(v)) p->paused = true;
}
void RecordingAudio::Resume(VoiceId v) {
  if (auto* p = Find(v)) p->paused = false;
}
void RecordingAudio::SetVolume(VoiceId v, float volume) {
  if (auto* p = Find(v)) p->volume = volume;
}

bool RecordingAudio::IsPlaying(VoiceId v) {
  auto* p = Find(v);
  if (!p || p->stopped || p->paused) return false;
  return p->loop || Now() < p->start + p->length;
}

int RecordingAudio::CountOf(const std::string& clip) const {
  return static_cast<int>(std::count_if(plays_.begin(), plays_.end(), [&](auto& p) { return p.clip == clip; }));
}

// The overlap can only rise when a clip starts, so counting at each start finds the maximum. With
// length 0.25 and starts 0, 0.1 and 0.3 the result is 2.
int RecordingAudio::MaxOverlap() const {
  int best = 0;
  for (auto& a : plays_) {
    if (a.loop) continue;
    int n = 0;
    for (auto& b : plays_)
      if (!b.loop && b.start <= a.start && a.start < b.start + std::max(b.length, 1e-6)) ++n;
    best = std::max(best, n);
  }
  return best;
}

int RecordingHaptics::CountOf(HapticKind k) const {
  return static_cast<int>(std::count(fired.begin(), fired.end(), k));
}

void FakeHttp::Send(HttpRequest request, HttpDone done) {
  requested.push_back(request.url);
  sent.push_back(request);
  pending_.push_back({std::move(request), std::move(done)});
}

void FakeHttp::Poll() {
  // The queue is taken out first because a callback may call Send; such a request then waits for
  // the next Poll.
  auto waiting = std::move(pending_);
  pending_.clear();
  for (auto& r : waiting) {
    HttpResponse resp;
    if (!IsHttpUrl(r.request.url)) {
      resp.error = "refused: only http and https addresses are fetched";
      r.done(resp);
      continue;
    }
    if (offline) {
      resp.error = "offline";
      r.done(resp);
      continue;
    }
    auto it = routes.find(r.request.url);
    if (it != routes.end())
      r.done(it->second);
    else
      pending_.push_back(std::move(r));
  }
}

bool FakeHttp::Respond(const std::string& url, const HttpResponse& resp) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it)
    if (it->request.url == url) {
      // Moved out and erased before the call, since the callback may change the queue and
      // invalidate the iterator.
      auto done = std::move(it->done);
      pending_.erase(it);
      done(resp);
      return true;
    }
  return false;
}

}  // namespace backends::headless
