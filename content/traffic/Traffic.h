// The AI traffic cars ("Traffic/…" fast set, "TrafficSlow/…" slow set), each made ready with
// CarWheels.Configure; the passenger figures and the waiting-passenger groups
// ("Passengers/PenumpangKiri", "Passengers/PenumpangKanan"); the finish marker
// ("Markers/Finish").
#pragma once

namespace world {

class Assets;

bool WriteTraffic(Assets& assets);

}  // namespace world
