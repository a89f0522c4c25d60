/*
 * Checks how the microphone answers when recording is switched off, and how the encoding progress
 * is summed over a shared list of jobs.
 */
#include "ingame/recording/MicrophoneHandler.h"
#include "support/Harness.h"

#include <gmock/gmock.h>

namespace WendraGame {
namespace {

TEST(Microphone, WithRecordingOffThereIsNoMicrophoneAndAStartSaysSo) {
    Harness harness;
    EXPECT_FALSE(MicrophoneHandler::ExistsMicrophone());
    harness.ExpectError("USE_MICROPHONE not set");
    EXPECT_FALSE(MicrophoneHandler::StartRecording("reading.ogg"));
    EXPECT_FALSE(MicrophoneHandler::IsRecording());
    MicrophoneHandler::Stop();
    // With nothing to encode the work counts as done, not as 0.
    EXPECT_EQ(MicrophoneHandler::GetProgress(), 1);
}

TEST(Microphone, TheProgressAddsUpEveryEncodingJob) {
    MicrophoneHandler::Compressor first{.done = 1, .total = 4};
    MicrophoneHandler::Compressor second{.done = 2, .total = 4};
    MicrophoneHandler::Compressor empty;
    MicrophoneHandler::compressors = {&first, &second};
    // Parts and totals are summed before dividing: 1 and 2 of 4 and 4 give 3/8.
    EXPECT_FLOAT_EQ(MicrophoneHandler::GetProgress(), 3.0f / 8);
    MicrophoneHandler::compressors = {&empty};
    EXPECT_EQ(MicrophoneHandler::GetProgress(), 0) << "jobs that have not begun";
    // The list points at local jobs, so it is emptied before they go.
    MicrophoneHandler::compressors.clear();
    EXPECT_EQ(MicrophoneHandler::GetProgress(), 1);
}

}
}
