// The question before edits would be dropped: on leaving the program and on
// opening another mesh.
#include <cstdio>

#include "FileNameRules.h"
#include "MyD3DApplication.h"

bool CMyD3DApplication::MayDropEdits() {
    if (!unsavedEdits.pending(PanePoints())) return true;
    // Asked inside the operation of the command or close that asks, so what
    // arrives while the question is up waits for it.
    char question[sizeof(meshFileName) + 32];
    std::snprintf(question, sizeof(question), "Save changes to %s?", TitleOfPath(meshFileName));
    switch (MessageBoxA(frameWindow, question, "Murrelin", MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            return SaveMeshAsCommand();
        case IDNO:
            return true;
        default:
            return false;
    }
}
