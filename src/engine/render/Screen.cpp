/*
 * Keeps the drawing size and fullscreen state in one set of process-wide values behind static
 * methods. A request goes through the installed handler, whose answer is what gets stored; a
 * switch made by the window is stored and passed to the listener only if it changes the state.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace engine {
namespace {
int screenWidth = 1280;
int screenHeight = 720;
bool fullScreenNow = false;
std::function<bool(bool)>& fullScreenHandler() {
    static std::function<bool(bool)> handler;
    return handler;
}
std::function<void(bool)>& fullScreenListener() {
    static std::function<void(bool)> listener;
    return listener;
}
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
void Screen::SetSize(int width, int height) {
    // Never below 1, so a 0 x 0 size cannot make an aspect ratio divide by zero.
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
}

bool Screen::fullScreen() { return fullScreenNow; }

void Screen::SetFullScreen(bool on) {
    fullScreenNow = fullScreenHandler() ? fullScreenHandler()(on) : on;
}

void Screen::SetFullScreenHandler(std::function<bool(bool)> handler) { fullScreenHandler() = std::move(handler); }

void Screen::NoteFullScreen(bool on) {
    const bool changed = on != fullScreenNow;
    // Stored before the listener runs, so a listener that reads fullScreen() sees the new state.
    fullScreenNow = on;
    if (changed && fullScreenListener()) fullScreenListener()(on);
}

void Screen::SetFullScreenListener(std::function<void(bool)> listener) { fullScreenListener() = std::move(listener); }

}  // namespace engine
