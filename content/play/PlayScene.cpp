// Placeholder until the driving scene lands.
#include "content/play/PlayScene.h"

namespace world {

bool WritePlayScene(Assets&, const std::filesystem::path&) { return true; }

}  // namespace world
