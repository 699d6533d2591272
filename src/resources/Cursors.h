#pragma once

#include "resources/ResourceItem.h"

#include <QCursor>
#include <memory>

// The painting tools' mouse cursors, compiled into the program and looked up by number.
namespace resources {

using CursorPtr = std::shared_ptr<QCursor>;

// The cursor stored under this number (picture and hot spot), or null when there is none.
CursorPtr cursorResource(int number);

// Holds one cursor for the run. A lookup that finds nothing keeps nothing, so the next
// call asks again; released at quit with the other releasable items.
class CursorItem final : public ReleasableItem {
public:
    using Lookup = CursorPtr (*)(int number);
    explicit CursorItem(int number, Lookup lookup = &cursorResource);
    CursorPtr get();
    void release() override;

private:
    int m_number;
    Lookup m_lookup;
    CursorPtr m_permacursor;
};

CursorPtr XMLcursorStamp();  // 168
CursorPtr XMLcursorBucket(); // 169
CursorPtr XMLcursorCrayon(); // 170

} // namespace resources
