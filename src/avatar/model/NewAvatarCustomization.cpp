/*
 * Shows one part out of each set that the new model carries and gives the eye limit that suits the
 * active head.
 */
#include "avatar/model/NewAvatarCustomization.h"

#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(NewAvatarCustomization);

void NewAvatarCustomization::Describe(Description<NewAvatarCustomization>& d) {
    d.Field("heads", &NewAvatarCustomization::heads);
    d.Field("brows", &NewAvatarCustomization::brows);
    d.Field("ears", &NewAvatarCustomization::ears);
    d.Field("eyes", &NewAvatarCustomization::eyes);
    d.Field("body", &NewAvatarCustomization::body);
    d.Field("levelBookOpenSequence", &NewAvatarCustomization::levelBookOpenSequence);
    d.Field("levelBookCloseSequence", &NewAvatarCustomization::levelBookCloseSequence);
    d.Field("levelBook", &NewAvatarCustomization::levelBook);
}

// An index that matches no part hides them all, which is how the Hide methods use -1. They leave
// the stored index alone, so GetActiveHead() still returns the chosen head while it is hidden.
void NewAvatarCustomization::ShowOnly(const Parts& parts, int index) {
    for (int i = 0; i < std::ssize(parts); i++)
        parts[i]->SetActive(i == index);
}

float NewAvatarCustomization::GetEyeVerticalLimit() const {
    constexpr float LIMITS[] = {25, 20, 25, 15, 12.5f, 15};
    // Head 4 gives 12.5 degrees; an index outside the table, such as 6, falls back to the first
    // entry, 25.
    return LIMITS[activeHeadIndex >= 0 && activeHeadIndex < std::ssize(LIMITS) ? activeHeadIndex : 0];
}

}
