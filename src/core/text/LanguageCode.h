#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace WendraGame {

/// The languages of the user interface. A name in lower case is the language's folder under assets/.
WENDRA_ENUM(LanguageCode, int32_t, EN, FI, EN_US, FR, PT_BR, NO, SV, SV_FI, DE, NL, KL, EL);

}
