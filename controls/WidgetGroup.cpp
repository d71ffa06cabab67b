#include "WidgetGroup.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Diagnostics.h"

WidgetGroup widgetGroup;

namespace {

void copyName(char (&field)[kWidgetNameSize], const char* name) {
    const char* text = name ? name : "";
    const size_t length = strnlen(text, kWidgetNameSize - 1);
    std::memcpy(field, text, length);
    std::memset(field + length, 0, kWidgetNameSize - length);
}

}  // namespace

WidgetGroup::WidgetGroup() : disabled(0), count(0), groupCounter(0), reservedNumber(0), currentGroup{} {}

void WidgetGroup::addElement(HWND hwnd, const char* elementName) { registerElement("", hwnd, elementName); }

void WidgetGroup::addElementWithParent(const char* parentGroup, HWND hwnd, const char* elementName) {
    registerElement(parentGroup, hwnd, elementName);
}

void WidgetGroup::registerElement(const char* parentGroup, HWND hwnd, const char* elementName) {
    if (disabled) return;
    TraceValueS("adding an element to group", currentGroup);
    std::unique_ptr<GroupElementRecord> element(new GroupElementRecord());
    element->reservedNumber = reservedNumber;
    element->groupNumber = groupCounter;
    element->hwnd = hwnd;
    copyName(element->parentGroup, parentGroup);
    copyName(element->group, currentGroup);
    copyName(element->elementName, elementName);
    elements.push_back(std::move(element));
    ++count;
}

void WidgetGroup::setCurrentName(const char* name) {
    TraceValueS("next group name", name);
    copyName(currentGroup, name);
    ++groupCounter;
}

bool WidgetGroup::contains(const char* text, const char* key) {
    if (!text || !key) return false;
    return std::strstr(text, key) != nullptr;
}

bool WidgetGroup::containsHwnd(HWND hwnd) const {
    for (int i = 0; i < count && i < static_cast<int>(elements.size()); ++i)
        if (elements[i]->hwnd == hwnd) return true;
    return false;
}

void WidgetGroup::showGroup(const char* key) {
    TraceValueS("looking up", key);
    for (auto& element : elements) {
        if (!contains(element->group, key)) continue;
        ShowWindow(element->hwnd, SW_SHOW);
        element->shown = 1;
    }
}

void WidgetGroup::hideGroup(const char* key) {
    TraceValueS("looking up", key);
    for (auto& hidden : elements) {
        if (!contains(hidden->group, key)) continue;
        hidden->shown = 0;
        ShowWindow(hidden->hwnd, SW_HIDE);
        for (auto& child : elements) {
            if (std::strcmp(child->parentGroup, hidden->group) != 0) continue;
            child->shown = 0;
            ShowWindow(child->hwnd, SW_HIDE);
        }
    }
}

const char* WidgetGroup::handleText(HWND hwnd, char (&buffer)[24]) {
    std::snprintf(buffer, sizeof buffer, "<%lu>", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hwnd)));
    return buffer;
}
