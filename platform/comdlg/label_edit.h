// The edit box laid over one row of a list to name its entry in place. Enter (or Tab,
// or the focus going elsewhere) ends it taking the text typed; Esc ends it keeping the
// old name. Either way its owner is told by a posted message, `doneMessage`, with
// wParam 1 to take the text and 0 to keep the old name, and lParam the edit box; the
// owner reads the text and destroys the box.
#pragma once
#include <string>

#include "windows.h"

namespace plat::comdlg {

// Over row `row` of `list` from `left` (list client pixels) to the row's right end,
// holding `text` all selected, with the focus; in `font`.
HWND beginLabelEdit(HWND list, int row, int left, const std::string& text, HFONT font, HWND owner, UINT doneMessage);

}  // namespace plat::comdlg
