/*
 * Searches a news text for the notice due on a given day.
 */
#include "Fuzz.h"

#include "engine/base/Bytes.h"
#include "ui/front/title/InfoLookup.h"

namespace WendraGame::Fuzz {

void Run(std::span<const std::uint8_t> bytes) {
    // A fixed day makes a saved input replay alike at any time. Both end dates in the seed, 5 and
    // 9 March, lie before it.
    InfoLookup::FindDueNotice(std::string(AsText(bytes)), DateTime::FromDate(2024, 3, 10));
}

std::vector<Input> Seeds() {
    return {ToInput("<news><entry><content>endless</content></entry><entry><startDate>02.03.2024</startDate>"
                    "<endDate>05.03.2024</endDate><content> short </content></entry><entry><endDate>09.03.2024"
                    "</endDate><content>old</content><b><content>long</content></b></entry></news>")};
}

}
