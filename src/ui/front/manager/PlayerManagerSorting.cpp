/*
 * Orders the player cards by one field at a time and remembers the choice for each user. A click
 * on a sort button starts or turns its direction and passes it to PlayerManager::Sort, which
 * clears the other buttons, refreshes the cards, reorders both playerElements and the scene, and
 * scrolls back to the top. The buttons' sortValue is the shared state: 0 marks an inactive one,
 * and SaveSortingOrder finds the active button by it. ChooseSortingField reads the saved pair back
 * and runs the same Sort.
 */
#include "accounts/UserHandler.h"
#include "core/text/Language.h"
#include "engine/base/Text.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ui/front/manager/PlayerManager.h"

#include <fmt/format.h>

namespace WendraGame {

WENDRA_COMPONENT(PlayerManagerSort);

namespace {

// Needs no more than operator<; when neither value is less, the pair counts as a tie.
template <class T>
int CompareValues(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

/// Moves each card back past those that must come after it. Unlike the standard sorts it stays within the list and
/// ends whatever the comparer answers, and cards that compare equal keep their order.
void InsertionSort(std::vector<Ref<PlayerManagerElement>>& cards, const PlayerManagerComparison& comparison) {
    // The cards before i are in order already. Play times 3, 1, 2 with direction 1 become 1, 3, 2
    // after i = 1 and 1, 2, 3 after i = 2. The test j > 0 comes first because cards[j - 1] needs
    // it.
    for (size_t i = 1; i < cards.size(); ++i)
        for (size_t j = i; j > 0 && comparison.Compare(*cards[j], *cards[j - 1]) < 0; --j)
            std::swap(cards[j], cards[j - 1]);
}

}

void PlayerManagerSort::Describe(Description<PlayerManagerSort>& d) {
    d.Base<Component>();
    d.Field("sortField", &PlayerManagerSort::sortField);
    d.Field("manager", &PlayerManagerSort::manager);
    d.Field("up", &PlayerManagerSort::up);
    d.Field("down", &PlayerManagerSort::down);
    d.Field("defaultSortDirection", &PlayerManagerSort::defaultSortDirection);
    d.Field("buttonText", &PlayerManagerSort::buttonText);
    d.Operation("Clicked", &PlayerManagerSort::Clicked);
}

void PlayerManagerSort::Clicked() {
    // An active button turns round, from 1 to -1 or back; an inactive one starts with its own
    // default.
    const int direction = sortValue != 0 ? -sortValue : defaultSortDirection;
    sortValue = direction;
    manager->Sort(GetComponent<PlayerManagerSort>(), direction, Caption());
}

void PlayerManagerSort::SetSortValue(int value) {
    sortValue = value;
    // A value outside -1 to 1 is stored but leaves the arrows as they were; 0 hides both.
    if (value < -1 || value > 1) return;
    if (up) up->SetActive(value == 1);
    if (down) down->SetActive(value == -1);
}

std::string PlayerManagerSort::Caption() const {
    return buttonText ? buttonText->text : std::string{};
}

int PlayerManagerComparison::Compare(const PlayerManagerElement& a, const PlayerManagerElement& b) const {
    int order = 0;
    switch (field) {
    case SortField::PlayerName:
        order = Text::Compare(a.PlayerName(), b.PlayerName(), PlayerManager::SortLanguage());
        break;
    case SortField::PlayTime: order = CompareValues(a.levelTimeValue, b.levelTimeValue); break;
    case SortField::CreationDate: order = CompareValues(a.createdTimeValue, b.createdTimeValue); break;
    case SortField::LastPlayedDate: order = CompareValues(a.lastPlayedTimeValue, b.lastPlayedTimeValue); break;
    case SortField::TotalCorrectPercentage:
        order = CompareValues(a.totalCorrectPercentage, b.totalCorrectPercentage);
        break;
    case SortField::AlertLevel:
        order = CompareValues(static_cast<int>(a.AlertLevel()), static_cast<int>(b.AlertLevel()));
        // Two cards of equal level with 3 and 1 alerts give 1; direction -1 turns that into -1, so
        // the card with 3 comes first.
        if (order == 0) order = CompareValues(a.AlertCount, b.AlertCount);
        if (order == 0) order = a.alertLevelDetailed - b.alertLevelDetailed;
        break;
    default: break;
    }
    // A tie stays 0 in either direction, as does a field without a case, so such cards aren't
    // moved.
    return order * direction;
}

std::string PlayerManager::GetUserSettingsKey(const std::string& constant) {
    return fmt::format("{}_{}", constant, UserHandler::Instance().CurrentUser()->UserID());
}

std::string PlayerManager::SortLanguage() {
    return Text::ToLower(EnumName(Language::CurrentLanguage()).substr(0, 2));
}

void PlayerManager::Sort(Ref<PlayerManagerSort> button, int direction, const std::string& caption) {
    for (const Ref<PlayerManagerSort>& other : sortFields)
        if (other != button) other->SetSortValue(0);
    button->SetSortValue(direction);
    for (auto card = playerElements.rbegin(); card != playerElements.rend(); ++card)
        (*card)->UpdateDynamicField(button->sortField, caption);
    if (playerElements.size() >= 2) {
        // The info card is no card: it is left out of the sort and stays last.
        std::vector<Ref<PlayerManagerElement>> cards = playerElements;
        // Sorting starts from the present order, so ties keep what the previous sort left: by
        // name, then by play time, leaves equal times in name order.
        InsertionSort(cards, {button->sortField, direction});
        for (size_t i = 0; i < cards.size(); ++i)
            cards[i]->sceneObject->SetSiblingIndex(static_cast<int>(i));
        playerElements = cards;
        if (infoCard) infoCard->SetAsLastSibling();
    }
    if (scrollRect) {
        scrollRect->SetVerticalPosition(1);
        scrollRect->StopMovement();
    }
}

void PlayerManager::ChooseSortingField() {
    if (currentTab == PlayerManagerTab::GroupsTab || !firstSort) return;
    const auto field = static_cast<SortField>(
        Preferences::GetInt(GetUserSettingsKey(SETTING_KEY_SORTING_ORDER), static_cast<int>(firstSort->sortField)));
    Ref<PlayerManagerSort> button = firstSort;
    for (const Ref<PlayerManagerSort>& sort : sortFields)
        if (sort->sortField == field) {
            button = sort;
            break;
        }
    // The fallback is the default of the button found, not that of firstSort. A saved field that
    // no button has leaves firstSort chosen.
    const int direction =
        Preferences::GetInt(GetUserSettingsKey(SETTING_KEY_SORTING_DIR), button->defaultSortDirection);
    button->sortValue = direction;
    Sort(button, direction, button->Caption());
}

void PlayerManager::SaveSortingOrder() {
    Ref<PlayerManagerSort> active = firstSort;
    for (const Ref<PlayerManagerSort>& sort : sortFields)
        if (sort && sort->sortValue != 0) {
            active = sort;
            break;
        }
    if (!active) return;
    Preferences::SetInt(GetUserSettingsKey(SETTING_KEY_SORTING_ORDER), static_cast<int>(active->sortField));
    Preferences::SetInt(GetUserSettingsKey(SETTING_KEY_SORTING_DIR), active->sortValue);
    Preferences::Save();
}

}
