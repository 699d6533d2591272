#pragma once

#include "platform/Picture.h"

#include <QString>
#include <vector>

class Window;

// One replacement icon: a picture under a name (window key, "_", control or item name).
class clsIcons {
public:
    QString Name;
    PicturePtr Image;
};

// The brand's replacement icons and the walk that puts them in place.
namespace modIcons {
extern std::vector<clsIcons> aIconArray;
// The last entry whose name matches (letter case ignored) decides; none gives null.
PicturePtr getIcon(const QString& name);
// Toolbar buttons, bevel buttons and the first two menu levels take their replacements.
void changeFormIcons(Window* window, const QString& formName);
} // namespace modIcons
