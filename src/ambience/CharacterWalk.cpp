/*
 * Registers the walker type; its behaviour comes from FigureAnimator.
 */
#include "ambience/CharacterWalk.h"

ENGINE_REGISTER_TYPE(CharacterWalk)
