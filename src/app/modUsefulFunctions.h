#pragma once

#include "platform/Picture.h"

#include <QString>

class QWidget;

// Folders, conversions and the picture scaler shared by every subsystem.
namespace modUsefulFunctions {
// The per-user application-data folder.
QString getApplicationData();
QString getPreferences();
// The all-users application-data folder; the per-user one in the store edition.
QString getSharedApplicationData();
// The folder named after the program inside a data folder; empty when either is unknown.
QString programFolderIn(const QString& dataFolder);
// The program folder (per-user data folder / program name), created when missing.
QString getProgramFolder();
// Creates a folder (and its parents) readable by its owner only; true when it exists.
bool makeOwnerOnlyFolder(const QString& path);

// The program's version, major and minor joined by the separator ("1.0"; "10" with none).
QString programVersion(const QString& separator = QStringLiteral("."));

// The number at the start of the text, as an integer (0 when there is none).
int cInt(const QString& text);
// True for "true", "1" or "-1" in any letter case, untrimmed.
bool cBool(const QString& text);
// Leading zeros up to the length; never cuts.
QString PadZero(const QString& text, int length);
// A new 32-bit picture with the source drawn scaled into it; never below 1x1, and
// within maxW x maxH when bounds are given.
PicturePtr resizeImage(const Picture& source, int w, int h, bool keepAspect, int maxW, int maxH);
// The same from an image of any format, drawn as it is (no 32-bit copy of it is made).
PicturePtr resizeImage(const QImage& source, int w, int h, bool keepAspect, int maxW, int maxH);
// Per-window hook every small window calls when it opens; nothing to adjust here.
void AdjustButtons(QWidget* window);
} // namespace modUsefulFunctions
