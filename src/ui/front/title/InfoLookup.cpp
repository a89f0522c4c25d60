/*
 * Downloads an XML list of notices, picks the one that is due and switches to a screen that shows
 * it. FindInfo puts the lookup on the persistent object, where it and its notice outlast the
 * change of scene. InfoScreen then copies the notice from the static reference and leads on to the
 * scene it names. A failed download or faulty document is only logged, and the title carries on.
 */
#include "ui/front/title/InfoLookup.h"

#include "core/LaunchConfig.h"
#include "core/run/Game.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/Description.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "engine/web/WebRequest.h"
#include "ui/controls/ScreenSwitches.h"
#include "ui/front/selector/PlayerSelector.h"

#include <pugixml.hpp>

namespace WendraGame {
namespace {

/// The text of the entry's last element of that name.
std::optional<std::string> Element(const pugi::xml_node& entry, const std::string& name) {
    // The parentheses make last() count over the whole entry. Without them it would count within
    // each parent, and of two links under different parents the first would be found.
    const pugi::xml_node element = entry.select_node(("(.//" + name + ")[last()]").c_str()).node();
    if (!element) return {};
    // Joins the text of nested elements too, so "Hi <b>you</b>" gives "Hi you".
    return pugi::xpath_query("string(.)").evaluate_string(element);
}

DateTime Date(const pugi::xml_node& entry, const std::string& name) {
    const auto text = Element(entry, name);
    // Without a startDate, an entry has no lower bound; without an endDate, it is never due.
    if (!text) return DateTime::MIN;
    if (const auto date = DateTime::TryParseExact(*text, "dd.MM.yyyy")) return *date;
    throw FormatException("'" + *text + "' is not a date");
}

SceneName NextScene(const pugi::xml_node& entry) {
    const std::string name = Text::Trim(Element(entry, "nextModule").value_or("none"));
    if (const auto scene = ParseEnum<SceneName>(name)) return *scene;
    throw FormatException("'" + name + "' is not a scene");
}

}

WENDRA_COMPONENT(InfoLookup);
WENDRA_COMPONENT(InfoScreen);

void InfoLookup::FindInfo() {
    // The reference doubles as the once-only guard: a later call does nothing, even if the
    // download failed.
    if (lookup || LaunchConfig::Instance().infoURL.empty()) return;
    lookup = Game::PersistentObject()->AddComponent<InfoLookup>();
    lookup->StartRoutine(lookup->LoadInfo());
}

std::optional<Notice> InfoLookup::FindDueNotice(const std::string& document, DateTime utcNow) {
    pugi::xml_document xml;
    if (!xml.load_buffer(document.data(), document.size())) {
        Log::Info("Broken xml, probably could not read info file\n{}", document);
        return {};
    }
    for (const pugi::xpath_node& found : xml.select_nodes("//entry")) {
        const pugi::xml_node entry = found.node();
        // Dates and scene are read before the due check, so a faulty entry throws even when it is
        // not due. Entries after the due one are not read.
        const DateTime start = Date(entry, "startDate"), end = Date(entry, "endDate");
        const SceneName next = NextScene(entry);
        // Both bounds are excluded. With dates taken as midnight UTC, 01.03.2024 to 03.03.2024
        // covers 1 and 2 March, but not the 3rd.
        if (utcNow <= start || utcNow >= end) continue;
        const auto content = Element(entry, "content"), link = Element(entry, "link");
        if (!content) throw FormatException("The due entry has no content");
        return Notice{Text::Trim(*content), link ? std::optional(Text::Trim(*link)) : std::nullopt, next};
    }
    return {};
}

Routine InfoLookup::LoadInfo() {
    const WebRequest www = WebRequest::Get(LaunchConfig::Instance().infoURL);
    while (!www.IsDone())
        co_await NextFrame();
    if (!www.Succeeded()) co_return Log::Info("{}", www.Error());
    // Checked after the download, since the user may have moved on meanwhile and must not be
    // pulled out of another scene.
    if (const std::string& scene = Scenes::Active()->name; scene != "SponsorScreen" && scene != "PlayerSelector")
        co_return;
    try {
        // An empty text stands for no notice. If parsing throws, the assignment is skipped and the
        // notice keeps its empty default.
        notice = FindDueNotice(www.BodyText(), DateTime::UtcNow()).value_or(Notice());
    } catch (const FormatException& failure) {
        Log::Warning("Error reading from {}\n{}\n{}", www.Url(), www.BodyText(), failure.what());
    }
    if (!notice.TextToShow.empty()) Game::Instance()->ActivateModule(SceneName::InfoScreen);
}

void InfoScreen::Describe(Description<InfoScreen>& d) {
    d.Field("continueButton", &InfoScreen::continueButton);
    d.Field("readMoreButton", &InfoScreen::readMoreButton);
    d.Field("text", &InfoScreen::text);
    d.Operation("StartNextModule", &InfoScreen::StartNextModule);
    d.Operation("OpenLink", &InfoScreen::OpenLink);
}

void InfoScreen::OnStart() {
    // Without a lookup the notice stays empty: no text, no link, and the player selector next.
    if (InfoLookup::lookup) notice = InfoLookup::lookup->notice;
    readMoreButton->SetActive(notice.link.has_value());
    text->text = notice.TextToShow;
}

void InfoScreen::StartNextModule() {
    if (notice.NextModule == SceneName::none)
        PlayerSelector::StartPlayerSelector();
    else
        Game::Instance()->ActivateModule(notice.NextModule);
}

void InfoScreen::OpenLink() {
    if (notice.link) OpenUrl::Open(*notice.link);
}

}
