// The running application: its name and identifier, frame rate and quality settings,
// device facts, and opening links in the browser.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Application {
public:
    static constexpr std::string_view kProductName = "Lintas";
    static constexpr std::string_view kIdentifier = "id.lintas.game";

    // Frames per second the loop aims for in a window; 0 or less: as fast as vsync allows.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);

    // Graphics quality 0 (very low) .. 5 (ultra); out-of-range values are clamped.
    static int qualityLevel();
    static void setQualityLevel(int level);

    // Physical memory of the device in megabytes.
    static int systemMemorySize();

    // Opens an http:// or https:// address in the desktop's browser (xdg-open, started
    // directly, never through a shell). Anything else is refused with a warning line.
    // Returns false when refused or when the browser could not be started.
    static bool OpenURL(std::string_view url);
    // Tests and headless runs replace the opener to see what would be opened.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    static bool IsOpenableUrl(std::string_view url);

    static bool isHeadless();
    static void setHeadless(bool headless);

    // Developer shortcuts (a free full tank on a key, say): off unless the game was started
    // with --developer, so a player never meets them by accident.
    static bool developerMode();
    static void setDeveloperMode(bool on);
};

}  // namespace engine
