/*
 * Keeps something on show for a set number of pictures, then reports the frames and seconds it was
 * shown. Present adds an entry, PicturePresented counts pictures for it, BeginFrame runs its hide
 * callback once the count is used up, and the next PicturePresented removes it and reports. The
 * list has no lock, so calls must not overlap across threads.
 */
#include "engine/presentation/FramePresentation.h"

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace WendraGame::FramePresentation {
namespace {

struct Presentation {
    int id = 0;
    int framesLeft = 0;
    int framesShown = 0;
    std::optional<double> firstPicture;
    bool hidePending = false;
    bool hidden = false;
    std::function<void()> hide;
    std::function<void(Shown)> shown;
};

std::vector<Presentation> presentations;
int lastId = 0;

void Run(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

}

double FrameSeconds() {
    const int refresh = Screen::CurrentResolution().refreshRate;
    if (refresh > 0) return 1.0 / refresh;
    if (Engine::targetFrameRate > 0) return 1.0 / Engine::targetFrameRate;
    return Engine::DRIVEN_FRAME_SECONDS;
}

int FramesFor(double seconds) {
    // At 60 Hz, 0.11 seconds is 6.6 frames and gives 7; less than half a frame still gives 1.
    return std::max(1, static_cast<int>(std::lround(seconds / FrameSeconds())));
}

int Present(int frames, std::function<void()> hide, std::function<void(Shown)> shown) {
    presentations.push_back(
        {.id = ++lastId, .framesLeft = std::max(1, frames), .hide = std::move(hide), .shown = std::move(shown)});
    return lastId;
}

void Cancel(int id) {
    std::erase_if(presentations, [id](const Presentation& p) { return p.id == id; });
}

bool IsPresentingAny() {
    return !presentations.empty();
}

bool IsPresenting(int id) {
    return std::ranges::any_of(presentations, [id](const Presentation& p) { return p.id == id; });
}

void PicturePresented(double realSeconds) {
    // Callbacks may present or cancel, so each presentation is looked up again by its id.
    std::vector<int> ids;
    for (const Presentation& p : presentations)
        ids.push_back(p.id);
    for (const int id : ids) {
        const auto found = std::ranges::find(presentations, id, &Presentation::id);
        if (found == presentations.end()) continue;
        Presentation& p = *found;
        if (p.hidePending) continue;
        if (p.hidden) {
            // The time runs to the first picture without it: two frames shown at 1.00 and 1.02,
            // with the next picture at 1.04, give 0.04 seconds. An entry is hidden only after a
            // counted picture, so firstPicture is set here.
            const Shown result{p.framesShown, realSeconds - *p.firstPicture};
            // Moved out before the entry is erased, since the callback may change the list.
            const auto done = std::move(p.shown);
            presentations.erase(found);
            if (done) Run([&] { done(result); });
            continue;
        }
        if (!p.firstPicture) p.firstPicture = realSeconds;
        ++p.framesShown;
        if (--p.framesLeft == 0) p.hidePending = true;
    }
}

void BeginFrame() {
    // Collected first, as a callback that presents or cancels would invalidate the loop over the
    // list.
    std::vector<std::function<void()>> hides;
    for (Presentation& p : presentations) {
        if (!std::exchange(p.hidePending, false)) continue;
        p.hidden = true;
        if (p.hide) hides.push_back(std::move(p.hide));
    }
    for (const auto& hide : hides)
        Run(hide);
}

}
