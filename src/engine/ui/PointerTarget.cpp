/*
 * Runs EnsureUiRect on a touch-taking element's object when it is created.
 */
#include "engine/ui/PointerTarget.h"

#include "engine/ui/UiRect.h"

namespace engine {

void PointerTarget::OnCreate() { EnsureUiRect(gameObject()); }

}  // namespace engine
