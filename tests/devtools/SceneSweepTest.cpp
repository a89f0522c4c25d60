// Every scene, started alone as `./play --scene NAME` starts it, in both editions and at three sizes of screen.
#include "adaptation/TrialItem.h"
#include "core/run/Game.h"
#include "engine/base/Text.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Mask.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Rendering.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "ingame/level/BaseTrialGame.h"
#include "shell/GameConstants.h"
#include "shell/Tolvani.h"
#include "support/Harness.h"
#include "support/game/ScreenCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <regex>
#include <set>

namespace WendraGame {
namespace {

namespace fs = std::filesystem;

struct Sweep {
    std::string scene;
    GameID edition;
    int width, height;
};

std::vector<Sweep> EveryCase() {
    Resources::SetBaseLayers({"common"});
    std::vector<Sweep> cases;
    for (const std::string& scene : Scenes::AllNames())
        for (const GameID edition : {GameID::Pimora, GameID::WendraLearnEditable})
            for (const auto [width, height] : {std::pair{800, 600}, {1280, 720}, {1920, 1080}})
                cases.push_back({scene, edition, width, height});
    return cases;
}

void PrintTo(const Sweep& sweep, std::ostream* out) {
    *out << sweep.scene;
}

/// The developers' own screens, whose buttons and lists name what developers work with, in English.
const std::set<std::string_view> DEVELOPER_SCENES{"Analysis", "ConnectionTest", "DeveloperTests", "SoundTest"};

/// The read-aloud game is built with the microphone off, so no robot can play it through.
const std::set<std::string_view> UNPLAYABLE_SCENES{"MicrophoneRecorderGame"};

std::string CaseName(const testing::TestParamInfo<Sweep>& info) {
    return fmt::format("{}_{}_{}x{}", info.param.scene, info.param.edition == GameID::Pimora ? "fi" : "en",
                       info.param.width, info.param.height);
}

/// Words of a language's texts: its sheets of interface texts and its course, lower case, of three letters or more.
std::set<std::string> WordsOf(std::string_view language) {
    const fs::path assets = Platform::ExecutableFolder() / "assets";
    std::set<std::string> words;
    const std::regex word("[A-Za-zÀ-ÿ]{3,}");
    const auto read = [&](const fs::path& file) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (const size_t equals = line.find('=');
                file.parent_path().filename() != "levels" && equals != std::string::npos && !line.starts_with('#'))
                line = line.substr(equals + 1);
            for (auto match = std::sregex_iterator(line.begin(), line.end(), word); match != std::sregex_iterator();
                 ++match)
                words.insert(Text::ToLower(match->str()));
        }
    };
    for (const fs::path& folder : {assets / "common/texts" / language, assets / "languages" / language / "levels"})
        if (fs::exists(folder))
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                if (entry.is_regular_file() && entry.path().extension() == ".txt") read(entry.path());
    return words;
}

/// The names of the works that the credits thank, the same in every language.
constexpr std::string_view NAMES[] = {"andika", "espeak", "festival", "fluent", "microsoft", "open", "sil"};

/// The words that only the other edition's language has.
const std::set<std::string>& ForeignWords(GameID edition) {
    static std::map<GameID, std::set<std::string>> cache;
    if (!cache.contains(edition)) {
        const std::set<std::string> fi = WordsOf("fi"), en = WordsOf("en");
        const auto& [own, other] = edition == GameID::Pimora ? std::pair(fi, en) : std::pair(en, fi);
        std::set<std::string>& foreign = cache[edition];
        std::ranges::set_difference(other, own, std::inserter(foreign, foreign.end()));
        for (const std::string_view name : NAMES)
            foreign.erase(std::string(name));
    }
    return cache.at(edition);
}

float Area(const Rect& rect) {
    return rect.width * rect.height;
}

bool IsWithin(Ref<SceneObject> object, const Ref<SceneObject>& ancestor) {
    for (; object; object = object->Parent())
        if (object == ancestor) return true;
    return false;
}

class SceneSweep : public testing::TestWithParam<Sweep> {
protected:
    SceneSweep() : harness(GetParam().width, GetParam().height) {
        GameConstants::SelectEdition(GetParam().edition);
        listener = Log::AddListener([this](const LogEntry& entry) { NoteMissing(entry); });
    }
    ~SceneSweep() override { Log::RemoveListener(listener); }

    std::string Where() const { return CaseName({GetParam(), 0}); }

    /// Every label that shows text, wherever it is drawn.
    static std::vector<Ref<Label>> ShownLabels() {
        std::vector<Ref<Label>> shown;
        for (const Ref<Label>& label : FindComponents<Label>())
            if (label->IsActiveAndEnabled() && !Text::Trim(label->text).empty() && label->maxVisibleCharacters > 0 &&
                (label->color * label->faceColor).a > 0.3f)
                shown.push_back(label);
        return shown;
    }

    /// Names the texts of the other language and the developers' names (`playLevelsFirst`) that a label shows.
    void LookForForeignText() {
        if (DEVELOPER_SCENES.contains(GetParam().scene)) return;
        const std::regex word("[A-Za-zÀ-ÿ]{3,}");
        const std::regex developerName("[a-z]+[A-Z][a-z]+[A-Za-z]*");
        for (const Ref<Label>& label : ShownLabels()) {
            const std::string& text = label->text;
            std::string plain = std::regex_replace(text, std::regex("<[^>]*>"), " ");
            for (auto match = std::sregex_iterator(plain.begin(), plain.end(), word); match != std::sregex_iterator();
                 ++match) {
                const std::string found = match->str();
                if (std::ranges::find(NAMES, Text::ToLower(found)) != std::end(NAMES)) continue;
                if (ForeignWords(GetParam().edition).contains(Text::ToLower(found)) ||
                    std::regex_match(found, developerName))
                    foreign.insert(fmt::format("{} \"{}\" in {}", found, text, label->sceneObject->Path()));
            }
        }
    }

    /// Each item of a trial that names a picture that is not there.
    void LookForMissingPictures(const Trial& trial) {
        for (const TrialItemPtr& item : trial.items)
            if (!item->image.empty() && item->image != "-" && !Text::EqualsIgnoreCase(item->image, "CORRECT") &&
                !Text::EqualsIgnoreCase(item->image, "WRONG") && !Resources::Exists<Sprite>(item->image))
                missing.insert(fmt::format("the picture {} of {}", item->image, item->name));
    }

    /// What the game says when it would have played or shown something that is not there.
    void NoteMissing(const LogEntry& entry) {
        static constexpr std::string_view SAYINGS[] = {"No sound for trial target",
                                                       "No item sounds for item",
                                                       "Could not find preset sound",
                                                       "No sound found for item",
                                                       "No picture '",
                                                       "The picture "};
        if (entry.type != LogType::Warning && entry.type != LogType::Error) return;
        // A text to read aloud, not a word, has no name and nothing to say.
        if (std::ranges::none_of(SAYINGS, [&](std::string_view saying) {
                return entry.text.starts_with(saying) && Text::Trim(entry.text.substr(saying.size())) != "";
            }))
            return;
        const std::lock_guard lock(mutex);
        missing.insert(entry.text);
    }

    /// The controls that take input at their middle but have something else over it there. A screen-wide cover
    /// over a control is a dialog's or a menu's, which keeps input from what is behind it on purpose; a screen-wide
    /// control is a shade that closes what lies on it; a control scrolled out of its view is not shown.
    void ExpectNoControlCovered() const {
        const Rect screen{0, 0, float(GetParam().width), float(GetParam().height)};
        const auto screenWide = [&](const Ref<SceneObject>& object) {
            const Ref<RectTransform> rect = object->GetComponent<RectTransform>();
            return rect && Area(ScreenRectOf(*rect).Intersection(screen)) >= 0.8f * Area(screen);
        };
        for (const Ref<Selectable>& control : FindComponents<Selectable>()) {
            if (!control->IsActiveAndEnabled() || !control->IsInteractable()) continue;
            const Ref<RectTransform> rect = control->GetComponent<RectTransform>();
            if (!rect || !control->GetComponentInParent<Canvas>() || screenWide(control->sceneObject)) continue;
            const Vec2 middle = ScreenRectOf(*rect).Center();
            if (!screen.Contains(middle) || !InItsView(*control->sceneObject, middle)) continue;
            const std::vector<PointerHit> hits = EventSystem::RaycastAll(middle);
            if (hits.empty() || !hits.front().object || IsWithin(hits.front().object, control->sceneObject)) continue;
            bool modal = false;
            for (const PointerHit& hit : hits) {
                if (!hit.object || IsWithin(hit.object, control->sceneObject)) break;
                modal = modal || (hit.onCanvas && screenWide(hit.object));
            }
            if (!modal)
                ADD_FAILURE() << Where() << ": " << hits.front().object->Path() << " covers "
                              << control->sceneObject->Path();
        }
    }

    /// Whether the point lies within every mask above the object.
    static bool InItsView(const SceneObject& object, Vec2 point) {
        for (Ref<SceneObject> at = object.Parent(); at; at = at->Parent())
            if (at->GetComponent<Mask>())
                if (const Ref<RectTransform> clip = at->GetComponent<RectTransform>())
                    if (!ScreenRectOf(*clip).Contains(point)) return false;
        return true;
    }

    /// The screen is black when nearly all of it is.
    void ExpectNotBlack() const {
        const Picture picture = Rendering::Screenshot();
        size_t dark = 0, sampled = 0;
        for (int y = 0; y < picture.height; y += 4)
            for (int x = 0; x < picture.width; x += 4, ++sampled) {
                const Color32 pixel = picture.At(x, y);
                dark += std::max({pixel.r, pixel.g, pixel.b}) < 20;
            }
        EXPECT_LT(dark, sampled * 9 / 10) << Where() << ": a black screen";
    }

    /// Runs the scene for up to that long, or until its level ends, looking at each trial and what is written.
    void Watch(double seconds) {
        for (int frame = 0; frame < seconds * 60 && !Game::Exited(); ++frame) {
            harness.Step();
            if (frame % 30 == 0) LookForForeignText();
            const Ref<BaseTrialGame> game = GameModule::FindModule<BaseTrialGame>();
            if (!game) continue;
            if (game->levelEnded()) return;
            if (const Shared<Trial>& trial = game->activeTrial();
                trial && std::ranges::find(trials, trial) == trials.end())
                trials.push_back(trial);
        }
    }

    Harness harness;
    std::vector<std::shared_ptr<Trial>> trials;
    int listener = 0;
    std::mutex mutex;
    std::set<std::string> foreign, missing;
};

TEST_P(SceneSweep, StartsAloneAndShowsAWholeScreenInItsOwnLanguage) {
    harness.StartScene(GetParam().scene);
    // Long enough for a game to show its first trial.
    Watch(4);
    LookForForeignText();
    ExpectNoControlCovered();
    ExpectNotBlack();
    harness.SaveScreenshot("sweep-" + Where());

    // At one size the robot plays a game's test level to its end, so that every trial is seen.
    if (GetParam().width == 1280 && GameModule::FindModule<BaseTrialGame>() && Tolvani::TolvaniInstance() &&
        !UNPLAYABLE_SCENES.contains(GetParam().scene)) {
        Tolvani::TolvaniInstance()->SetTestRobotActive(true);
        Watch(300);
    }
    for (const std::shared_ptr<Trial>& trial : trials)
        LookForMissingPictures(*trial);
    for (const std::string& text : foreign)
        ADD_FAILURE() << Where() << ": the other language or a developer's name, " << text;
    for (const std::string& thing : missing)
        ADD_FAILURE() << Where() << ": missing " << thing;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneSweep, testing::ValuesIn(EveryCase()), CaseName);

}
}
