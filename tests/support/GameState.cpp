#include "support/GameState.h"

#include "ads/AppOpenShow.h"
#include "ambience/DayNightCycle.h"
#include "ads/EeaCheck.h"
#include "ads/GDPR.h"
#include "core/Keuangan.h"
#include "engine/ads/Ads.h"
#include "media/BrowserSettings.h"
#include "menu/OwnedLivery.h"
#include "menu/WallClock.h"
#include "engine/audio/AudioMix.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "traffic/ObjectPooler.h"
#include "navigation/Graphway.h"
#include "navigation/GPSGenerator.h"
#include "tools/GridBox.h"
#include "trips/VehicleAhead.h"
#include "traffic/TrafficManager.h"
#include "vehicle/GameInput.h"
#include "vehicle/Setir.h"
#include "vehicle/SndPlayer.h"
#include "vehicle/VehicleLamp.h"
#include "ambience/FlagAnimatedMesh.h"

float& SetirTestAccess::angle() { return Setir::wheelAngle; }

namespace test {

void ResetGameState() {
    Keuangan::startingCurrency = 5000;
    Keuangan::currency = 0;
    GameInput::accelAmount = 0;
    GameInput::steerAmount = 0;
    GameInput::brakeAmount = 0;
    GameInput::handbrakeAmount = 0;
    SetirTestAccess::angle() = 0;
    Setir::maxAngle = 500;
    VehicleLamp::LampuOn = false;
    SndPlayer::current = nullptr;
    GridBox::changed = false;
    TrafficManager::randomSeed = 1;   // every test drive places the same cars
    Graphway::instance = nullptr;
    GPSGenerator::linkFilter = nullptr;
    WallClock::Set({});   // the system clock, unless a test puts in its own
    // No house ad over a test's drive unless the test turns the ads service on.
    engine::AdSettings ads;
    ads.offline = true;
    engine::Ads::Configure(ads);
    EeaCheck::Reset();
    // No test asks the real service: a refused connection on this machine, answered at once
    // (unknown, so the consent panel shows), unless a test starts its own server.
    EeaCheck::Settings eea;
    eea.address = "https://127.0.0.1:9/eea.json";
    EeaCheck::Configure(eea);
    GDPR::Reset();
    AppOpenShow::Reset();
    OwnedLivery::ReleaseAll();   // the gallery pictures held for the bodies of the last run
    Kavra::ObjectPooler::handOutThirds = 3;   // the whole pool, as with no traffic setting
    engine::UiSystem::SetUserScale(1.0f);
    engine::AudioMix::Reset();
    engine::Screen::SetFullScreenListener({});
    engine::Screen::NoteFullScreen(false);
    BrowserSettings::Reset();   // the file dialog's filters and links set by the last scene
    DayNightCycle::instance = nullptr;
    FlagAnimatedMesh::updateSeed = 0;   // the flags' shared start offset
    VehicleAhead::Forget();   // the vehicles walkers give way to, from the last world
}

}  // namespace test
