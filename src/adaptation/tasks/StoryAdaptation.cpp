/*
 * Fills a queue with the sentences of a story and hands them out from the front, one a trial. Each
 * SetContent prepares the items in its own way, but both add to the same queue, which the shared
 * GetNextTrialInternal empties.
 */
#include "adaptation/tasks/StoryAdaptation.h"

#include "engine/base/Log.h"

namespace WendraGame {

void StoryAdaptation::SetContent(const std::vector<std::string>& content) {
    int sentence = 0;
    for (TrialItems& group : ParseGroupedSets(content)) {
        ++sentence;
        for (size_t index = 0; index < group.size(); ++index) {
            TrialItem& item = *group[index];
            if (!item.image.empty()) {
                item.itemType = ItemType::POSTVIEW;
                continue;
            }
            // The index counts pictures too: in the first sentence, a word after an opening
            // picture gets "Lause1/1". A word whose clip is not found is logged but stays in the
            // sentence.
            item.presetSoundName = fmt::format("Lause{}/{}", sentence, index);
            if (!item.InitItemSound(false))
                Log::Error("Sound not found for {} in path {}/{}", item.name, item.SoundFolder(),
                           *item.presetSoundName);
        }
        groupedSets.push_back(std::move(group));
    }
}

void StoryDemoAdaptation::SetContent(const std::vector<std::string>& content) {
    for (TrialItems& group : ParseGroupedSets(content)) {
        for (const TrialItemPtr& item : group) {
            item->InitItemSound(true);
            if (item->RichText() == "--") item->itemType = ItemType::MODEL;
        }
        groupedSets.push_back(std::move(group));
    }
}

TrialPtr StoryAdaptation::GetNextTrialInternal() {
    if (groupedSets.empty()) return nullptr;
    auto trial = std::make_shared<Trial>();
    trial->AddItems(groupedSets.front());
    groupedSets.pop_front();
    return trial;
}

}
