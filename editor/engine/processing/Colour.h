#pragma once
// Colour and channel operations of the Editor's picture. Pure functions over QImage (headless, any
// thread); results are 32-bit in the caller's 32-bit format (other formats come back as ARGB32), alpha
// kept unless the operation is about alpha. Channel values are 0..255.
#include <QColor>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

namespace korvana::editor::processing {

QImage ConvertToGray(const QImage& in);     // R = G = B = 0.299 R + 0.587 G + 0.114 B
QImage Negative(const QImage& in);          // 255 - v on R, G, B
QImage ConvertTo24Bit(const QImage& in);    // opaque RGB32 (alpha dropped)

// Black and white at `threshold` (grey >= threshold is white); -1 picks the threshold by Otsu's method.
QImage ConvertToBWThreshold(const QImage& in, int threshold);
int AutoThreshold(const QImage& in);
QImage ConvertToBWOrdered(const QImage& in);  // 8 x 8 Bayer dither of the grey level

// At most `colours` colours (2..65536): a median-cut palette and an 8 x 8 ordered dither. Counts
// below 2 leave the picture as it is.
QImage ConvertTo(const QImage& in, int colours);

int64_t CalcImageNumColors(const QImage& in);  // distinct R, G, B triples

struct THistogram {
  std::array<uint32_t, 256> gray{}, red{}, green{}, blue{};
};
THistogram Histogram(const QImage& in);

struct TChannels {
  QImage first, second, third;  // grey pictures (R = G = B) of the source's size
};
TChannels GetHSVChannel(const QImage& in);  // hue (0..360 as 0..255), saturation, value
TChannels GetRGBChannel(const QImage& in);

// Rearranges the channels: letter i of `format` (R, G or B) names the source of output channel i
// (red, green, blue). A text that is not three such letters leaves the picture as it is.
QImage DisposeChannels(const QImage& in, const QString& format);

QImage AutoSharp(const QImage& in, int intensity, double radius);
QImage HistAutoEqualize(const QImage& in);
QImage WhiteBalance_AutoWhite(const QImage& in);
QImage WhiteBalance_GrayWorld(const QImage& in);
QImage AdjustGainOffset(const QImage& in);  // stretches the grey range (0.5 % clipped) to 0..255
bool IsBlank(const QImage& in);             // every pixel the same colour

// Pixels whose R, G and B each lie between those of `lo` and `hi` get alpha `alpha`.
QImage SetTransparentColors(const QImage& in, QColor lo, QColor hi, int alpha);

QImage IntensityRGBAll(const QImage& in, int r, int g, int b);  // adds to each channel
QImage Contrast(const QImage& in, double amount);                // -100..100, about mid grey

struct TChannelSet {
  bool red = true, green = true, blue = true;
};
QImage GammaCorrect(const QImage& in, double gamma, TChannelSet channels = {});  // v' = 255 (v/255)^(1/gamma)

QImage Blur(const QImage& in, double radius);                           // Gaussian, sigma = radius
QImage Sharpen(const QImage& in, int amplitude, int windowSize);        // unsharp mask on lightness
QImage HSLvar(const QImage& in, int hue, int saturation, int luminosity);   // degrees, -100..100 each
QImage HSVvar(const QImage& in, int hue, int saturation, int value);        // degrees, -100..100 each
QImage ConvertToSepia(const QImage& in, int intensity);

}  // namespace korvana::editor::processing
