#include "content/play/menu_parts.h"

namespace world {

void WriteSplashAndConsent(MenuBuild&) {}

}  // namespace world
