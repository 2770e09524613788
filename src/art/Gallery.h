#pragma once

namespace art {
// Registers the "Gallery" scene: every sprite of the catalogue with its name, and a sample
// line in each interface language, for looking at the skin and the text engine.
inline constexpr const char* kGalleryScene = "Gallery";
void RegisterGalleryScene();
}  // namespace art
