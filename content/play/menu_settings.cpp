#include "content/play/menu_parts.h"

namespace world {

void WriteSettingsPanel(MenuBuild&) {}

}  // namespace world
