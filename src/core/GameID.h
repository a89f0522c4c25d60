#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace WendraGame {

/// The editions. One is fixed for each build. Both the numbers and the names reach files and servers.
// clang-format off
WENDRA_ENUM(GameID, int32_t,
    None = 0,
    Pimora = 1,
    WendraGame_French = 2,
    WendraLearn_EN_US_Rime = 4,
    Vispera = 6,
    AnalysisTool = 8,
    WendraGame_UK_Rime_Research = 10,
    AnalysisToolNew = 11,
    UnitTestGame = 12,
    VisperaNewGame = 13,
    WendraGame_French_2016 = 14,
    Kelvast = 15,
    WendraGame_Brazil = 16,
    WendraGame_Norwegian = 17,
    ZuberoRecord = 18,
    MorvelA = 19,
    MorvelB = 20,
    Zubero = 21,
    Saravo = 22,
    Ilvento = 23,
    WendraLearn_EN_UK_Phoneme = 24,
    WendraLearn_SwissGerman = 25,
    Dravik = 26,
    MorvelC = 27,
    MorvelD = 28,
    MorvelE = 31,
    WendraLearnEditable = 29,
    WendraLearnFlemish = 30,
    WendraLearnSwedish = 32,
    Tolvani_englanti = 33,
    WendraLearn_englanti_foneemi = 34,
    VisperaTest = 35,
    WendraLearn_SwissGerman_Pretest = 36,
    WendraLearn_SwissGerman_ALT = 37,
    WendraLearn_SwissGerman_Study = 38,
    WendraLearn_SwissGerman_Vispera = 39,
    WendraLearn_Greenland = 40,
    WendraLearn_Cyprus = 41,
    WendraLearn_SwissGerman_TNorm = 42,
    Test = -1);
// clang-format on

}
