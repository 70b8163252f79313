/*
 * Fills a picture in memory row by row from the top, and can pass the same pixels through the PNG
 * encoder to give the file as a byte string.
 */
#include "TestPictures.h"

#include "platform/render/Image.h"

ImagePixels TestPicture(int w, int h) {
    ImagePixels p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
            // The cast wraps at 256, so column 300 gets red 44.
            px[0] = static_cast<uint8_t>(x);
            px[1] = static_cast<uint8_t>(y);
            px[2] = 7;
            px[3] = 255;
        }
    return p;
}

std::string TestPng(int w, int h) {
    const auto png = Image::EncodePng(TestPicture(w, h));
    return {png.begin(), png.end()};
}
