// The frame window's message procedure: the File and Options commands of the
// menu, the split of the frame between the view and the image pane, and the
// key state the pane reads.
#include <windows.h>
#include <commdlg.h>

#include <cstring>
#include <memory>
#include <new>

#include "AppDialogs.h"
#include "Diagnostics.h"
#include "FileNameRules.h"
#include "ImageGroup.h"
#include "ModelRecordDisposal.h"
#include "MyD3DApplication.h"
#include "ProcessOptions.h"
#include "StringUtilities.h"
#include "resource.h"

namespace {

const char kMeshFilter[] = ".X Files\0*.x\0.3ds Files\0*.3ds\0";
const char kSaveFormatsText[] = "Meshes are saved as .x or .3ds files: choose a name ending in .x or .3ds.";

// The dialog structure both mesh file dialogs share.
struct MeshFileDialog {
    OPENFILENAMEA ofn;
    char title[512];

    MeshFileDialog(char* file, DWORD fileSize, const char* folder, const char* caption, DWORD flags) {
        memset(&ofn, 0, sizeof(ofn));
        memset(title, 0, sizeof(title));
        ofn.lStructSize = sizeof(OPENFILENAMEA);
        ofn.lpstrFilter = kMeshFilter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = fileSize;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof(title);
        ofn.lpstrInitialDir = folder;
        ofn.lpstrTitle = caption;
        ofn.Flags = flags;
    }
    // The chosen file's name without its folder.
    const char* chosenTitle() const { return title[0] ? title : TitleOfPath(ofn.lpstrFile); }
    // A dialog that ended without a name: a path too long for the buffer is said,
    // a cancel is not.
    static void reportEnd() {
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) ShowErrorBox("Error: the file name is too long");
    }
};

bool IsFolder(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

// The mesh dialogs have no owner and only wait for a name: the pane stays
// editable meanwhile, while commands, closes and size changes wait.
bool CMyD3DApplication::ChooseMeshFile(OPENFILENAMEA& ofn, bool save) {
    const InputGate::Operation choosing(inputGate, InputGate::Kind::Choice);
    return (save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn)) != FALSE;
}

void CMyD3DApplication::OpenMeshFileCommand() {
    if (!MayDropEdits()) return;
    // The points as the question (or the lack of one) found them.
    UnsavedEdits asked;
    asked.markSaved(PanePoints());
    char chosen[sizeof(meshFileName)];
    CopyStringChars(chosen, meshFileName, sizeof(chosen));
    MeshFileDialog dialog(chosen, sizeof(chosen), initialDirectory, "Open Mesh File", OFN_FILEMUSTEXIST);
    if (!ChooseMeshFile(dialog.ofn, false)) {
        MeshFileDialog::reportEnd();
        return;
    }
    // The dialog has no owner, so the pane took edits while it was up: those
    // were asked about by no one.
    while (asked.pending(PanePoints()) && unsavedEdits.pending(PanePoints())) {
        if (!MayDropEdits()) return;
        asked.markSaved(PanePoints());
    }
    const bool model3ds = Is3dsName(dialog.chosenTitle());

    // A .3ds model and the texture it names are read from the previous folder,
    // a .x mesh and its textures from the mesh's own.
    MeshOpenResult result = MeshOpenResult::Opened;
    // A file that needs more memory than there is cannot be opened, like any other.
    try {
        const InputGate::Operation load(inputGate, InputGate::Kind::Load);
        if (model3ds) result = Open3dsFile(chosen);
        CopyStringChars(initialDirectory, chosen, sizeof(initialDirectory));
        CutToFolder(initialDirectory);
        SetCurrentDirectoryA(initialDirectory);
        if (!model3ds) result = OpenMeshX(chosen);
    } catch (const std::bad_alloc&) {
        result = MeshOpenResult::Unreadable;
    }

    switch (result) {
        case MeshOpenResult::Opened:
            CopyStringChars(meshFileName, chosen, sizeof(meshFileName));
            unsavedEdits.markSaved(PanePoints());
            break;
        case MeshOpenResult::CannotOpen:
            ShowErrorBox("Error: unable to open file");
            break;
        case MeshOpenResult::Empty:
            ShowErrorBox("Error file is empty");
            break;
        case MeshOpenResult::Unreadable:
            ShowErrorBox("Error: Could not open file");
            break;
        case MeshOpenResult::TooLarge:
            ShowErrorBox("Error: the model has more than 65535 vertices or faces");
            break;
    }
}

bool CMyD3DApplication::SaveMeshAsCommand() {
    // The mesh keeps its name until a file of the new name is written: a device
    // rebuild reads the mesh from that name, and the unsaved-changes question shows it.
    char keptName[sizeof(meshFileName)];
    CopyStringChars(keptName, meshFileName, sizeof(keptName));
    if (SaveMeshUnderChosenName()) {
        unsavedEdits.markSaved(PanePoints());
        return true;
    }
    CopyStringChars(meshFileName, keptName, sizeof(meshFileName));
    return false;
}

bool CMyD3DApplication::SaveMeshUnderChosenName() {
    char folder[sizeof(initialDirectory)];
    CopyStringChars(folder, initialDirectory, sizeof(folder));
    for (;;) {
        MeshFileDialog dialog(meshFileName, sizeof(meshFileName), folder, "Save Mesh File",
                              OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT);
        if (!ChooseMeshFile(dialog.ofn, true)) {
            MeshFileDialog::reportEnd();
            return false;
        }
        const char* title = dialog.chosenTitle();
        // A folder is never written over nor removed.
        if (IsFolder(meshFileName)) {
            ShowErrorBox("Error: the name is a folder");
            return false;
        }
        if (Is3dsName(title)) {
            if (SaveMesh3ds(meshFileName)) return true;
            ShowErrorBox("Error: unable to open file");
            return false;
        }
        if (IsXSaveName(title)) {
            if (SUCCEEDED(SaveMeshX(meshSlot.systemMesh))) return true;
            ShowErrorBox("Error: Could not save file");
            return false;
        }
        // Any other ending would write nothing: say so and ask again where the user
        // was, with the name given in the field.
        MessageBoxA(frameWindow, kSaveFormatsText, "Save Mesh File", MB_OK | MB_ICONEXCLAMATION);
        CopyStringChars(folder, meshFileName, sizeof(folder));
        CutToFolder(folder);
    }
}

void CMyD3DApplication::MapTextureCoordinatesCommand(HWND frame) {
    planeChoice = 0;
    reverseU = 0;
    reverseV = 0;
    // OK with no plane ticked maps nothing: the points and the mesh stay.
    if (DialogBoxParamA(moduleInstance, MAKEINTRESOURCEA(IDD_PLANE_SELECT), frame, PlaneSelectDlgProc, 0) != 0 &&
        planeChoice != 0 && imageGroup != nullptr) {
        imageGroup->clearEdges();
        imageGroup->removeAllPoints();
        MapTextureCoordinates(&meshSlot);
        DisposeModelRecord();
    }
    RepaintImagePane();
    HWND pane = imageGroup ? imageGroup->getActiveHwnd() : nullptr;
    if (pane) inputGate.send(pane, WM_COMMAND, IDM_UPDATEMESH, 0);
}

void CMyD3DApplication::OptionsCommand(HWND frame) {
    if (DialogBoxParamA(moduleInstance, MAKEINTRESOURCEA(IDD_OPTIONS), frame, OptionsDlgProc, 0) == 0) return;
    ImageWindow* pane = imageGroup ? imageGroup->getActiveWindow() : nullptr;
    if (!pane) return;
    BitmapHolder* bitmap = pane->getBitmap();
    const int w = static_cast<int>(bitmap->getWidth() * pane->zoom);
    const int h = static_cast<int>(bitmap->getHeight() * pane->zoom);
    bitmap->horizontalScrollBar.setImageSize(w, h);
    bitmap->verticalScrollBar.setImageSize(w, h);
    RepaintImagePane();
}

void CMyD3DApplication::OpenBitmapCommand() {
    ImageWindow* pane = imageGroup ? imageGroup->getActiveWindow() : nullptr;
    if (!pane) return;
    // Its dialog is owned by the frame; the boxes of the image it reads are not.
    const InputGate::Operation load(inputGate, InputGate::Kind::Load);
    BitmapHolder* bitmap = pane->getBitmap();
    float oldWidth = 0.0f, oldHeight = 0.0f;
    const bool hadImage = ImageSizeOfPane(&oldWidth, &oldHeight);
    bitmap->releaseBits();
    // The dialog's path is ours to free.
    const std::unique_ptr<char[]> path(bitmap->openImageDialog(pane->getHwnd()));
    if (!path) return;
    textureFileName.set(path.get());
    ApplyBitmapTexture();
    ShowNewImage(pane);
    pane->zoom = 1.0f;
    // The mesh's coordinates, edits included, become the points over the new image.
    if (hadImage) KeepPointEditsInMesh(oldWidth, oldHeight);
    unsavedEdits.keepEditsOf(PanePoints());
    PlacePointsOfMesh(meshSlot.systemMesh, meshCoordsAsXFile ? 1.0f : 0.0f);
    unsavedEdits.startFrom(PanePoints());
    RepaintImagePane();
}

void CMyD3DApplication::CloseBitmapCommand() {
    if (!imageGroup) return;
    float width = 0.0f, height = 0.0f;
    if (ImageSizeOfPane(&width, &height)) KeepPointEditsInMesh(width, height);
    unsavedEdits.keepEditsOf(PanePoints());
    CloseImageOfMesh();
    imageGroup->clearEdges();
    imageGroup->removeAllPoints();
    unsavedEdits.startFrom(PanePoints());
    RepaintImagePane();
}

void CMyD3DApplication::SplitFrame() {
    LayOutHalves();
    if (!imageGroup) return;
    RECT client;
    GetClientRect(frameWindow, &client);
    const int half = (client.right - client.left) / 2;
    imageGroup->setSize(half, 0, half, client.bottom - client.top);
}

void CMyD3DApplication::HandleFrameCommand(HWND frame, int id) {
    switch (id) {
        case IDM_OPENFILE:
            OpenMeshFileCommand();
            return;
        case IDM_SAVEAS:
            SaveMeshAsCommand();
            return;
        case IDM_MAPTEXTURECOORDS:
            MapTextureCoordinatesCommand(frame);
            return;
        case IDM_OPTIONS:
            OptionsCommand(frame);
            return;
        case IDM_OPENBITMAP:
            OpenBitmapCommand();
            return;
        case IDM_CLOSEBITMAP:
            CloseBitmapCommand();
            return;
        case IDM_SELECTALL:
            if (imageGroup) imageGroup->selectAllPoints();
            RepaintImagePane();
            return;
    }
    HandleDisplayCommand(id);
}

LRESULT CMyD3DApplication::MsgProcMain(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_SHIFT) LogLine("WM_KEYDOWN in CMyD3DApplication::MsgProcMain");
    trackball.HandleMouse(hWnd, message, wParam, lParam);
    switch (message) {
        case WM_CONTEXTMENU:
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
            if (wParam == VK_SHIFT) shiftKeyDown = message == WM_KEYDOWN ? 1 : 0;
            if (wParam == VK_CONTROL) controlKeyDown = message == WM_KEYDOWN ? 1 : 0;
            break;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDM_EXIT && !MayDropEdits()) return 0;
            HandleFrameCommand(hWnd, LOWORD(wParam));
            break;
        case WM_SYSCOMMAND:
            // The close button and Alt+F4.
            if ((wParam & 0xFFF0) == SC_CLOSE && !MayDropEdits()) return 0;
            break;
        case WM_SIZE:
            // While fullscreen the view covers the screen and keeps its place.
            if (d3dWindow != nullptr && windowed) SplitFrame();
            break;
    }
    return CD3DApplication::MsgProc(hWnd, message, wParam, lParam);
}
