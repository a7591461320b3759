#pragma once

#include <string>
#include <vector>

#include "model/Catalogue.h"

namespace zellaro {

// Checks a whole catalogue: block and layout headers, wall and cage lines, cage shapes, the
// coverage of the board and that the walls outline the cages. Returns one message per fault,
// each naming its block ("#4") or layout ("[4-3]") and the rule broken; empty when valid.
// Reads only inside `lines`, whatever they hold.
[[nodiscard]] std::vector<std::string> ValidateCatalogue(const TLayoutLines& lines);

}  // namespace zellaro
