/*
 * Registers GameFrame/PictureIdentification, the name to filter by, on the scene
 * PictureIdentificationGame.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, PictureIdentification, "PictureIdentificationGame")->Apply(GameFrameOptions);
