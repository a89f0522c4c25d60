/*
 * Works out the names and values of an enumeration from the text of its declaration, then answers
 * lookups by linear search. The constructor runs a recursive reader whose methods each handle one
 * level of precedence, from Union, the loosest, through Shift and Sum to Operand. Operand looks
 * names up in the very table being filled, so a value can refer to enumerators before it.
 */
#include "engine/base/Enum.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace WendraGame {

namespace {

/// Reads "A, B = 5, C = B | 2" into a table, numbering the enumerators as the compiler does.
class EnumeratorReader {
public:
    EnumeratorReader(EnumTable& table, std::string_view source) : table(table), rest(source) {}

    void ReadAll() {
        int64_t next = 0;
        for (std::string_view name = Word(); !name.empty(); name = Word()) {
            const int64_t value = Take("=") ? Union() : next;
            // The names are views into the source text, which must therefore live as long as the
            // table.
            table.entries.push_back({name, value});
            // Added as unsigned, since one more than the largest int64_t would overflow a signed
            // number.
            next = static_cast<int64_t>(static_cast<uint64_t>(value) + 1);
            if (!Take(",")) break;
        }
        // Text is left over when an operator is not supported, such as & or *.
        if (!rest.empty()) Fail();
    }

private:
    int64_t Union() {
        int64_t value = Shift();
        while (Take("|"))
            value |= Shift();
        return value;
    }

    int64_t Shift() {
        // Sums bind tighter than shifts, as in C++: "1 << 2 + 1" is 8.
        int64_t value = Sum();
        while (Take("<<"))
            value <<= Sum();
        return value;
    }

    int64_t Sum() {
        int64_t value = Operand();
        while (true) {
            if (Take("+"))
                value += Operand();
            else if (Take("-"))
                value -= Operand();
            else
                return value;
        }
    }

    int64_t Operand() {
        if (Take("-")) return -Operand();
        if (Take("~")) return ~Operand();
        if (Take("(")) {
            const int64_t value = Union();
            Take(")");
            return value;
        }
        const std::string word = Text::Replace(Word(), "'", "");
        // Base 0 reads "0x10" as 16 and "010" as 8, and the conversion stops at a suffix such as
        // u. An empty word is not a digit and ends in Fail.
        if (std::isdigit(word[0])) return static_cast<int64_t>(std::strtoull(word.c_str(), nullptr, 0));
        const auto earlier = table.ValueOf(word, false);
        if (!earlier) Fail();
        return *earlier;
    }

    std::string_view Word() {
        SkipSpaces();
        const std::string_view word = rest.substr(0, rest.find_first_of(" ,=|<+-~()*/&"));
        rest.remove_prefix(word.size());
        return word;
    }

    bool Take(std::string_view token) {
        SkipSpaces();
        if (!rest.starts_with(token)) return false;
        rest.remove_prefix(token.size());
        return true;
    }

    void SkipSpaces() {
        while (rest.starts_with(' '))
            rest.remove_prefix(1);
    }

    [[noreturn]] void Fail() const {
        throw NotSupportedException(fmt::format("Cannot work out a value of {} before \"{}\"", table.typeName, rest));
    }

    EnumTable& table;
    std::string_view rest;
};

}

EnumTable::EnumTable(EnumDeclaration declaration) : typeName(declaration.typeName) {
    EnumeratorReader(*this, declaration.enumerators).ReadAll();
}

std::string EnumTable::NameOf(int64_t value) const {
    // Where several names share a value, the one declared first is found.
    const auto found = std::ranges::find(entries, value, &Entry::value);
    return found == entries.end() ? std::to_string(value) : std::string(found->name);
}

std::optional<int64_t> EnumTable::ValueOf(std::string_view name, bool ignoreCase) const {
    const std::string sought = Text::Trim(name);
    // An exact match goes first, so names that differ only in case can still be told apart when
    // case is ignored.
    auto found = std::ranges::find(entries, std::string_view(sought), &Entry::name);
    if (found == entries.end() && ignoreCase)
        found = std::ranges::find_if(entries,
                                     [&](const Entry& entry) { return Text::EqualsIgnoreCase(entry.name, sought); });
    return found == entries.end() ? std::nullopt : std::optional(found->value);
}

bool EnumTable::IsDefined(int64_t value) const {
    return std::ranges::find(entries, value, &Entry::value) != entries.end();
}

}
