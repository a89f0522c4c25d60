#pragma once

#include <string>

/// Small interface choices kept between runs, in a file in the persistent data folder. Safe on any thread.
/// A key holds one value of one kind; asking for another kind gives the fallback.
namespace WendraGame::Preferences {

int GetInt(const std::string& key, int fallback = 0);
float GetFloat(const std::string& key, float fallback = 0);
std::string GetString(const std::string& key, const std::string& fallback = {});

void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);

bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();

/// Writes the file if anything changed; a failure is logged. The engine also calls this on suspend and quit.
void Save();
/// Drops unsaved changes; the next call reads the file again.
void Reload();

}
