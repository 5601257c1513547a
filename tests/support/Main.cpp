// The main of every test program: headless defaults for the device layer, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>

// Leak reports from inside the system's GL driver (Mesa's software rasteriser keeps some
// allocations for the life of the process) are not ours to mend; the sanitizer build reads
// this list.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libLLVM\nleak:libGLX_mesa\nleak:libEGL_mesa\n";
}

// The GL driver is loaded at run time and keeps thread-local storage the leak checker misreads
// when it scans the driver's worker threads at exit (it reads a made-up range and crashes
// before it reports anything). Not following those blocks costs nothing: the scan still reads
// every thread's stack and static storage. A value set by the caller wins.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

int main(int argc, char** argv) {
    // No screen, no sound card: offscreen GL, silent audio. A value set by the caller wins.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
