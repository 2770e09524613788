#pragma once
// Pictures and videos the browser decodes itself (web/media.js): a downloaded icon becomes an
// ImageBitmap, a downloaded video plays in a muted, looping <video> element; both stay on the
// page side and are drawn onto the canvas by the renderer as external pictures. Nothing
// downloaded is ever run: images only go to createImageBitmap, videos only to a <video>
// element from a Blob whose type is set from the file's own header (MP4 or WebM, else refused).
#include <memory>
#include <string>

#include "engine/Bitmaps.h"
#include "engine/Files.h"
#include "engine/VideoPlayer.h"

namespace backends::web {

// Binds engine::Bitmaps' later decoder to the browser (createImageBitmap).
void BindBrowserDecoder();
// Runs the callbacks of finished decodes; at the start of each frame.
void PumpBrowserDecodes();
// Pauses or resumes every video of the page (a hidden page plays none).
void PauseVideos(bool paused);

class WebVideo : public engine::IVideo {
 public:
  explicit WebVideo(engine::IFiles& files) : files_(files) {}
  std::unique_ptr<engine::IVideoStream> Open(const std::string& nativePath, int width, int height) override;

 private:
  engine::IFiles& files_;
};

// The refusal of a file that is no MP4 or WebM video, or empty when it is one.
std::string CheckVideoFile(std::string_view bytes);

}  // namespace backends::web
