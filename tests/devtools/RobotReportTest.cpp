/*
 * Pins down how a RobotReport is written as text and read back. The cases check the text of
 * Serialize() first, whole or by fragments, and most then write the report to a file and expect
 * Deserialize to give back an equal one. The fragments mostly run up to the closing brace, so they
 * also fix which list comes last and which empty lists are left out. The files go straight into
 * the folder named by HOME, which therefore has to be set.
 */
#include "devtools/batch/RobotReport.h"

#include <gtest/gtest.h>

namespace WendraGame::RobotRunner {
namespace {

TEST(RobotReports, AreWrittenTabbedWithCapitalFlagsAndQuotedTicksAndReadBackTheSame) {
    const RobotReport report{.succeeded = true,
                             .startTime = DateTime::FromTicks(1),
                             .endTime = DateTime::FromTicks(2),
                             .runTime = TimeSpan::FromSeconds(3),
                             .projectPath = R"(/home/me/Demo/assets)",
                             .projectName = "Demo",
                             .logEntries = {{LogType::Warning, DateTime::FromTicks(4), "say \"hi\"\n\tto C:\\", ""}}};
    // In a message only the quote and the backslash are escaped; the newline and the tab go out as
    // they are, so Deserialize must accept raw control characters as well as the capital True.
    // Ticks are a ten-millionth of a second: 3 seconds become 30000000.
    EXPECT_EQ(report.Serialize(), "{\n"
                                  "\t\"succeeded\":True,\n"
                                  "\t\"startTime\":\"1\",\n"
                                  "\t\"endTime\":\"2\",\n"
                                  "\t\"runTime\":\"30000000\",\n"
                                  "\t\"projectPath\":\"/home/me/Demo/assets\",\n"
                                  "\t\"projectName\":\"Demo\",\n"
                                  "\t\"logEntries\":[\n"
                                  "\t\t{\n"
                                  "\t\t\t\"type\":2,\n"
                                  "\t\t\t\"timeStamp\":\"4\",\n"
                                  "\t\t\t\"message\":\"say \\\"hi\\\"\n\tto C:\\\\\",\n"
                                  "\t\t\t\"stackTrace\":\"\"\n"
                                  "\t\t}\n"
                                  "\t]\n"
                                  "}");

    const std::filesystem::path file = std::filesystem::path(std::getenv("HOME")) / "Demo.json";
    // An empty report goes into the same file first, so the second write has to replace what is
    // there and not add to it.
    RobotReport{}.Serialize(file);
    report.Serialize(file);
    EXPECT_EQ(RobotReport::Deserialize(file), report);
}

TEST(RobotReports, NameTheScenesReachedAfterTheLogEntries) {
    RobotReport report{.succeeded = true, .reached = {"PlayerSelector", "Map \"A\""}};
    const std::string text = report.Serialize();
    // The match runs to the closing brace, so the quest lists, empty here, must not be written at
    // all.
    EXPECT_NE(
        text.find("\t\"logEntries\":[],\n\t\"reached\":[\n\t\t\"PlayerSelector\",\n\t\t\"Map \\\"A\\\"\"\n\t]\n}"),
        std::string::npos)
        << text;
    const std::filesystem::path file = std::filesystem::path(std::getenv("HOME")) / "Reached.json";
    report.Serialize(file);
    EXPECT_EQ(RobotReport::Deserialize(file), report);
}

TEST(RobotReports, NameEachQuestBegunAndEachCompletedOnceFromTheMapsLog) {
    RobotReport report{.succeeded = true};
    // The repeated fox_socks adds nothing though its map differs, and neither does the start line
    // without a name. The name ends at the last " in ", which keeps "owl in the tree" whole.
    for (const char* line : {"QUEST STARTED: fox_socks in 1_MapMeadow", "QUEST PHASE CHANGED --> InProgress",
                             "Analytics event questStarted name=fox_socks", "QUEST COMPLETED: fox_socks",
                             "QUEST STARTED: fox_socks in 2_MapMeadow", "QUEST STARTED: owl in the tree in 1_MapForest",
                             "QUEST STARTED: "})
        report.NoteQuest(line);
    EXPECT_EQ(report.questsBegun, (std::vector<std::string>{"fox_socks", "owl in the tree"}));
    EXPECT_EQ(report.questsFinished, std::vector<std::string>{"fox_socks"});
    const std::string text = report.Serialize();
    EXPECT_NE(text.find("\t\"questsBegun\":[\n\t\t\"fox_socks\",\n\t\t\"owl in the tree\"\n\t],\n"
                        "\t\"questsFinished\":[\n\t\t\"fox_socks\"\n\t]\n}"),
              std::string::npos)
        << text;
    const std::filesystem::path file = std::filesystem::path(std::getenv("HOME")) / "Quests.json";
    report.Serialize(file);
    EXPECT_EQ(RobotReport::Deserialize(file), report);
}

TEST(RobotReports, AQuietFailedRunHasAnEmptyListAndAMissingFileNoReport) {
    const std::string text = RobotReport{}.Serialize();
    EXPECT_NE(text.find("\t\"succeeded\":False,\n"), std::string::npos) << text;
    // Of the lists, logEntries alone is written when empty; the brace follows it directly.
    EXPECT_NE(text.find("\t\"logEntries\":[]\n}"), std::string::npos) << text;
    EXPECT_EQ(RobotReport::Deserialize(std::filesystem::path(std::getenv("HOME")) / "none.json"), std::nullopt);
}

}
}
