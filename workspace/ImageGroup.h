// The image workspace of the frame's right half: the image panes, one of them
// active and shown, and a hidden base window for the image bar.
#pragma once
#include <windows.h>
#include <d3d9.h>

#include <vector>

#include "ImageWindow.h"
#include "InputGate.h"
#include "Static.h"
#include "TextField.h"

// The buttons of the image bar, in the order of their captions.
enum BarButton { RemoveImageButton, RemovePointButton, LoadImageButton, PreviousImageButton, NextImageButton,
                 ReplaceImageButton, BarButtonCount };
const int kBarTextSize = 100;

struct VertexFormatRecord {
    BYTE diffuse, normal, psize, specular, xyz, xyzrhw, xyzb1, xyzb2, xyzb3, xyzb4, xyzb5, xyzw;
    BYTE tex0, tex1, tex2, tex3, tex4, tex5, tex6, tex7, tex8;
    D3DVERTEXELEMENT9 elements[50];
    int elementCount;
};

class ImageGroup {
public:
    ImageGroup(HWND parent, HINSTANCE instance, int x, int y, int width, int height);
    ImageGroup(const ImageGroup&) = delete;
    ImageGroup& operator=(const ImageGroup&) = delete;

    void setMaxPoints(int value) { maxPoints = value; }
    void setMaxImages(int value) { maxImages = value; }
    int getMaxImages() const { return maxImages; }
    void setActiveWindowFlag(bool value);
    void setWindowPlacement(const char* name, int x, int y, int width, int height);
    ImageWindow* getActiveWindow() const;
    void setActiveWindow(ImageWindow* window);
    ImageWindow* getBaseWindow() const { return baseWindow; }
    HWND getParent() const { return parentHwnd; }
    void setParent(HWND parent) { parentHwnd = parent; }
    int imageCount() const { return static_cast<int>(panes.size()) - 1; }
    void setSize(int x, int y, int width, int height);
    void nextImage();
    void previousImage();
    void showActiveImage();
    void loadNewImage();
    void replaceImage();
    void removeImage(ImageWindow* window);
    void renumberImages();
    void setText(const char* text);
    void redrawActive();
    void redrawBase();
    // The pane shown by the stepping operations.
    ImageWindow* currentPane() const;
    // The window of a bar button as found by its name; null when none has it.
    HWND barButton(BarButton which) const;

    // Forwarded to the active pane.
    void addPoint(PointRecord point);
    bool isModified();
    bool hasMouseClick();
    PointRecord takeMouseClick();
    void popMouseClick();
    void addEdge(int a, int b);
    void clearEdges();
    void removeAllPoints();
    void removeLastPoint();
    int numPoints();
    void resetPointIterator();
    PointRecord getNextPoint();
    PointRecord* nextPoint();
    void selectAllPoints();
    HWND getActiveHwnd();
    BitmapHolder* getActiveBitmap();
    int numEdges();
    void resetEdgeIterator();
    EdgePair getNextEdge();
    void setMouseDown();
    void clearMouseDown();
    bool isMouseDown();
    void selectPoint(PointRecord point);
    void deselectPoint(PointRecord point);
    bool isPointSelected(PointRecord point);
    void stickSelection();
    void clearSticky();
    void clearSelection();
    void setDragTransform(int index, int dx, int dy, TransformMode mode);
    HINSTANCE getInstance();
    // The application's mesh takes the points through this call; without one,
    // an update of the mesh does nothing.
    void setMeshRefresh(void (*refresh)()) { meshRefresh = refresh; }
    void refreshMesh() {
        if (meshRefresh != nullptr) meshRefresh();
    }
    // The application's gate decides whether the pane's input runs now or
    // waits for the operation under way; without one it always runs.
    void setInputGate(InputGate* gate) { inputGate = gate; }
    InputGate* getInputGate() const { return inputGate; }

    HWND parentHwnd;
    char groupNumberText[100];
    char placementName[200];
    int placementX, placementY, placementWidth, placementHeight;
    int placementReserved;
    char name[200];
    HWND paneParent;
    HINSTANCE paneInstance;
    int paneX, paneY, paneAreaWidth, paneAreaHeight;
    std::vector<ImageWindow*> panes;
    size_t current;
    int maxPoints;
    int maxImages;
    void* pointArray;
    VertexFormatRecord vertexFormat;
    int paneWidth;
    int paneHeight;
    BYTE reservedFlag;
    char buttonCaptions[BarButtonCount][kBarTextSize];
    // The bar's buttons are found by these names (caption and group number).
    char buttonNames[BarButtonCount][kBarTextSize];
    Static imageLabel;
    Static ofLabel;
    TextField imageNumberEdit;
    TextField imageCountEdit;
    ImageWindow* baseWindow;
    ImageWindow* activeWindow;
    ImageWindow* lastAdded;
    int shownIndex;
    char startGroupName[200];
    void (*meshRefresh)();
    InputGate* inputGate = nullptr;

private:
    void createButtonBar(HINSTANCE instance);
    void openImageIntoActive();
    void hideAndShowActive();
};

ImageGroup* addImageGroup(HWND parent, HINSTANCE instance, int x, int y, int width, int height,
                          InputGate* gate = nullptr);
ImageGroup* findGroupByWindow(HWND hwnd);
ImageGroup* findGroupByBase(HWND hwnd);

extern std::vector<ImageGroup*>& imageGroups;
extern int groupCount;
extern BYTE constructingImageGroup;
