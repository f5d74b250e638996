#pragma once

#include "Packing.h"

#include <string>

// The packing as a JSON document for tools, ending in a line feed; kind is
// "plan" (--plan --format=json) or "manifest" (--manifest). Every text that
// is not valid UTF-8 (a name, a path) is written with each ill-formed byte
// as U+FFFD, and its exact bytes in base64 beside it under the same key with
// "_base64" added.
std::string PackingJson(const std::string& kind, const TPacking& packing);
