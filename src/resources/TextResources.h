#pragma once

#include <QByteArray>

// The agreement, help and language texts of the resources folder, as raw bytes.
namespace resources {
QByteArray installagreement();
QByteArray HelpEN();
QByteArray Localization();
QByteArray LocalizationGlobal();
} // namespace resources
