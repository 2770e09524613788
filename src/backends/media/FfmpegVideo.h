#pragma once
// engine::IVideo on FFmpeg (libavformat, libavcodec, libswscale): each open file is decoded
// on its own worker thread at the file's own pace, looping, without sound, into RGBA frames
// of the size asked for; the main thread only takes the newest finished frame.
#include <memory>

#include "engine/VideoPlayer.h"

namespace backends::media {

using namespace engine;

class FfmpegVideo : public IVideo {
 public:
  std::unique_ptr<IVideoStream> Open(const std::string& nativePath, int width, int height) override;
};

}  // namespace backends::media
