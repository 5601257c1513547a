// The livery section of the customisation panel.
#include "content/play/menu_parts.h"

namespace world {

void WriteLiverySection(MenuBuild&, engine::GameObject&) {}

}  // namespace world
