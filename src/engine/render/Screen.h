// The size of what cameras without a target texture draw into: the window's drawable area
// or the offscreen frame, in pixels. The renderer sets it before each frame; headless runs
// keep the 1280 x 720 reference size.
#pragma once

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

}  // namespace engine
