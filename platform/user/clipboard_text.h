// The text that the controls' cut, copy and paste keys share within the process.
#pragma once
#include <string>

namespace plat::user::controls {
std::string& clipboardText();
}
