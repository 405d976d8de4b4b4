#pragma once
// The orientation a camera or phone records in a JPEG's Exif data (the tag
// 0x0112 of the first image directory), and the stored pixels turned the way
// a viewer shows them.

#include <QByteArray>
#include <QImage>

// 1 (as stored) to 8; 1 also when the file has no Exif data, or data that is
// cut short, damaged or out of range.
int JpegExifOrientation(const QByteArray& jpeg);

// The decoded pixels mirrored and turned for the orientation: 2 mirrored left
// to right, 3 turned half round, 4 mirrored top to bottom, 5 mirrored across
// the top-left diagonal, 6 turned a quarter clockwise, 7 mirrored across the
// other diagonal, 8 turned a quarter anticlockwise. 5 to 8 swap width and height.
QImage UprightImage(const QImage& stored, int orientation);
