// The automation script: a plain-text file that drives the running game, one command a line,
// run between frames (after step 7 of engine/app/MainLoop.h). Testers and acceptance checks
// use it to play the game without a window; docs/automation.md lists the commands.
//
//   # start a drive and check the bus is on the road
//   load-scene Play
//   press "Play:/Canvas/Tombol Mulai"
//   frames 120
//   expect tag:Player Transform.position [0, 0.5, 12]
//
// Every line is checked before the first command runs: a bad line stops the script with its
// line number before the game has moved. Values and errors are written to the output stream,
// one a line. Exit codes: kOk, kError (a bad line, a missing object, component or field),
// kExpectationFailed (an `expect` did not hold).
//
// The script steps from the main loop's end-of-frame hook in both modes, so it behaves the
// same headless (Run drives the frames on the virtual clock) and windowed (Start, then the
// caller's real-time loop drives them).
#pragma once
#include "engine/app/MainLoop.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

class Automation {
public:
    static constexpr int kOk = 0;
    static constexpr int kError = 2;
    static constexpr int kExpectationFailed = 3;

    // Headless, one call: reads `file` and runs it to its end with frames of `frameSeconds`
    // on the virtual clock; output goes to stdout. Returns the exit code. Call it once the
    // starting scene has loaded.
    static int Run(const std::filesystem::path& file, float frameSeconds = MainLoop::kDefaultDelta);
    // The same for a script held in memory, writing to `out` (tests).
    static int RunText(std::string_view text, std::ostream& out, float frameSeconds = MainLoop::kDefaultDelta);

    // Windowed: checks the script and runs its first commands now; the rest follow from the
    // end-of-frame hook as the caller's loop (MainLoop::RunRealTime) makes frames. When the
    // script ends it asks the loop to quit. False when the file cannot be read or a line is
    // bad (the message is already written); exit with kError then.
    static bool Start(const std::filesystem::path& file);
    static bool StartText(std::string_view text, std::ostream& out);
    static bool running();
    // After the loop has stopped: the exit code. A script still running (the game quit in the
    // middle of it) is an error. Unhooks the script from the main loop.
    static int Finish();

    // Reads a script file; false with `error` when it cannot be read or is too large.
    static bool LoadFile(const std::filesystem::path& file, std::string& text, std::string& error);
    static constexpr std::size_t kMaxScriptBytes = 4u << 20;

    // Set by the renderer module: writes the frame just drawn as an image to `file` (relative
    // to the working folder, already checked to stay inside it). False with `error` when it
    // cannot. Empty while no renderer is present; `screenshot` then fails the script.
    using ScreenshotFn = std::function<bool(const std::filesystem::path& file, std::string& error)>;
    static inline ScreenshotFn screenshot;
};

}  // namespace engine
