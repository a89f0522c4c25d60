// Which of the quests that could begin on the adventure map an edition lets begin.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace WendraGame {

struct QuestAsset;

/// Picks the quest to begin among those that could. The quests themselves are the map's business, so the kinds
/// register their makers with the map code, and an edition asks for one by name.
class QuestChooser {
public:
    using Maker = std::function<std::shared_ptr<QuestChooser>()>;

    virtual ~QuestChooser() = default;
    /// None when no quest of the list may begin.
    virtual const QuestAsset* ChooseQuest(const std::vector<const QuestAsset*>& quests) const = 0;

    static void RegisterKind(const std::string& kind, Maker maker) { Makers()[kind] = std::move(maker); }
    /// None when no such kind has been registered.
    static std::shared_ptr<QuestChooser> Make(const std::string& kind) {
        const auto found = Makers().find(kind);
        return found == Makers().end() ? nullptr : found->second();
    }

private:
    static std::map<std::string, Maker>& Makers() {
        static std::map<std::string, Maker> makers;
        return makers;
    }
};

}
