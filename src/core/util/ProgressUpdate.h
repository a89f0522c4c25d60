#pragma once

#include <string>

namespace WendraGame {

/// What the progress dialog is to show.
struct ProgressUpdate {
    std::string title;
    std::string sliderText;
    float progress = 0;         ///< 0 to 1.
    bool indeterminate = false; ///< The bar shows activity without a value.
    bool allowCancel = false;
};

/// How a long operation ended.
enum class ProcessDoneResult { OK, FAILED, CANCELED };

}
