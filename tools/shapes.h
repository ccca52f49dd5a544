// Emblem outlines drawn in a 16 x 16 box, shared by the icon sheet and the
// badge medals (which draw them larger through Place).
#pragma once
#include "raster.h"

namespace gen {

// Maps a shape of the 16-unit box onto a box of `size` pixels at (x, y).
SDF Place(SDF s16, float x, float y, float size);

SDF ShapeStar();
SDF ShapeHeart();
SDF ShapeBolt();
SDF ShapeCrown();
SDF ShapeGem();
SDF ShapeShield();
SDF ShapeFlag();
SDF ShapeTrophy();
SDF ShapeNote();
SDF ShapeTarget();
SDF ShapeClock();
SDF ShapeEye();
SDF ShapeGear();
SDF ShapeCheck();
SDF ShapeHourglass();
SDF ShapeBomb();
SDF ShapeFlame();
SDF ShapeSpiral();

}  // namespace gen
