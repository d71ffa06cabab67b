/*
 * Keeps a process-wide list of image groups, each a vector of image panes with one active pane,
 * plus a hidden base window that carries the image bar's buttons, labels and fields. Pane 0 is the
 * one the constructor makes; panes loaded later come after it, and imageCount and renumberImages
 * both count from pane 1. Stepping, loading, replacing and removing move current, shownIndex and
 * activeWindow together, then switch which widget group is visible. The remaining methods forward
 * point, edge, selection and mouse calls to the active pane, returning a neutral value when there
 * is none.
 */
#include "ImageGroup.h"

#include <cstdio>
#include <cstring>

#include "Diagnostics.h"
#include "NewButton.h"
#include "StringUtilities.h"
#include "WidgetGroup.h"

// Never destroyed: what it lists lives until the process ends.
std::vector<ImageGroup*>& imageGroups = *new std::vector<ImageGroup*>;
// Incremented by each constructor and never decremented, so group numbers, and the button names
// built from them, stay distinct.
int groupCount = 0;
// Set to 1 only while a group's first pane and base window are being constructed; loadNewImage and
// replaceImage set it to 0 again.
BYTE constructingImageGroup = 0;

ImageGroup* addImageGroup(HWND parent, HINSTANCE instance, int x, int y, int width, int height, InputGate* gate) {
    LogLine("adding an ImageWindow");
    ImageGroup* group = new ImageGroup(parent, instance, x, y, width, height);
    // Gated before its pane can be found: the log's boxes may already be up.
    group->setInputGate(gate);
    imageGroups.push_back(group);
    LogLine("Lookup check");
    findGroupByWindow(group->getActiveHwnd());
    LogLine("done adding an ImageWindow");
    return group;
}

// Only each group's current pane is compared, so the window of a pane that is not current finds no
// group.
ImageGroup* findGroupByWindow(HWND hwnd) {
    for (ImageGroup* group : imageGroups) {
        ImageWindow* pane = group->currentPane();
        if (pane && pane->getHwnd() == hwnd) return group;
    }
    return nullptr;
}

ImageGroup* findGroupByBase(HWND hwnd) {
    for (ImageGroup* group : imageGroups)
        if (group->baseWindow && group->baseWindow->getHwnd() == hwnd) return group;
    return nullptr;
}

// The area for later panes starts 60 pixels below y and is 60 shorter, while the first pane is
// built at (x, y) with the 300 by 300 pane size.
ImageGroup::ImageGroup(HWND parent, HINSTANCE instance, int x, int y, int width, int height)
    : parentHwnd(parent),
      groupNumberText{},
      placementName{},
      placementX(0),
      placementY(0),
      placementWidth(0),
      placementHeight(0),
      placementReserved(0),
      name{},
      paneParent(parent),
      paneInstance(instance),
      paneX(x),
      paneY(y + 60),
      paneAreaWidth(width),
      paneAreaHeight(height - 60),
      current(0),
      maxPoints(0),
      maxImages(0),
      pointArray(nullptr),
      vertexFormat{},
      paneWidth(300),
      paneHeight(300),
      reservedFlag(0),
      buttonCaptions{},
      buttonNames{},
      baseWindow(nullptr),
      activeWindow(nullptr),
      lastAdded(nullptr),
      shownIndex(0),
      startGroupName{},
      meshRefresh(nullptr) {
    ++groupCount;
    std::snprintf(groupNumberText, sizeof groupNumberText, "%d", groupCount);
    CopyStringChars(startGroupName, widgetGroup.currentGroupName(), sizeof startGroupName);
    std::snprintf(name, sizeof name, "ImageGroup[%d]", groupCount);
    constructingImageGroup = 1;
    ImageWindow* first = new ImageWindow(parent, instance, x, y, paneWidth, paneHeight, name);
    // The base window is placed off-screen at (-100, -100) and is not in panes, so imageCount and
    // stepping never reach it.
    baseWindow = new ImageWindow(parent, instance, -100, -100, 300, 60, "base");
    panes.push_back(first);
    current = 0;
    setActiveWindow(first);
    constructingImageGroup = 0;
    LogLine("alloated original Image Window");
    setMaxImages(7000);
    setMaxPoints(700000);
    createButtonBar(instance);
}

// The bar lies in the hidden base window; "RemoveImg" and "Remove Point" sit
// above even its client area.
void ImageGroup::createButtonBar(HINSTANCE instance) {
    static const char* const captions[BarButtonCount] = {"RemoveImg", "Remove Point", "Load new Image",
                                                         "<",         ">",            "Replace Image"};
    for (int i = 0; i < BarButtonCount; ++i) {
        CopyStringChars(buttonCaptions[i], captions[i], kBarTextSize);
        // Each name joins caption and group number, e.g. "<" in group 2 gives "<2", so barButton
        // finds this group's button among those of all groups.
        std::snprintf(buttonNames[i], kBarTextSize, "%s%s", captions[i], groupNumberText);
    }
    HWND bar = baseWindow->getHwnd();
    struct Placement {
        BarButton button;
        int x, y, width, height;
    };
    // With the labels, fields and the Next button below they form one row: Load at 0-120, "<" at
    // 120-140, "image:" 140-180, number field 180-200, "of" 200-220, count field 220-240, ">"
    // 240-260; Replace sits on a second row at y 40.
    const Placement buttons[] = {{RemoveImageButton, 0, -100, 100, 20}, {RemovePointButton, 100, -100, 100, 20},
                                 {ReplaceImageButton, 199, 40, 100, 20}, {LoadImageButton, 0, 0, 120, 20},
                                 {PreviousImageButton, 120, 0, 20, 20}};
    for (const Placement& p : buttons)
        createNewButton(bar, instance, p.x, p.y, p.width, p.height, buttonCaptions[p.button],
                        buttonNames[p.button], true);
    imageLabel.create(bar, instance, 140, 0, 40, 20, "image:", true);
    imageNumberEdit.create(bar, instance, 180, 0, 20, 20, "");
    ofLabel.create(bar, instance, 200, 0, 20, 20, "of", true);
    imageCountEdit.create(bar, instance, 220, 0, 20, 20, "");
    createNewButton(bar, instance, 240, 0, 20, 20, buttonCaptions[NextImageButton], buttonNames[NextImageButton],
                    true);
}

HWND ImageGroup::barButton(BarButton which) const {
    // The button is looked up by name on each call, so the result follows whatever button holds
    // that name at the time.
    NewButton* button = findButtonByName(buttonNames[which]);
    return button ? button->getHwnd() : nullptr;
}

ImageWindow* ImageGroup::currentPane() const { return current < panes.size() ? panes[current] : nullptr; }

void ImageGroup::setActiveWindowFlag(bool value) {
    if (ImageWindow* w = getActiveWindow()) w->setActiveFlag(value);
}

void ImageGroup::setWindowPlacement(const char* placement, int x, int y, int width, int height) {
    CopyStringChars(placementName, placement, sizeof placementName);
    placementX = x;
    placementY = y;
    placementWidth = width;
    placementHeight = height;
    placementReserved = 0;
    if (ImageWindow* w = getActiveWindow()) w->setWindowPlacement(placement, x, y, width, height);
}

ImageWindow* ImageGroup::getActiveWindow() const {
    if (!activeWindow) LogLine("activeWindow is NULL");
    return activeWindow;
}

void ImageGroup::setActiveWindow(ImageWindow* window) {
    if (!window) LogLine("ActiveWindow is NULL in setActiveWindow");
    activeWindow = window;
}

void ImageGroup::setSize(int x, int y, int width, int height) {
    paneWidth = width;
    paneHeight = height;
    // Starts at 1, so pane 0 is neither moved nor resized here; each later pane is moved, and its
    // scroll bars are placed and sized for the new size.
    for (size_t i = 1; i < panes.size(); ++i) {
        ImageWindow* pane = panes[i];
        SetWindowPos(pane->getHwnd(), nullptr, x, y, width, height, 0);
        BitmapHolder* holder = pane->getBitmap();
        holder->horizontalScrollBar.moveScroll(pane->getHwnd());
        holder->verticalScrollBar.moveScroll(pane->getHwnd());
        holder->horizontalScrollBar.setWindowSize(width, height);
        holder->verticalScrollBar.setWindowSize(width, height);
    }
}

void ImageGroup::hideAndShowActive() {
    // Hides every widget under this group's name, then shows the group named by the active pane's
    // window handle as text.
    widgetGroup.hideGroup(name);
    if (!activeWindow) return;
    char handle[24];
    widgetGroup.showGroup(WidgetGroup::handleText(activeWindow->getHwnd(), handle));
}

void ImageGroup::nextImage() {
    if (imageCount() > 0) {
        // Trace with three panes (imageCount 2) from current 0, shownIndex 0: it steps to 1/1,
        // then 2/2, then stays at 2/2 because current + 1 is no longer below 3.
        if (current + 1 < panes.size()) {
            ++shownIndex;
            ++current;
        }
        // The wrap to pane 0 with shownIndex 1 happens only when shownIndex has gone past
        // imageCount.
        if (shownIndex > imageCount()) {
            current = 0;
            shownIndex = 1;
        }
        activeWindow = currentPane() ? currentPane() : panes[0];
    }
    hideAndShowActive();
}

void ImageGroup::previousImage() {
    if (imageCount() > 0) {
        // Stops at pane 1, so stepping back never reaches pane 0; with imageCount 0 nothing moves.
        if (current > 1) {
            --shownIndex;
            --current;
        }
        activeWindow = currentPane();
    }
    hideAndShowActive();
    redrawActive();
}

void ImageGroup::showActiveImage() {
    widgetGroup.hideGroup(name);
    if (activeWindow && activeWindow->getHwnd()) ShowWindow(activeWindow->getHwnd(), SW_SHOW);
}

void ImageGroup::openImageIntoActive() {
    ImageWindow* pane = activeWindow;
    BitmapHolder* holder = pane->getBitmap();
    holder->horizontalScrollBar.create(false, pane->getHwnd(), pane->getInstance());
    holder->verticalScrollBar.create(true, pane->getHwnd(), pane->getInstance());
    if (char* path = holder->openImageDialog(pane->getHwnd())) {
        pane->setImageFileName(path);
        pane->setText(path);
        delete[] path;
    }
    holder->horizontalScrollBar.reservedFlag = 0;
    holder->verticalScrollBar.reservedFlag = 0;
}

void ImageGroup::loadNewImage() {
    // Refused only once more than maxImages images are held.
    if (imageCount() > maxImages) return;
    // The new pane is added and made active before the dialog runs, so openImageIntoActive loads
    // into this pane.
    ImageWindow* pane = new ImageWindow(paneParent, paneInstance, paneX, paneY, paneWidth, paneHeight, name);
    pane->setWindowPlacement(placementName, placementX, placementY, placementWidth, placementHeight);
    pane->setMaxPoints(maxPoints);
    pane->addedPane = 1;
    panes.push_back(pane);
    setActiveWindow(pane);
    lastAdded = pane;
    pane->setOwner(this);
    constructingImageGroup = 0;
    LogLine("alloated original Image Window");
    openImageIntoActive();
    pane->scrollX = 0;
    pane->scrollY = 0;
    pane->getBitmap()->horizontalScrollBar.position = 0;
    pane->getBitmap()->verticalScrollBar.position = 0;
    // Renumbered before previousImage, which steps current back by one if it is above 1 and then
    // redraws.
    renumberImages();
    previousImage();
}

void ImageGroup::replaceImage() {
    ImageWindow* pane = getActiveWindow();
    if (!pane) return;
    // The points belong to the old image, so they are removed before the new one is chosen.
    pane->removeAllPoints();
    pane->setWindowPlacement(placementName, placementX, placementY, placementWidth, placementHeight);
    pane->setMaxPoints(maxPoints);
    pane->setOwner(this);
    constructingImageGroup = 0;
    LogLine("alloated original Image Window");
    openImageIntoActive();
    renumberImages();
    previousImage();
}

void ImageGroup::removeImage(ImageWindow* window) {
    // Walks backwards so each erase leaves the indices still to be visited unchanged, removing
    // every entry equal to window.
    for (size_t i = panes.size(); i-- > 0;)
        if (panes[i] == window) panes.erase(panes.begin() + static_cast<long>(i));
    // Afterwards the group shows pane 0, or has no active pane if the list is now empty.
    shownIndex = 0;
    current = 0;
    setActiveWindow(panes.empty() ? nullptr : panes[0]);
    renumberImages();
    showActiveImage();
    redrawBase();
}

void ImageGroup::renumberImages() {
    // Pane i gets index i - 1: with panes 0, 1 and 2, pane 1 is image 0 and pane 2 is image 1;
    // pane 0 gets none.
    for (size_t i = 1; i < panes.size(); ++i) panes[i]->setIndex(static_cast<int>(i - 1));
}

void ImageGroup::setText(const char* text) {
    if (ImageWindow* w = getActiveWindow()) w->setText(text);
}

void ImageGroup::redrawActive() {
    ImageWindow* w = getActiveWindow();
    if (!w) return;
    InvalidateRect(w->getHwnd(), nullptr, TRUE);
    // Sends WM_PAINT straight to the window procedure, so the pane repaints before this returns;
    // this invalidation erases the background, while redrawBase's does not.
    SendMessageA(w->getHwnd(), WM_PAINT, 0, 0);
}

void ImageGroup::redrawBase() {
    if (!baseWindow) return;
    InvalidateRect(baseWindow->getHwnd(), nullptr, FALSE);
    SendMessageA(baseWindow->getHwnd(), WM_PAINT, 0, 0);
}

// Forwarders: each acts on the active pane and does nothing without one.
#define FORWARD(call, fallback)                \
    ImageWindow* w = getActiveWindow();        \
    if (!w) return fallback;                   \
    return w->call

// With an empty fallback the macro expands to a plain return for void methods; returning w->call
// from a void method is allowed when the call itself returns void.
void ImageGroup::addPoint(PointRecord point) { FORWARD(addPoint(point), ); }
bool ImageGroup::isModified() { FORWARD(isModified(), false); }
bool ImageGroup::hasMouseClick() { FORWARD(hasMouseClick(), false); }
PointRecord ImageGroup::takeMouseClick() { FORWARD(takeMouseClick(), PointRecord()); }
void ImageGroup::popMouseClick() { FORWARD(popMouseClick(), ); }
void ImageGroup::addEdge(int a, int b) { FORWARD(addEdge(a, b), ); }
void ImageGroup::clearEdges() { FORWARD(clearEdges(), ); }
void ImageGroup::removeAllPoints() { FORWARD(removeAllPoints(), ); }
void ImageGroup::removeLastPoint() { FORWARD(removeLastPoint(), ); }
int ImageGroup::numPoints() { FORWARD(numPoints(), 0); }
void ImageGroup::resetPointIterator() { FORWARD(resetPointIterator(), ); }
PointRecord ImageGroup::getNextPoint() { FORWARD(getNextPoint(), PointRecord()); }
PointRecord* ImageGroup::nextPoint() { FORWARD(nextPoint(), nullptr); }
void ImageGroup::selectAllPoints() { FORWARD(selectAllPoints(), ); }
HWND ImageGroup::getActiveHwnd() { FORWARD(getHwnd(), nullptr); }
BitmapHolder* ImageGroup::getActiveBitmap() { FORWARD(getBitmap(), nullptr); }
int ImageGroup::numEdges() { FORWARD(numEdges(), 0); }
void ImageGroup::resetEdgeIterator() { FORWARD(resetEdgeIterator(), ); }
// The fallback is parenthesised because its comma would otherwise split the macro argument.
EdgePair ImageGroup::getNextEdge() { FORWARD(getNextEdge(), (EdgePair{0, 0})); }
void ImageGroup::setMouseDown() { FORWARD(setMouseDown(), ); }
void ImageGroup::clearMouseDown() { FORWARD(clearMouseDown(), ); }
bool ImageGroup::isMouseDown() { FORWARD(isMouseDown(), false); }
void ImageGroup::selectPoint(PointRecord point) { FORWARD(selectPoint(point), ); }
void ImageGroup::deselectPoint(PointRecord point) { FORWARD(deselectPoint(point), ); }
bool ImageGroup::isPointSelected(PointRecord point) { FORWARD(isPointSelected(point), false); }
void ImageGroup::stickSelection() { FORWARD(stickSelection(), ); }
void ImageGroup::clearSticky() { FORWARD(clearSticky(), ); }
void ImageGroup::clearSelection() { FORWARD(clearSelection(), ); }
void ImageGroup::setDragTransform(int index, int dx, int dy, TransformMode mode) {
    FORWARD(setDragTransform(index, static_cast<float>(dx), static_cast<float>(dy), mode), );
}
HINSTANCE ImageGroup::getInstance() { FORWARD(getInstance(), nullptr); }

#undef FORWARD
