// The windows MessageBoxA makes, so that automation can find and answer them.
#pragma once

namespace plat::user {
constexpr char kMessageBoxClass[] = "MessageBox";
constexpr char kMessageBoxTextClass[] = "MessageBoxText";
constexpr char kMessageBoxButtonClass[] = "MessageBoxButton";
// The notification code of a pressed button (BN_CLICKED).
constexpr unsigned short BN_CLICKED_CODE = 0;
}  // namespace plat::user
