#pragma once

#include "engine/base/Bytes.h"

/// Salted password hashes, stored as "iterations:salt:hash" with the last two in Base64.
namespace WendraGame::PasswordHashTool {

constexpr int SALT_BYTES = 24;
constexpr int HASH_BYTES = 24;
constexpr int PBKDF2_ITERATIONS = 50000;

std::string CreateHash(std::string_view password);

/// Throws FormatException for a malformed stored form. An empty hash matches no password.
bool ValidatePassword(std::string_view password, std::string_view goodHash);

/// With HMAC-SHA1.
Bytes PBKDF2(std::string_view password, ByteSpan salt, int iterations, int outputBytes);

/// Takes the same time wherever the bytes differ.
bool SlowEquals(ByteSpan a, ByteSpan b);

}
