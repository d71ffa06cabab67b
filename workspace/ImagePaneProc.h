// The window procedure of every image pane, with the interaction state that
// painting, mouse handling and the toolbar commands share.
#pragma once
#include <windows.h>

#include "PointRecord.h"

class ImageGroup;
class ImageWindow;

LRESULT CALLBACK ImageWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Toolbar commands of the pane.
namespace CommandId {
const int ZoomIn = 40046;
const int ZoomOut = 40047;
const int UpdateMesh = 40054;
const int MoveMode = 40055;
const int ScaleMode = 40056;
const int RotateMode = 40057;
}  // namespace CommandId

struct ClientPosition {
    float x;
    float y;
};

extern BYTE meshUpdatePending;
extern ClientPosition rubberBand[2];  // anchor corner, moving corner
extern BYTE rubberBandActive;
extern TransformMode dragMode;
extern ClientPosition selectionPivot;  // image space
extern ClientPosition lastMousePosition;

float pointDistanceXY(PointRecord a, PointRecord b);

// Handlers of the procedure, each acting on the group's active pane.
void paintImagePane(ImageGroup* group);
void pressInImagePane(ImageGroup* group, int x, int y);
void moveInImagePane(ImageGroup* group, int x, int y);
void releaseInImagePane(ImageGroup* group);
void commandToImagePane(ImageGroup* group, WPARAM wParam, LPARAM lParam);
void scrollImagePane(ImageGroup* group, bool vertical, WPARAM wParam);
void resizeImagePane(ImageGroup* group);

// Invalidates the active pane with erasing and paints it before returning.
void repaintNow(ImageGroup* group);
// The pane's offsets follow its scroll bars, so image and points move together.
void takeScrollOffsets(ImageWindow* pane);
// Applies a point's pending transform once; returns its zoomed position.
ClientPosition applyPendingTransform(PointRecord& point, float zoom);
