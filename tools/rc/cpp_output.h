// Writes compiled resources as a C++ source that registers them with the layer.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "resource_model.h"

namespace rc {

void writeCppSource(std::ostream& out, const std::vector<Resource>& resources, const std::string& scriptName);

}  // namespace rc
