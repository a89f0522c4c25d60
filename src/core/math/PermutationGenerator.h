#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace WendraGame::PermutationGenerator {

/// Every ordering of the items; a, b, c gives abc, acb, bac, bca, cba, cab. Equal items give equal orderings.
std::vector<std::vector<std::string>> Generate(std::vector<std::string> items);

/// Every ordering of the text's characters; none for the empty text.
std::vector<std::string> FindPermutations(std::string_view text);

/// Wraps round from 13 on.
int32_t Factorial(int32_t n);

}
