// Whether the image pane's points hold edits that no file has yet: the points
// as they stood when the mesh was last opened or saved, against the points now.
#pragma once
#include <vector>

#include "PointList.h"

class UnsavedEdits {
public:
    // The points now are what the file holds (after an open or a save).
    void markSaved(const PointList& points);
    // The points are about to be replaced by ones that are no edit (an image
    // opened or closed): an edit made so far stays unsaved.
    void keepEditsOf(const PointList& points);
    // The replacing points, from which later edits are told.
    void startFrom(const PointList& points);
    bool pending(const PointList& points) const;

private:
    bool differ(const PointList& points) const;

    std::vector<float> unedited;  // x, y per point
    bool carried = false;
};
