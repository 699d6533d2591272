#pragma once

#include "platform/Picture.h"
#include "platform/Sound.h"

// The song buttons' pictures and the clips of the notes that songs play.
namespace resources {

// Song-button pictures, in the order of the buttons: mute, then songs 1, 2, 3, 4, 7, 9, 11.
PicturePtr v_1_0402();
PicturePtr v_1_05012();
PicturePtr Cloudy();
PicturePtr teapot48();
PicturePtr Women_4();
PicturePtr mouse48();
PicturePtr cow48();
PicturePtr smile48();
// Companions: called only by their masked items.
PicturePtr v_1_0402Mask();
PicturePtr v_1_0501Mask1();

// One clip per note, lowest first. No digit is the octave from middle C up to B,
// "3" the octave below it and "2" the octave above it; "b" marks a flat.
SoundPtr noteG3();
SoundPtr noteA3();
SoundPtr noteB3();
SoundPtr noteC();
SoundPtr noteDb();
SoundPtr noteD();
SoundPtr noteEb();
SoundPtr noteE();
SoundPtr noteF();
SoundPtr noteGb();
SoundPtr noteG();
SoundPtr noteAb();
SoundPtr noteA();
SoundPtr noteBb();
SoundPtr noteB();
SoundPtr noteC2();
SoundPtr noteDb2();
SoundPtr noteD2();
SoundPtr noteEb2();
SoundPtr noteE2();
SoundPtr noteF2();

} // namespace resources
