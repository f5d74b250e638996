#pragma once

#include <cstdint>
#include <string>

// The type filter; equal to the index of the type selector.
enum TImageType : std::int32_t { itLbm = 0, itPng = 1, itLbmPng = 2 };

// The three characters after the last ".", lower-cased; the first three of
// the name when it has no dot; fewer when the name ends sooner.
std::string ExtensionKey(const std::string& fileName);
bool TypeAccepts(TImageType type, const std::string& fileName);
