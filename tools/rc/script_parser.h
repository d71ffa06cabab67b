// Turns a resource script into resources in their binary forms.
#pragma once
#include <string>
#include <vector>

#include "resource_model.h"

namespace rc {

// Throws ScriptError with the file and line of the first fault.
std::vector<Resource> compileScript(const std::string& path);

}  // namespace rc
