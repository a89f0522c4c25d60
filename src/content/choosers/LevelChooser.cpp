/*
 * Makes the optional operations throw by default, so a chooser must override them before callers
 * can rely on them.
 */
#include "content/choosers/LevelChooser.h"

#include "engine/base/Exceptions.h"

namespace WendraGame {

void LevelChooser::OnLevelSetChanged() {
    throw NotSupportedException("This level chooser cannot change level sets.");
}

bool LevelChooser::CanRead(ContentType content) {
    throw NotSupportedException(fmt::format("This level chooser cannot tell whether the player reads {}.", content));
}

}
