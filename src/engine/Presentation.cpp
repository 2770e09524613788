/*
 * Keeps the state behind buttons, bars and sounds and passes changes on: presses and slider
 * changes mark the world dirty, and sound calls go to the platform's audio device. An audio source
 * remembers one voice id, 0 meaning none, and a paused flag; Play sets both and the other sound
 * calls act on that voice. Without a node or a device, nothing is played.
 */
#include "engine/Presentation.h"

#include <algorithm>

#include "engine/Audio.h"
#include "engine/World.h"

namespace engine {

// Walks from the button's node up to the root; one enabled CanvasGroup with interactable off on
// the way is enough to refuse.
bool Button::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const Node* n = node(); n; n = n->parent())
    for (auto& c : n->components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && c->enabled() && !g->interactable) return false;
  return true;
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  world().MarkDirty();
}

// Clears without asking IsInteractable, so a button switched off mid-press does not stay pressed.
void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  world().MarkDirty();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

// Out-of-range values are clamped, so 1.4 fills as 1; before the slider has a node, only the dirty
// mark is skipped.
void Slider::SetValue(float v) {
  value_ = std::clamp(v, 0.f, 1.f);
  if (fill) fill->fillAmount = value_;
  if (node()) world().MarkDirty();
}

// ---------------------------------------------------------------- audio

namespace {
IAudio* Device(const Component& c) { return c.node() ? c.world().platform.audio : nullptr; }
}  // namespace

void AudioSource::Play() {
  IAudio* a = Device(*this);
  if (!a || !clip) return;
  // A source tracks a single voice, so playing again cuts off its previous sound.
  if (voice_) a->Stop(voice_);
  voice_ = a->Play(clip, volume, loop);
  paused_ = false;
}

void AudioSource::Pause() {
  if (IAudio* a = Device(*this); a && voice_) {
    a->Pause(voice_);
    paused_ = true;
  }
}

void AudioSource::UnPause() {
  if (IAudio* a = Device(*this); a && voice_ && paused_) {
    a->Resume(voice_);
    paused_ = false;
  }
}

void AudioSource::Stop() {
  if (IAudio* a = Device(*this); a && voice_) a->Stop(voice_);
  voice_ = 0;
  paused_ = false;
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (IAudio* a = Device(*this); a && voice_) a->SetVolume(voice_, v);
}

bool AudioSource::isPlaying() const {
  IAudio* a = Device(*this);
  return a && voice_ && !paused_ && a->IsPlaying(voice_);
}

const char* HapticName(HapticKind k) {
  switch (k) {
    case HapticKind::Default: return "Default";
    case HapticKind::Vibrate: return "Vibrate";
    case HapticKind::Selection: return "Selection";
    case HapticKind::Success: return "Success";
    case HapticKind::Warning: return "Warning";
    case HapticKind::Failure: return "Failure";
    case HapticKind::LightImpact: return "LightImpact";
    case HapticKind::MediumImpact: return "MediumImpact";
    case HapticKind::HeavyImpact: return "HeavyImpact";
  }
  return "?";
}

}  // namespace engine
