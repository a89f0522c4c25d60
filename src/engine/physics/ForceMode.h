#pragma once

namespace WendraGame {

enum class ForceMode {
    /// Acts for the length of the next step.
    Force,
    /// Changes the momentum at once.
    Impulse,
};

}
