/*
 * Times frames of the AuditoryDetection scene, then tracks memory over ten levels.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, AuditoryDetection, "AuditoryDetection")->Apply(GameFrameOptions);
BENCHMARK_CAPTURE(TenLevels, AuditoryDetection, "AuditoryDetection")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
