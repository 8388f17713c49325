#pragma once
// The null video backend: no window and no drawing, a fixed size and the null renderer; for
// headless runs and unit tests.
#include <memory>

#include "engine/platform/video.h"

namespace eng {

std::unique_ptr<Video> CreateNullVideo(int width = 1280, int height = 720);

}  // namespace eng
