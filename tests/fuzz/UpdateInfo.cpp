/*
 * Looks for an update offer for the device "linux" in a text of version entries, which the seed
 * also names as their device.
 */
#include "Fuzz.h"

#include "engine/base/Bytes.h"
#include "shell/watchers/VersionCheck.h"

#include <fmt/format.h>

namespace WendraGame::Fuzz {

void Run(std::span<const std::uint8_t> bytes) {
    VersionCheck::FindOffer(std::string(AsText(bytes)), "linux");
}

std::vector<Input> Seeds() {
    const auto entry = [](std::string_view edition, std::string_view date, std::string_view link) {
        return fmt::format("<version><gameid> {} </gameid><device>linux</device><versionDate>{}</versionDate>"
                           "<link> {} </link><buttontext>Get it</buttontext></version>",
                           edition, date, link);
    };
    // The first entry has a date far ahead and a web link; the second has a word for its date and
    // a file link.
    return {ToInput("<versions>" + entry("Pimora", "01.01.2999", "https://new.invalid") +
                    entry("1", "soon", "file:///bin/sh") + "</versions>")};
}

}
