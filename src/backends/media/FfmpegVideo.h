#pragma once
// engine::IVideo on FFmpeg (libavformat, libavcodec, libswscale): each open file is decoded
// on its own worker thread at the file's own pace, looping, without sound, into RGBA frames
// of the size asked for; the main thread only takes the newest finished frame. The libraries
// are loaded by the first stream's worker; without them every stream fails with the reason.
#include <memory>
#include <string>
#include <vector>

#include "engine/VideoPlayer.h"

namespace backends::media {

using namespace engine;

class FfmpegVideo : public IVideo {
 public:
  FfmpegVideo();
  // The shared libraries to load, in dependency order (tests name missing ones).
  explicit FfmpegVideo(std::vector<std::string> libraries) : libraries_(std::move(libraries)) {}
  std::unique_ptr<IVideoStream> Open(const std::string& nativePath, int width, int height) override;

 private:
  std::vector<std::string> libraries_;
};

}  // namespace backends::media
