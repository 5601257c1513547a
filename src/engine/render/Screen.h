// The size of what cameras without a target texture draw into: the window's drawable area
// or the offscreen frame, in pixels. The renderer sets it before each frame; headless runs
// keep the 1280 x 720 reference size.
//
// Fullscreen: the game asks through SetFullScreen; a window installs the handler that does
// it (engine/render/Window.h). Without one (headless, offscreen) the request is remembered
// and otherwise ignored.
#pragma once
#include <functional>

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);

    // True while the window covers the screen (or the last request, without a window).
    static bool fullScreen();
    static void SetFullScreen(bool on);
    // The window's switch: called with the wanted state, returns the state it reached.
    // An empty function removes it.
    static void SetFullScreenHandler(std::function<bool(bool)> handler);
    // The window switched by itself (the F11 key): its state now. A change is passed to the
    // listener (the game keeps the player's choice); an empty function removes it.
    static void NoteFullScreen(bool on);
    static void SetFullScreenListener(std::function<void(bool)> listener);
};

}  // namespace engine
