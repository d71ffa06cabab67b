// One point of an image pane, the mesh edge drawn between two points, and the
// kind of transform a drag applies. Points are copied by value everywhere.
#pragma once
#include <windows.h>

enum class TransformMode : int { Move = 0, Rotate = 1, Scale = 2 };

// A hook every point carries; adding a point files the controls made after it
// under the pane's point group.
class PointGroupEntry {
public:
    void init(HWND pane);
    void release() {}
};

class PointRecord {
public:
    PointRecord();
    ~PointRecord() {}

    int reservedHead[5];
    BYTE reservedFlag;
    int reservedWords[2];
    BYTE sticky;  // keeps its selection when a rubber band leaves it out
    float x;      // pixels of the unzoomed image, to the right
    float y;      // pixels of the unzoomed image, downwards
    float z;
    float u;
    float v;
    int index;  // stamped by addPoint: the vertex number for a mapping
    char name[100];
    BYTE verticalGuide;
    BYTE horizontalGuide;
    int reservedWord;
    int dragDx;
    int dragDy;
    TransformMode transformMode;
    BYTE transformPending;
    int kind;
    int reservedTail[3];
    PointGroupEntry groupEntry;
    BYTE selected;
};

struct EdgePair {
    int a;
    int b;
};
