#pragma once

#include <QByteArray>

// The fifteen colouring books shipped in the resources folder, as raw bytes. The file name is
// the item name plus ".cb", letter case as written here ("CBFooddrink.cb", "CBStainedglass.cb").
namespace resources {
QByteArray CBAngels();
QByteArray CBAnimals();
QByteArray CBButterflies();
QByteArray CBCute();
QByteArray CBDragons();
QByteArray CBEverydayThings();
QByteArray CBFlowers();
QByteArray CBFooddrink();
QByteArray CBGroovy();
QByteArray CBInsects();
QByteArray CBPeople();
QByteArray CBScribbles();
QByteArray CBSpace();
QByteArray CBStainedglass();
QByteArray CBSymmetry();
} // namespace resources
