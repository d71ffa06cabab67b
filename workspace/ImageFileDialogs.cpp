// The file dialogs of the image holder and the free ones beside them: the
// platform's common dialogs with one description, differing in filter,
// default extension and kind.
#include <windows.h>
#include <commdlg.h>

#include <cstring>

#include "BitmapHolder.h"
#include "ImageFileDialogs.h"
#include "Diagnostics.h"

namespace {

// One set of flags serves both open and save dialogs; runDialog passes it unchanged whichever kind
// it opens.
const DWORD kDialogFlags = OFN_EXPLORER | OFN_CREATEPROMPT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
const DWORD kImagePathCapacity = 246;
const DWORD kPathCapacity = 1024;

// Shows the name of a known common-dialog or file-name error code in an error box; any other code,
// including zero when the user simply cancelled, shows nothing, so a plain cancel stays silent.
void reportDialogError(DWORD code) {
    const char* text = nullptr;
    switch (code) {
        case CDERR_STRUCTSIZE: text = "CDERR_STRUCTSIZE"; break;
        case CDERR_INITIALIZATION: text = "CDERR_INITIALIZATION"; break;
        case CDERR_NOTEMPLATE: text = "CDERR_NOTEMPLATE"; break;
        case CDERR_NOHINSTANCE: text = "CDERR_NOHINSTANCE"; break;
        case CDERR_LOADSTRFAILURE: text = "CDERR_LOADSTRFAILURE\t"; break;
        case CDERR_FINDRESFAILURE: text = "CDERR_FINDRESFAILURE"; break;
        case CDERR_LOADRESFAILURE: text = "CDERR_LOADRESFAILURE\t"; break;
        case CDERR_LOCKRESFAILURE: text = "CDERR_LOCKRESFAILURE"; break;
        case CDERR_MEMALLOCFAILURE: text = "CDERR_MEMALLOCFAILURE"; break;
        case CDERR_MEMLOCKFAILURE: text = "CDERR_MEMLOCKFAILURE\t"; break;
        case CDERR_NOHOOK: text = "CDERR_NOHOOK"; break;
        case FNERR_SUBCLASSFAILURE: text = "FNERR_SUBCLASSFAILURE"; break;
        case FNERR_INVALIDFILENAME: text = "FNERR_INVALIDFILENAME"; break;
        case FNERR_BUFFERTOOSMALL: text = "FNERR_BUFFERTOOSMALL"; break;
        default: break;
    }
    if (text) ShowErrorBox(text);
}

// The dialog description every dialog passes; false when it ended without a file.
bool runDialog(HWND owner, bool save, const char* filter, const char* defaultExtension, char* buffer,
               DWORD capacity) {
    char fileTitle[100] = {};
    // The buffer doubles as the dialog's initial file name, so it is emptied before the dialog
    // opens.
    buffer[0] = 0;
    OPENFILENAMEA dialog = {};
    // The older, shorter structure size; the fields past it keep the zero from the initialisation
    // above.
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer;
    dialog.nMaxFile = capacity;
    dialog.lpstrFileTitle = fileTitle;
    dialog.nMaxFileTitle = 0;
    dialog.Flags = kDialogFlags;
    dialog.lpstrDefExt = defaultExtension;
    // Both calls block until the dialog closes and return nonzero only when a file was chosen.
    const BOOL chosen = save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    if (!chosen) {
        // On cancel or failure the caller's buffer is left empty; openImageDialog keeps its own
        // copy of the previous name for this reason.
        buffer[0] = 0;
        reportDialogError(CommDlgExtendedError());
        return false;
    }
    return true;
}

// Returns a new[] copy including its terminator; the dialogs hand it to callers, who free it with
// delete[].
char* copyOf(const char* path) {
    char* copy = new char[std::strlen(path) + 1];
    std::strcpy(copy, path);
    return copy;
}

// The dialogs that only name a file: their own buffer, nothing loaded.
char* choosePath(HWND owner, bool save, const char* filter, const char* defaultExtension) {
    // The chosen path lives in this stack buffer only until the copy is made, so the returned
    // pointer never refers to it.
    char buffer[kPathCapacity];
    if (!runDialog(owner, save, filter, defaultExtension, buffer, sizeof buffer)) return nullptr;
    return copyOf(buffer);
}

// Each filter is pairs of display text and pattern separated by NULs; the literal's own terminator
// adds the final empty string that ends the list.
const char kAviFilter[] = "AVI\0*.avi\0All\0*.*\0";
const char kSavFilter[] = "sav\0*.sav\0All\0*.*\0";
const char k3dsOpenFilter[] = "3ds\0*.3ds\0All\0*.*\0";
const char kImageFilter[] = "BMP\0*.bmp\0All\0*.*\0PGM\0*.pgm\0";
const char kTextFilter[] = "text\0*.txt\0All\0*.*\0";
const char k3dsSaveFilter[] = "3DStudio\0*.3ds\0All\0*.*\0";
const char kPgmFilter[] = "pgm\0*.pgm\0All\0*.*\0";

}  // namespace

char* BitmapHolder::openImageDialog(HWND owner) {
    // A copy of the holder's current name, taken before runDialog overwrites fileName, so a
    // refusal or failed load can put it back.
    char shownName[kImageFileNameSize];
    std::memcpy(shownName, fileName, sizeof shownName);
    // The dialog writes straight into the holder's fileName, limited to kImagePathCapacity
    // characters.
    if (!runDialog(owner, false, kImageFilter, "bmp,pgm", fileName, kImagePathCapacity)) return nullptr;
    char* path = copyOf(fileName);
    bool shown = false;
    // Names of neither kind are refused without loading; only a load that succeeds keeps the new
    // name and hands the path back.
    if (ImageKindsOfName(path) == kNotAnImageName)
        refuse(path, "only .bmp and .pgm files can be shown");
    else
        shown = loadNamedImage(owner, path);
    if (shown) return path;
    // A refused file changes nothing: the holder names the image it shows and
    // the caller, given no path, keeps its texture.
    std::memcpy(fileName, shownName, sizeof fileName);
    delete[] path;
    return nullptr;
}

char* BitmapHolder::openAviDialog(HWND owner) { return choosePath(owner, false, kAviFilter, "avi"); }

char* BitmapHolder::openSavDialog(HWND owner) { return choosePath(owner, false, kSavFilter, "sav"); }

char* BitmapHolder::open3dsDialog(HWND owner) {
    ShowErrorBox("before GetOpenFileName");
    char buffer[kPathCapacity];
    // The path goes to a local buffer, so this dialog leaves the holder's fileName untouched.
    const bool chosen = runDialog(owner, false, k3dsOpenFilter, "*.*", buffer, sizeof buffer);
    ShowErrorBox("after GetOpenFileName");
    return chosen ? copyOf(buffer) : nullptr;
}

char* openBmpPgmDialog(HWND owner) { return choosePath(owner, false, kImageFilter, "bmp,pgm"); }

char* openTextDialog(HWND owner) { return choosePath(owner, false, kTextFilter, "txt"); }

char* openTextFileDialog(HWND owner) { return openTextDialog(owner); }

char* saveTextDialog(HWND owner) { return choosePath(owner, true, kTextFilter, "txt"); }

char* saveTextFileDialog(HWND owner) { return saveTextDialog(owner); }

char* save3dsDialog(HWND owner) { return choosePath(owner, true, k3dsSaveFilter, "3ds"); }

char* savePgmDialog(HWND owner) { return choosePath(owner, true, kPgmFilter, ""); }
