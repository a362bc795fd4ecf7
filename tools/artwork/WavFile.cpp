#include "WavFile.h"
#include "LittleEndian.h"

#include <QByteArray>
#include <QSaveFile>
#include <cmath>
#include <numbers>

namespace {

constexpr int SampleRate = 22050;

// One tone with a 6 ms rise and fall, so the steps between tones do not click. A little of
// the third harmonic makes it cut through on small speakers.
void AppendTone(QByteArray &samples, double hertz, double seconds, double level)
{
    const int count = int(seconds * SampleRate);
    const int ramp = int(0.006 * SampleRate);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / SampleRate;
        double envelope = 1.0;
        if (i < ramp)
            envelope = double(i) / ramp;
        else if (i > count - ramp)
            envelope = double(count - i) / ramp;
        const double w = 2 * std::numbers::pi * hertz * t;
        const double v = level * envelope * (0.85 * std::sin(w) + 0.15 * std::sin(3 * w));
        Put16(samples, quint16(qint16(std::lround(v * 32767))));
    }
}

} // namespace

bool WriteWarningSound(const QString &path)
{
    QByteArray samples;
    for (int round = 0; round < 3; ++round) {
        AppendTone(samples, 988.0, 0.17, 0.7);  // B5
        AppendTone(samples, 740.0, 0.17, 0.7);  // F#5
    }
    AppendTone(samples, 0.0, 0.08, 0.0);        // a breath of silence at the end

    QByteArray out;
    out.append("RIFF");
    Put32(out, quint32(36 + samples.size()));
    out.append("WAVE");
    out.append("fmt ");
    Put32(out, 16);
    Put16(out, 1);               // PCM
    Put16(out, 1);               // mono
    Put32(out, SampleRate);
    Put32(out, SampleRate * 2);  // bytes per second
    Put16(out, 2);               // bytes per frame
    Put16(out, 16);              // bits per sample
    out.append("data");
    Put32(out, quint32(samples.size()));
    out.append(samples);

    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size() && file.commit();
}
