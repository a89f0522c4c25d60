/*
 * Stores the input as a settings file, reads it through IniFile, and then parses the same bytes in
 * memory as plain properties. An exception from IniFile ends the input before the second parser
 * sees it.
 */
#include "Fuzz.h"

#include "core/files/IniFile.h"
#include "engine/base/Bytes.h"

#include <fstream>
#include <iterator>

namespace WendraGame::Fuzz {

/// The settings file of the data folder, read and asked for each kind of value; and the files of plain properties.
void Run(std::span<const std::uint8_t> bytes) {
    const std::filesystem::path file = FreshFolder() / "settings.ini";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Read opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    IniFile settings(file);
    settings.Read();
    // These sections and keys are the ones that Seeds writes, so changed seeds still reach the
    // conversion of each value.
    settings.GetInt("VolumeSettings", "Music", 5);
    settings.GetBool("GraphicsSettings", "LowQuality", false);
    settings.GetDouble("VolumeSettings", "Master", 1);
    settings.GetString("UpdateSettings", "Channel");
    SimpleProperties::Load(AsText(bytes));
}

std::vector<Input> Seeds() {
    const std::filesystem::path file = FreshFolder() / "settings.ini";
    IniFile settings(file);
    settings.SetInt("VolumeSettings", "Music", 7);
    settings.SetDouble("VolumeSettings", "Master", 0.75);
    settings.SetBool("GraphicsSettings", "LowQuality", true);
    settings.SetString("UpdateSettings", "Channel", "beta");
    // The settings object is still alive when the file is read back, so its values have to be
    // written out here.
    settings.Flush();
    std::ifstream stream(file, std::ios::binary);
    return {Input(std::istreambuf_iterator<char>(stream), {}), ToInput("// comment\nkey=value\nother = 2\n")};
}

}
