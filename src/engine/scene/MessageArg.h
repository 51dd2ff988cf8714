#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

class Object;

// The one argument a message (SendMessage, animation events, pool notices) may carry.
using MessageArg = std::variant<std::monostate, int32_t, float, std::string, Object*>;

}  // namespace engine
