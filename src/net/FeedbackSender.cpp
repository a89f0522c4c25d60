/*
 * Collects a user's message, a log and some facts about the build into a web form and posts it to
 * the configured feedback server. The overload with a flag only turns the kept screenshot into
 * JPEG bytes and passes everything on to the other, which builds the form, leaves out the empty
 * optional parts and returns the request.
 */
#include "net/FeedbackSender.h"

#include "core/LaunchConfig.h"
#include "core/run/VersionInfo.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture.h"
#include "ui/menus/BaseMenu.h"

namespace WendraGame::FeedbackSender {

WebRequest SendFeedback(const std::string& feedback, const std::string& email, bool sendScreenshot,
                        const std::string& log, const std::string& currentLevel) {
    constexpr int JPEG_QUALITY = 75;
    const std::shared_ptr<Texture> picture = sendScreenshot ? ScreenShotTaker::LoadScreenshot() : nullptr;
    // Having no picture is expressed as empty bytes, which the overload below leaves out.
    return SendFeedback(feedback, email, picture ? picture->ReadPixels().EncodeJpeg(JPEG_QUALITY) : Bytes(), log,
                        currentLevel);
}

WebRequest SendFeedback(const std::string& feedback, const std::string& email, Bytes screenshot, const std::string& log,
                        const std::string& currentLevel) {
    const LaunchConfig& config = LaunchConfig::Instance();
    const VersionInfo& version = VersionInfo::Instance();

    WebForm form;
    form.AddField("feedback", feedback);
    form.AddField("email", email);
    form.AddFile("log", ToBytes(log));
    // With game ID 3 and version code 120 the text has the form "(3)Name Date v120 Kind".
    form.AddField("version", fmt::format("({}){} {} v{} {}", static_cast<int64_t>(config.gameID), config.GameName,
                                         version.BuildDateString(), version.versionCode, Platform::Kind()));
    if (!currentLevel.empty()) form.AddField("currentLevel", currentLevel);
    if (!screenshot.empty()) form.AddFile("screenshot", std::move(screenshot));

    Log::Info("Sending feedback:\n{}", feedback);
    return WebRequest::Post(config.FeedbackServerSettings.ServerURL(), std::move(form));
}

}
