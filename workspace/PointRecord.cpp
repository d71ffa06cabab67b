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
    char handle[24];
    char group[kWidgetNameSize];
    std::snprintf(group, sizeof group, "Point%s", WidgetGroup::handleText(pane, handle));
    widgetGroup.setCurrentName(group);
}
