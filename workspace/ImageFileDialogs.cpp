// The open-image dialog of the image holder.
#include <windows.h>
#include <commdlg.h>

#include <cstring>

#include "BitmapHolder.h"
#include "Diagnostics.h"

namespace {

const DWORD kDialogFlags = OFN_EXPLORER | OFN_CREATEPROMPT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
const DWORD kImagePathCapacity = 246;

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

}  // namespace

char* BitmapHolder::openImageDialog(HWND owner) {
    static const char kFilter[] = "BMP\0*.bmp\0All\0*.*\0PGM\0*.pgm\0";
    char fileTitle[100] = {};
    fileName[0] = 0;

    OPENFILENAMEA dialog = {};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = fileName;
    dialog.nMaxFile = kImagePathCapacity;
    dialog.lpstrFileTitle = fileTitle;
    dialog.nMaxFileTitle = 0;
    dialog.Flags = kDialogFlags;
    dialog.lpstrDefExt = "bmp,pgm";
    if (!GetOpenFileNameA(&dialog)) {
        reportDialogError(CommDlgExtendedError());
        return nullptr;
    }
    char* path = new char[std::strlen(fileName) + 1];
    std::strcpy(path, fileName);
    if (std::strstr(path, ".bmp")) loadImageFile(owner, path, 0);
    if (std::strstr(path, ".pgm") && loadPgm(owner, fileName) == 0) pgmToBitmap(owner);
    return path;
}
