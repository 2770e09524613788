#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Bitmaps.h"
#include "engine/Component.h"

namespace engine {

// One open video: frames are decoded elsewhere (a worker) and collected here.
class IVideoStream {
 public:
  virtual ~IVideoStream() = default;
  // The newest frame decoded since the last call, if any (RGBA at the size asked for).
  virtual bool TakeFrame(Bitmap& out) = 0;
  // The file did not decode; the text says why.
  virtual bool failed() const = 0;
  virtual std::string error() const = 0;
};

// The platform's video decoding: muted, looping, frames scaled to width x height.
class IVideo {
 public:
  virtual ~IVideo() = default;
  virtual std::unique_ptr<IVideoStream> Open(const std::string& nativePath, int width, int height) = 0;
};

// Plays a local file into the Image on its node, muted and looping. A file that does not
// decode shows nothing and logs one line, or is handed to `onFailed` when one is set.
class VideoPlayer : public Component {
 public:
  std::string url;  // a path inside the data folder
  bool isLooping = true;
  bool mute = true;
  std::function<void(const std::string& error)> onFailed;  // called instead of the log line

  void Play();
  void Stop();
  bool isPlaying() const { return stream_ != nullptr; }
  int framesShown() const { return frames_; }

  ~VideoPlayer() override;

 protected:
  void Update() override;
  void OnDisable() override { Stop(); }

 private:
  std::string BitmapName() const;
  std::unique_ptr<IVideoStream> stream_;
  Bitmap frame_;
  int frames_ = 0;
  bool reported_ = false;
};

}  // namespace engine
