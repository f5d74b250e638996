#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>

// For every file whose declaration javac reads as the same variable as
// another file's, the first other such file in packing order; files that
// declare a variable of their own are left out. Names are asked for by
// position, and may be asked for more than once.
//
// Made to run on a worker over a list of a million names: it keeps a hash
// and a position per name, not the names, and gives up, returning nothing,
// soon after stop is set.
using TSameVariables = std::unordered_map<std::size_t, std::size_t>;
std::optional<TSameVariables> SameVariables(std::size_t count,
                                            const std::function<std::string_view(std::size_t)>& nameAt,
                                            const std::atomic<bool>& stop);
