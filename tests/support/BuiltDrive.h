// A drive on the world the build wrote: a fresh store names `city` the origin and a far city
// the destination (a drive that starts in its finish holds the controls), "Play" loads, the
// city's tile comes in and the loading screen goes. With `emptyRoads` the traffic pool is
// emptied first, for tests about the drive rather than the traffic. Null (with a failure)
// when the drive does not start.
#pragma once

class GameManager;

namespace test {

class World;

GameManager* StartBuiltDrive(World& world, int city, bool emptyRoads);

}  // namespace test
