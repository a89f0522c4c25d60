/*
 * Registers the row as a component and ties four field names to its public references, which are
 * its whole state; the row fills in nothing and reacts to nothing itself.
 */
#include "ui/playerviews/PendingShareUIEntry.h"

#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"

namespace WendraGame {

WENDRA_COMPONENT(PendingShareUIEntry);

void PendingShareUIEntry::Describe(Description<PendingShareUIEntry>& d) {
    d.Base<Component>();
    d.Field("shareName", &PendingShareUIEntry::shareName);
    d.Field("shareInfo", &PendingShareUIEntry::shareInfo);
    d.Field("shareCode", &PendingShareUIEntry::shareCode);
    d.Field("detailsButton", &PendingShareUIEntry::detailsButton);
}

}
