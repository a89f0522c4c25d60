/*
 * Returns the edition and debug switch fixed when the program was compiled.
 */
#include "app/BuildEdition.h"

namespace WendraGame {

GameID BuildEdition() {
    return GameID::WENDRA_EDITION;
}

bool IsDebugBuild() {
    return WENDRA_DEBUG_BUILD;
}

}
