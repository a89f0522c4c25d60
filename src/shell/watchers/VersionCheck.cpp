/*
 * Fetches an XML list of versions once a run and turns the first entry that suits this build into
 * a visible button. OnStart hides the button and starts Fetch, which hands a plausible answer to
 * ReadDocument. FindOffer does the parsing and choosing without touching the component, so it can
 * be called with plain text. The link is stored before the button appears, and Clicked opens it.
 */
#include "shell/watchers/VersionCheck.h"

#include "core/run/VersionInfo.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "engine/web/WebRequest.h"
#include "shell/GameConstants.h"
#include "shell/settings/GameSettings.h"

#include <pugixml.hpp>

#include <charconv>

namespace WendraGame {
namespace {

/// The document's word for this platform; empty where a store does the updating.
std::string_view OurPlatform() {
    // A store platform falls to the default and gives an empty word, on which OnStart stops before
    // any request. PlatformKind::Other still asks, under the word "unknown".
    switch (Platform::Kind()) {
    case PlatformKind::Windows: return "windows";
    case PlatformKind::Linux: return "linux";
    case PlatformKind::Other: return "unknown";
    default: return {};
    }
}

// A missing element means GameID::None. Text is tried as an enum name first, then as a number that
// must use up the whole text: "12" is accepted, while "12x" stops at the x and throws.
GameID ReadGameID(pugi::xml_node element) {
    if (!element) return GameID::None;
    const std::string text = Text::Trim(element.child_value());
    if (const auto named = ParseEnum<GameID>(text)) return *named;
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) throw FormatException("'" + text + "' is no GameID");
    return static_cast<GameID>(number);
}

// A missing element gives a default DateTime, but one that is present and malformed throws.
DateTime ReadDate(pugi::xml_node element) {
    if (!element) return {};
    const auto date = DateTime::TryParseExact(element.child_value(), "dd.MM.yyyy");
    if (!date) throw FormatException(fmt::format("'{}' is no date", element.child_value()));
    return *date;
}

// Both fields are read before anything is compared, so a malformed date throws even in an entry
// for another game. The date test is strict: a version dated exactly like the build is no offer.
bool Applies(pugi::xml_node version, std::string_view ourPlatform) {
    const GameID gameID = ReadGameID(version.child("gameid"));
    const DateTime date = ReadDate(version.child("versionDate"));
    return gameID == GameConstants::GAME_ID && VersionInfo::Instance().buildDate < date &&
           version.child_value("device") == ourPlatform;
}

// The link comes from a downloaded document and ends up in Platform::OpenUrl, so other schemes,
// such as file:, are refused here.
bool IsWebAddress(std::string_view link) {
    return Text::StartsWithIgnoreCase(link, "https://") || Text::StartsWithIgnoreCase(link, "http://");
}

}

WENDRA_COMPONENT(VersionCheck);

void VersionCheck::Describe(Description<VersionCheck>& d) {
    d.Field("button", &VersionCheck::button);
    d.Operation("Clicked", &VersionCheck::Clicked);
}

void VersionCheck::OnStart() {
    button->SetActive(false);
    // The platform test comes first, so on a store platform the search isn't marked as done. As
    // the mark is static, a second VersionCheck in the same run leaves its button hidden.
    if (OurPlatform().empty() || std::exchange(searched, true)) return;
    if (!GameSettings::onlineSettings.updateInfoURL.empty()) StartRoutine(Fetch(OurPlatform()));
}

// The view has to outlive the wait for the answer; OnStart passes one that points at a string
// literal.
Routine VersionCheck::Fetch(std::string_view ourPlatform) {
    const WebRequest request = WebRequest::Get(GameSettings::onlineSettings.updateInfoURL);
    co_await request;
    if (!request.Succeeded())
        Log::Info("{}", request.Error());
    else if (Text::Contains(request.BodyText(), "<versions>"))
        ReadDocument(request.BodyText(), ourPlatform);
}

std::optional<VersionCheck::Offer> VersionCheck::FindOffer(const std::string& text, std::string_view ourPlatform) {
    pugi::xml_document document;
    if (const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size()); !parsed) {
        Log::Info("{}\n{}", parsed.description(), text);
        return std::nullopt;
    }
    // Document order decides, not the date: of two newer versions, the one listed first wins.
    for (const pugi::xml_node version : document.child("versions").children("version")) {
        // Caught per entry, so that one malformed version is logged and the search goes on with
        // the next.
        try {
            const std::string offered = Text::Trim(version.child_value("link"));
            if (Applies(version, ourPlatform) && IsWebAddress(offered))
                return Offer{offered, version.child_value("buttontext")};
        } catch (const FormatException& error) {
            Log::Info("{}\n{}", error.what(), text);
        }
    }
    return std::nullopt;
}

void VersionCheck::ReadDocument(const std::string& text, std::string_view ourPlatform) {
    const std::optional<Offer> offer = FindOffer(text, ourPlatform);
    if (!offer) return;
    link = offer->link;
    button->SetActive(true); // first, so that the document's text replaces the button's translated one
    if (const Ref<Label> label = button->GetComponentInChildren<Label>(); label && !offer->buttonText.empty())
        label->text = offer->buttonText;
}

void VersionCheck::Clicked() {
    if (!link.empty()) Platform::OpenUrl(link);
}

}
