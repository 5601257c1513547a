// Counting heap allocations over a stretch of a test: a test program that uses these gets a
// global operator new that counts while counting is on (the rest of the program is
// unaffected). AddressSanitizer brings its own operator new and delete, which must not be
// replaced: under it nothing is counted and `kAllocationsCounted` is false (skip the test).
//
//   test::StartCountingAllocations();
//   world.RunSeconds(8);
//   EXPECT_EQ(test::StopCountingAllocations(), 0);
#pragma once

namespace test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAllocationsCounted = false;
#else
inline constexpr bool kAllocationsCounted = true;
#endif

void StartCountingAllocations();
// The allocations since the start; counting stops.
long StopCountingAllocations();

}  // namespace test
