#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

/// Keeps the started routines and resumes them, in the order they began to wait.
namespace WendraGame::Scheduler {

/// Takes the routine without running it; RunNewest must follow. `owner` is named when the routine fails.
RoutineHandle Add(Routine routine, Ref<Object> owner);
/// Runs the routine just added up to its first wait.
void RunNewest();

/// The places in a frame at which routines resume.
enum class Moment { SceneLoaded, FixedStep, Update, EndOfFrame };

void Resume(Moment moment);

}
