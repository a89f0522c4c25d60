#pragma once

#include "engine/web/WebRequest.h"

/// Posts an adult's written feedback to the edition's feedback endpoint. The caller follows the request to its end.
namespace WendraGame::FeedbackSender {

/// With `sendScreenshot`, attaches the picture that the screenshot taker keeps, if it has one.
WebRequest SendFeedback(const std::string& feedback, const std::string& email, bool sendScreenshot,
                        const std::string& log, const std::string& currentLevel);
/// An empty screenshot or level name is left out.
WebRequest SendFeedback(const std::string& feedback, const std::string& email, Bytes screenshot, const std::string& log,
                        const std::string& currentLevel);

}
