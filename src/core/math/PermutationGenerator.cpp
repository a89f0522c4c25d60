#include "core/math/PermutationGenerator.h"

#include "engine/base/Text.h"

namespace WendraGame::PermutationGenerator {

namespace {

void Permute(std::vector<std::string>& items, size_t first, std::vector<std::vector<std::string>>& permutations) {
    if (first + 1 >= items.size()) return permutations.push_back(items);
    for (size_t i = first; i < items.size(); ++i) {
        std::swap(items[first], items[i]);
        Permute(items, first + 1, permutations);
        std::swap(items[first], items[i]);
    }
}

void PermuteCharacters(const std::u16string& prefix, const std::u16string& rest,
                       std::vector<std::string>& permutations) {
    if (rest.size() == 1) return permutations.push_back(Text::FromUtf16(prefix + rest));
    for (const char16_t character : rest) {
        std::u16string remaining = rest;
        PermuteCharacters(prefix + character, remaining.erase(rest.find(character), 1), permutations);
    }
}

}

std::vector<std::vector<std::string>> Generate(std::vector<std::string> items) {
    std::vector<std::vector<std::string>> permutations;
    Permute(items, 0, permutations);
    return permutations;
}

std::vector<std::string> FindPermutations(std::string_view text) {
    std::vector<std::string> permutations;
    PermuteCharacters({}, Text::ToUtf16(text), permutations);
    return permutations;
}

int32_t Factorial(int32_t n) {
    uint32_t product = 1;
    for (int32_t factor = n; factor > 1; --factor)
        product *= factor;
    return static_cast<int32_t>(product);
}

}
