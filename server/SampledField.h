#pragma once
// Painting a smooth field cheaply: sample it every `step` pixels, interpolate in between.

#include <QImage>
#include <QRgb>
#include <vector>

namespace standin {

// Fills the RGB32 image: sample(gx, gy) gives the field at pixel (gx * step, gy * step), and
// colour(x, y, value) the colour of a pixel from its interpolated value.
template <typename Sample, typename Colour>
void PaintSampledField(QImage &image, int step, Sample sample, Colour colour)
{
    const int gw = image.width() / step + 2;
    const int gh = image.height() / step + 2;
    std::vector<double> grid(size_t(gw * gh));
    for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx)
            grid[size_t(gy * gw + gx)] = sample(gx, gy);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const int iy = y / step;
        const double ty = double(y % step) / step;
        for (int x = 0; x < image.width(); ++x) {
            const int ix = x / step;
            const double tx = double(x % step) / step;
            const double *g0 = &grid[size_t(iy * gw + ix)];
            const double *g1 = g0 + gw;
            const double v = (g0[0] * (1 - tx) + g0[1] * tx) * (1 - ty) + (g1[0] * (1 - tx) + g1[1] * tx) * ty;
            row[x] = colour(x, y, v);
        }
    }
}

} // namespace standin
