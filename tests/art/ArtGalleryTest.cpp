#include <gtest/gtest.h>

#include <SDL_image.h>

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
  std::filesystem::remove(path);
  std::string error;
  ASSERT_TRUE(backends::sdl::SaveScreenshotPng(w, path, &error)) << error;
  SDL_Surface* img = IMG_Load(path.c_str());
  ASSERT_TRUE(img) << IMG_GetError();
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_XRGB8888, 0);
  ASSERT_TRUE(rgb);
  EXPECT_EQ(rgb->w, 540);
  EXPECT_EQ(rgb->h, 960);
  std::set<uint32_t> colours;
  for (int y = 0; y < rgb->h; y += 3)
    for (int x = 0; x < rgb->w; x += 3) colours.insert(static_cast<uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x] & 0xFFFFFF);
  EXPECT_GT(colours.size(), 500u);
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(img);
  std::filesystem::remove(path);
}

TEST(Gallery, ScreenshotReportsAnUnwritablePath) {
  engine::World w;
  std::string error;
  EXPECT_FALSE(backends::sdl::SaveScreenshotPng(w, "/nonexistent-dir/x.png", &error));
  EXPECT_FALSE(error.empty());
}
