#include "PointRecord.h"

#include <cstdio>

#include "WidgetGroup.h"

PointRecord::PointRecord()
    : reservedHead{},
      reservedFlag(0),
      reservedWords{},
      sticky(0),
      x(0),
      y(0),
      z(0),
      u(0),
      v(0),
      index(0),
      name{},
      verticalGuide(0),
      horizontalGuide(0),
      reservedWord(0),
      dragDx(0),
      dragDy(0),
      transformMode(TransformMode::Move),
      transformPending(0),
      kind(0),
      reservedTail{},
      selected(0) {}

void PointGroupEntry::init(HWND pane) {
    // A mesh adds its points one after another to one pane: the name depends
    // on the handle only, so the last one made is used again.
    static HWND namedPane = nullptr;
    static char group[kWidgetNameSize] = {};
    if (pane != namedPane || !group[0]) {
        char handle[24];
        std::snprintf(group, sizeof group, "Point%s", WidgetGroup::handleText(pane, handle));
        namedPane = pane;
    }
    widgetGroup.setCurrentName(group);
}
