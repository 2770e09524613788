/*
 * Saves the gallery scene as a PNG and reads it back with stb_image, to check that a real picture
 * reaches the disk, and checks that a path that cannot be written gives an error text.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <filesystem>
#include <set>

#include "art/Gallery.h"
#include "backends/sdl/Screenshot.h"
#include "engine/World.h"

TEST(Gallery, ScreenshotShowsAPicture) {
  art::RegisterGalleryScene();
  engine::World w;
  w.SetScreenSize(540, 960);
  w.LoadScene("Gallery");
  w.Step(1 / 60.f);
  ASSERT_EQ(w.sceneName(), "Gallery");
  auto path = (std::filesystem::temp_directory_path() / "pp_gallery_test.png").string();
  // A picture left by an earlier run could hide a save that wrote nothing.
  std::filesystem::remove(path);
  std::string error;
  ASSERT_TRUE(backends::sdl::SaveScreenshotPng(w, path, &error)) << error;
  int iw = 0, ih = 0, n = 0;
  unsigned char* img = stbi_load(path.c_str(), &iw, &ih, &n, 3);
  ASSERT_TRUE(img) << stbi_failure_reason();
  EXPECT_EQ(iw, 540);
  EXPECT_EQ(ih, 960);
  // Sampling each third pixel both ways gives 180 * 320 = 57600 samples; a blank or flat picture
  // would yield far fewer than 500 colours.
  std::set<uint32_t> colours;
  for (int y = 0; y < ih; y += 3)
    for (int x = 0; x < iw; x += 3) {
      const unsigned char* p = img + (static_cast<size_t>(y) * iw + x) * 3;
      colours.insert(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
    }
  EXPECT_GT(colours.size(), 500u);
  stbi_image_free(img);
  std::filesystem::remove(path);
}

TEST(Gallery, ScreenshotReportsAnUnwritablePath) {
  engine::World w;
  std::string error;
  EXPECT_FALSE(backends::sdl::SaveScreenshotPng(w, "/nonexistent-dir/x.png", &error));
  EXPECT_FALSE(error.empty());
}
