#include "engine/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Presentation.h"
#include "engine/World.h"

namespace engine {

std::string VideoPlayer::BitmapName() const { return "video" + std::to_string(node()->id()); }

void VideoPlayer::Play() {
  Stop();
  reported_ = false;
  IVideo* video = world().platform.video;
  IFiles* files = world().platform.files;
  const std::string path = files ? files->NativePath(url) : std::string();
  if (!video || path.empty()) {
    Log::Warning("(VideoPlayer) cannot play '" + url + "': no video decoding or no such file here");
    return;
  }
  // Frames at the size the view takes on screen.
  const Vec2 a = world().WorldToScreen(node()->LocalToWorldPoint(node()->RectMin()));
  const Vec2 b = world().WorldToScreen(node()->LocalToWorldPoint(node()->RectMax()));
  const int w = std::clamp(static_cast<int>(std::lround(std::fabs(b.x - a.x))), 2, 4096);
  const int h = std::clamp(static_cast<int>(std::lround(std::fabs(b.y - a.y))), 2, 4096);
  stream_ = video->Open(path, w, h);
}

void VideoPlayer::Stop() {
  stream_.reset();
  Bitmaps::Remove(BitmapName());
  // An Image without a sprite is a plain rectangle: keep it clear until a frame comes.
  if (auto* image = node()->GetComponent<Image>()) {
    image->sprite.clear();
    image->color.a = 0;
  }
}

VideoPlayer::~VideoPlayer() { Bitmaps::Remove(BitmapName()); }

void VideoPlayer::Update() {
  if (!stream_) return;
  if (stream_->failed()) {
    const std::string error = stream_->error();
    const bool first = !reported_;
    reported_ = true;
    Stop();
    if (!first) return;
    // A copy: the handler may play another file on this player, or replace itself.
    if (auto failed = onFailed) failed(error);
    else Log::Warning("(VideoPlayer) '" + url + "' shows no video: " + error);
    return;
  }
  // A playing video keeps the frames coming: its next picture arrives between them.
  world().MarkDirty();
  if (!stream_->TakeFrame(frame_)) return;
  const uint64_t version = Bitmaps::Put(BitmapName(), std::move(frame_));
  frame_ = {};
  ++frames_;
  if (auto* image = node()->GetComponent<Image>()) {
    image->sprite = Bitmaps::SpriteName(BitmapName(), version);
    image->color.a = 1;
  }
}

}  // namespace engine
