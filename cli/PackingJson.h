#pragma once

#include "cli/Packing.h"

#include <string>

// The form of the documents, as glimpak-pack.schema.json describes it; it
// goes up only when a key changes its meaning or goes away.
inline constexpr int JsonSchemaVersion = 1;

// The packing as a JSON document for tools, ending in a line feed; kind is
// "plan" (--plan --format=json) or "manifest" (--manifest). Paths are given
// as the command line spelled them, each beside its absolute form. Every
// text that is not valid UTF-8 (a name, a path) is written with each
// ill-formed byte as U+FFFD, and its exact bytes in base64 beside it under
// the same key with "_base64" added.
std::string PackingJson(const std::string& kind, const TPacking& packing);
