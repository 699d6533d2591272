#pragma once

#include <QString>

namespace modColoringbook {
// The "Books" folder (absolute path); empty until the main window's open sets it. It may
// name a folder that does not exist when its creation failed.
extern QString BookFolder;
} // namespace modColoringbook
