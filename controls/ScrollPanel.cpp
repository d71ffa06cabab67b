#include "ScrollPanel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FormDescription.h"
#include "NewButton.h"
#include "NewTextField.h"
#include "Static.h"
#include "StringUtilities.h"
#include "WidgetGroup.h"

// Never destroyed: what it lists lives until the process ends.
std::vector<ScrollPanel*>& panelList = *new std::vector<ScrollPanel*>;
int panelCount = 0;
ScrollPanel* activePanel = nullptr;
std::vector<std::vector<PanelElementRecord>>& panelElementTable = *new std::vector<std::vector<PanelElementRecord>>;
std::vector<std::vector<HWND>>& panelWindowTable = *new std::vector<std::vector<HWND>>;
BYTE panelPainting = 0;

namespace {

// Layout of a row: characters of 8 pixels, rows of 20 with 4 between.
const int kCharWidth = 8;
const int kRowHeight = 20;
const int kGap = 4;
const int kDefaultFieldChars = 10;

void registerPanelClass(HINSTANCE instance, const char* className, COLORREF hatch) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_VREDRAW;
    windowClass.lpfnWndProc = ScrollPanelWndProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    windowClass.hbrBackground = CreateHatchBrush(HS_DIAGCROSS, hatch);
    // Registered once: later panels use the class with its first brush.
    if (!RegisterClassA(&windowClass)) DeleteObject(windowClass.hbrBackground);
}

int textWidth(const std::string& text) { return (static_cast<int>(text.size()) + 2) * kCharWidth; }

const char* buttonCaption(const std::string& elementName, const std::string& label) {
    if (elementName.find("Open") != std::string::npos) return "Choose File";
    if (elementName.find("Select") != std::string::npos) return "Select";
    if (elementName.find("Trash") != std::string::npos) return "Remove";
    return label.c_str();
}

std::string entryAt(const std::vector<std::string>& entries, size_t i) { return i < entries.size() ? entries[i] : ""; }

}  // namespace

ScrollPanel* createScrollPanel(HWND parent, HINSTANCE instance, int x, int y, int width, int height) {
    ScrollPanel* panel = new ScrollPanel(parent, instance, x, y, width, height);
    panelList.push_back(panel);
    activePanel = panel;
    return panel;
}

ScrollPanel* findPanelByOuter(HWND hwnd) {
    for (ScrollPanel* panel : panelList)
        if (hwnd && panel->outerHwnd == hwnd) return panel;
    return nullptr;
}

ScrollPanel* findPanelByInner(HWND hwnd) {
    for (ScrollPanel* panel : panelList)
        if (hwnd && panel->innerHwnd == hwnd) return panel;
    return nullptr;
}

ScrollPanel::ScrollPanel(HWND parent, HINSTANCE instanceHandle, int x, int y, int w, int h)
    : outerHwnd(nullptr),
      innerHwnd(nullptr),
      parentHwnd(parent),
      instance(instanceHandle),
      name{},
      panelIndex(panelCount),
      extentRight(0),
      extentBottom(0),
      extentLeft(0),
      extentTop(0),
      rowCount(0),
      elementCount(0),
      innerWidth(0),
      innerHeight(0),
      kinds{},
      labels{},
      names{},
      attributes{},
      width(0),
      height(0) {
    panelElementTable.emplace_back();
    panelWindowTable.emplace_back();
    ++panelCount;
    registerPanelClass(instanceHandle, "EmptyWin", RGB(0, 0, 190));
    outerHwnd = CreateWindowExA(0, "EmptyWin", "Win", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr,
                                instanceHandle, nullptr);
    registerPanelClass(instanceHandle, "EmptyWinInner", RGB(0, 0, 20));
    innerHwnd = CreateWindowExA(0, "EmptyWinInner", "Win", WS_CHILD | WS_VISIBLE, 0, 0, w, h, outerHwnd, nullptr,
                                instanceHandle, nullptr);
    widgetGroup.addElement(outerHwnd, "EmptyWindow1");
    std::snprintf(name, sizeof name, "EmptyWindow%d", panelIndex);
    width = w;
    height = h;
    view.horizontalScrollBar.create(false, outerHwnd, instanceHandle);
    view.verticalScrollBar.create(true, outerHwnd, instanceHandle);
    setBarRanges();
}

std::vector<PanelElementRecord>& ScrollPanel::elements() { return panelElementTable[panelIndex]; }

void ScrollPanel::setSpecs(const char* kindText, const char* labelText, const char* nameText,
                           const char* attributeText) {
    CopyStringChars(kinds, kindText ? kindText : "", sizeof kinds);
    CopyStringChars(labels, labelText ? labelText : "", sizeof labels);
    CopyStringChars(names, nameText ? nameText : "", sizeof names);
    CopyStringChars(attributes, attributeText ? attributeText : "", sizeof attributes);
}

void ScrollPanel::addRow() {
    ++rowCount;
    elementCount = 0;
    const std::vector<std::string> kindEntries = splitEntries(kinds);
    const std::vector<std::string> labelEntries = splitEntries(labels);
    const std::vector<std::string> nameEntries = splitEntries(names);
    const std::vector<std::string> attributeEntries = splitEntries(attributes);
    int x = kGap;
    for (size_t i = 0; i < kindEntries.size(); ++i) {
        const std::string label = withRowNumber(entryAt(labelEntries, i), rowCount);
        const std::string elementName = withRowNumber(entryAt(nameEntries, i), rowCount);
        addElement(kindEntries[i].c_str(), label.c_str(), elementName.c_str(),
                   entryAt(attributeEntries, i).c_str(), &x);
    }
    computeExtents(0, 0, 0, 0);
    repaintWindows();
}

void ScrollPanel::addElement(const char* kind, const char* label, const char* elementName,
                             const char* attributeEntry, int* x) {
    const ElementAttributes a = parseAttributes(attributeEntry);
    PanelElementRecord record = {};
    record.row = rowCount;
    record.column = elementCount + 1;
    CopyStringChars(record.name, elementName, sizeof record.name);
    const int y = kGap + (rowCount - 1) * (kRowHeight + kGap);
    int labelWidth = 0;
    int elementWidth = 0;
    if (std::strcmp(kind, "field") == 0) {
        int editWidth = (a.widthChars > 0 ? a.widthChars : kDefaultFieldChars) * kCharWidth;
        if (a.expand) editWidth = std::max(editWidth, width - *x - 2 * kGap);
        NewTextField* field;
        if (a.readOnly) {
            labelWidth = textWidth(a.labelText.empty() ? label : a.labelText);
            field = createNamedReadOnlyTextField(innerHwnd, instance, *x, y, labelWidth, editWidth, kRowHeight,
                                                 label, elementName, false);
        } else if (a.labelText.empty()) {
            labelWidth = editWidth;
            field = createNamedHalvedTextField(innerHwnd, instance, *x, y, 2 * editWidth, kRowHeight, label,
                                               elementName, false);
        } else {
            labelWidth = textWidth(a.labelText);
            field = createNamedTextField(innerHwnd, instance, *x, y, labelWidth, editWidth, kRowHeight, label,
                                         elementName, false);
        }
        if (!a.labelText.empty()) field->label.setText(a.labelText.c_str());
        record.kind = PanelElementKind::Field;
        record.field = field;
        record.hwnd = field->hwnd;
        elementWidth = labelWidth + editWidth;
        panelWindowTable[panelIndex].push_back(field->label.hwnd);
    } else if (std::strcmp(kind, "button") == 0) {
        const std::string caption = buttonCaption(elementName, label);
        elementWidth = a.widthChars > 0 ? a.widthChars * kCharWidth : textWidth(caption);
        NewButton* button = createNewButton(innerHwnd, instance, *x, y, elementWidth, kRowHeight, caption.c_str(),
                                            elementName, false);
        CopyStringChars(button->secondText, caption.c_str(), sizeof button->secondText);
        for (BitmapHolder* image : {&button->normalImage, &button->pressedImage}) {
            image->horizontalScrollBar.position = 0;
            image->verticalScrollBar.position = 0;
        }
        record.kind = PanelElementKind::Button;
        record.button = button;
        record.hwnd = button->hwnd;
    } else if (std::strcmp(kind, "static") == 0) {
        elementWidth = a.widthChars > 0 ? a.widthChars * kCharWidth : textWidth(label);
        Static* text = new Static();
        text->create(innerHwnd, instance, *x, y, elementWidth, kRowHeight, label, false);
        record.kind = PanelElementKind::Label;
        record.label = text;
        record.hwnd = text->hwnd;
    } else {
        return;  // an unknown kind makes no element
    }
    record.flag = 1;
    const int geometry[8] = {*x, y, elementWidth, kRowHeight, labelWidth, a.expand, a.readOnly, a.hidden};
    std::copy(geometry, geometry + 8, record.geometry);
    ++elementCount;
    elements().push_back(record);
    panelWindowTable[panelIndex].push_back(record.hwnd);
    *x += elementWidth + kGap;
}

void ScrollPanel::removeElement(size_t index) {
    PanelElementRecord record = elements()[index];
    std::vector<HWND>& windows = panelWindowTable[panelIndex];
    auto forget = [&windows](HWND hwnd) { windows.erase(std::remove(windows.begin(), windows.end(), hwnd), windows.end()); };
    if (record.hwnd) {
        MoveWindow(record.hwnd, 0, 0, 30, 20, FALSE);
        DestroyWindow(record.hwnd);
    }
    if (record.kind == PanelElementKind::Field && record.field) {
        HWND label = record.field->label.hwnd;
        if (label) {
            MoveWindow(label, -1000, -1000, 30, 20, FALSE);
            DestroyWindow(label);
        }
        forget(label);
        textFieldList.erase(std::remove(textFieldList.begin(), textFieldList.end(), record.field), textFieldList.end());
        delete record.field;
    }
    if (record.kind == PanelElementKind::Button && record.button) {
        buttonList.erase(std::remove(buttonList.begin(), buttonList.end(), record.button), buttonList.end());
        delete record.button;
    }
    if (record.kind == PanelElementKind::Label) delete record.label;
    forget(record.hwnd);
    elements().erase(elements().begin() + static_cast<long>(index));
}

void ScrollPanel::removeMarkedRow() {
    bool removed = false;
    for (;;) {
        std::vector<PanelElementRecord>& list = elements();
        auto it = std::find_if(list.begin(), list.end(),
                               [this](const PanelElementRecord& e) { return e.row == rowCount; });
        if (it == list.end()) break;
        removeElement(static_cast<size_t>(it - list.begin()));
        removed = true;
    }
    if (removed) --rowCount;
    repaintWindows();
}

void ScrollPanel::repaintWindows() {
    panelPainting = 1;
    SendMessageA(outerHwnd, WM_PAINT, 0, 0);
    SendMessageA(innerHwnd, WM_PAINT, 0, 0);
    panelPainting = 0;
}

PanelElementRecord* ScrollPanel::find(int row, int column) {
    for (PanelElementRecord& e : elements())
        if (e.row == row && e.column == column) return &e;
    return nullptr;
}

const char* ScrollPanel::elementNameAt(int row, int column) {
    PanelElementRecord* e = find(row, column);
    return e ? e->name : nullptr;
}

char* ScrollPanel::elementText(int row, int column) {
    PanelElementRecord* e = find(row, column);
    return e && e->field ? e->field->getText() : nullptr;
}

void ScrollPanel::setElementText(int row, int column, const char* text) {
    PanelElementRecord* e = find(row, column);
    if (e && e->field) e->field->setText(text);
}

int ScrollPanel::elementValue(int row, int column) {
    PanelElementRecord* e = find(row, column);
    return e ? e->value : 0;
}

void ScrollPanel::setElementValue(int row, int column, int value) {
    if (PanelElementRecord* e = find(row, column)) e->value = value;
}

HWND ScrollPanel::elementWindow(int row, int column) {
    PanelElementRecord* e = find(row, column);
    return e ? e->hwnd : nullptr;
}

void ScrollPanel::computeExtents(int x, int y, int w, int h) {
    extentLeft = std::min(extentLeft, x);
    extentTop = std::min(extentTop, y);
    extentRight = std::max(extentRight, x + w);
    extentBottom = std::max(extentBottom, y + h);
    for (const PanelElementRecord& e : elements()) {
        extentLeft = std::min(extentLeft, e.geometry[0]);
        extentTop = std::min(extentTop, e.geometry[1]);
        extentRight = std::max(extentRight, e.geometry[0] + e.geometry[2] + kGap);
        extentBottom = std::max(extentBottom, e.geometry[1] + e.geometry[3] + kGap);
    }
    innerWidth = std::max(extentRight - extentLeft, width);
    innerHeight = std::max(extentBottom - extentTop, height);
    SetWindowPos(innerHwnd, nullptr, 0, 0, innerWidth, innerHeight, SWP_NOMOVE | SWP_NOZORDER);
    setBarRanges();
}

// The bars run from 0 to the part of the inner window the outer one cannot show.
void ScrollPanel::setBarRanges() {
    const int overflow[2] = {std::max(0, innerWidth - width), std::max(0, innerHeight - height)};
    ScrollBar* bars[2] = {&view.horizontalScrollBar, &view.verticalScrollBar};
    for (int i = 0; i < 2; ++i) {
        ScrollBar& bar = *bars[i];
        bar.windowWidth = width;
        bar.windowHeight = height;
        bar.imageWidth = innerWidth;
        bar.imageHeight = innerHeight;
        bar.minscroll = 0;
        bar.maxscroll = overflow[i];
        bar.position = std::min(std::max(bar.position, 0), bar.maxscroll);
        if (bar.hwnd) {
            SetScrollRange(bar.hwnd, SB_CTL, bar.minscroll, bar.maxscroll, TRUE);
            SetScrollPos(bar.hwnd, SB_CTL, bar.position, TRUE);
        }
    }
}

void ScrollPanel::resize(int x, int y, int w, int h) {
    width = w;
    height = h;
    MoveWindow(outerHwnd, x, y, w, h, TRUE);
    view.horizontalScrollBar.moveScroll(outerHwnd);
    view.verticalScrollBar.moveScroll(outerHwnd);
    extentRight = extentBottom = extentLeft = extentTop = 0;
    computeExtents(0, 0, 0, 0);
}
