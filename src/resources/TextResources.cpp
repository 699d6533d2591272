/*
 * Defines the four text accessors, each reading "<name>.txt" once per run through its own static
 * TextItem.
 */
#include "resources/TextResources.h"

#include "resources/ResourceItem.h"

namespace resources {

#define TEXT_ITEM(name) \
    QByteArray name() { static TextItem item(QStringLiteral(#name ".txt")); return item.get(); }

TEXT_ITEM(installagreement)
TEXT_ITEM(HelpEN)
TEXT_ITEM(Localization)
TEXT_ITEM(LocalizationGlobal)

} // namespace resources
