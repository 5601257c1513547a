/*
 * Registers the type; its behaviour comes from FigureAnimator, started with "idle".
 */
#include "trips/PenumpangMover.h"

ENGINE_REGISTER_TYPE(PenumpangMover)
