#pragma once
// Pictures for the tests of downloads: opaque, red growing with x and green with y
// (counted from the top).
#include <string>

struct ImagePixels;

ImagePixels TestPicture(int w, int h);
std::string TestPng(int w, int h);  // the same as PNG file bytes
