// Whether the image pane's points hold edits that no file has yet: the points
// as they stood when the mesh was last opened or saved, against the points now.
#pragma once
#include <list>
#include <vector>

#include "PointRecord.h"

class UnsavedEdits {
public:
    // The points now are what the file holds (after an open or a save).
    void markSaved(const std::list<PointRecord>& points);
    // The points are about to be replaced by ones that are no edit (an image
    // opened or closed): an edit made so far stays unsaved.
    void keepEditsOf(const std::list<PointRecord>& points);
    // The replacing points, from which later edits are told.
    void startFrom(const std::list<PointRecord>& points);
    bool pending(const std::list<PointRecord>& points) const;

private:
    bool differ(const std::list<PointRecord>& points) const;

    std::vector<float> unedited;  // x, y per point
    bool carried = false;
};
