// The customisation panel: the section keys and the seven sections.
#include "content/play/menu_parts.h"

namespace world {

void WriteCustomPanel(MenuBuild&) {}

}  // namespace world
