#pragma once

#include "content/params/Param.h"
#include "data/LevelEnums.h"

namespace WendraGame {

/// Knows which parameters each kind of game understands.
namespace ModuleParamsMapper {

/// The kind's own parameters, without the common ones; empty when it has none. Throws for `Generic`.
ParamSet GetParams(IngameModule gameModule);
/// Throws when the key is not a module parameter.
const ParamType& GetExpectedType(ParamKey key);

}

/// Knows which parameters each adaptation understands.
namespace AdaptationParamsMapper {

/// Empty when the adaptation has none. Throws for `UNDEFINED`.
ParamSet GetParams(AdaptationType adaptation);
/// Throws when the key is not an adaptation parameter.
const ParamType& GetExpectedType(ParamKey key);
/// The parameter of that name of the first adaptation that has one; empty when none has. Adaptations read their
/// parameters by name.
std::optional<ParamKey> FindAnyParam(std::string_view name);

}

}
