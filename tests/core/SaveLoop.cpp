// skyvane_save_loop APPPATH FIRST: saves all settings and the cache data file over and over,
// the settings under $XDG_CONFIG_HOME, skyv.dat in APPPATH. Save n (from FIRST on) writes the
// text "n" into every location field of slots 0 and 1, every weather value of both slots and
// ModelLocal, and prints n on a line of its own once the save is done. It never ends by
// itself: tests/core/tst_savekills.cpp kills it at random moments.

#include "core/AllSettings.h"
#include "core/WeatherState.h"

#include <QCoreApplication>
#include <cstdio>
#include <initializer_list>

namespace {

void Set(std::initializer_list<QString *> fields, const QString &value)
{
    for (QString *field : fields)
        *field = value;
}

void FillEverything(const QString &v)
{
    WeatherState &s = State();
    s.ModelLocal = v;
    for (int slot = 0; slot < 2; ++slot) {
        for (const StoredField &field : StoredLocationFields())
            s.LocationProfiles[slot][field.index] = v;
        CurrentObservation &o = s.CurrentObservations[slot];
        Set({&o.ObsTimeLocal, &o.ObsTimeServer, &o.City, &o.State, &o.Lt, &o.Desc, &o.Icon, &o.Tf, &o.Df,
             &o.At, &o.Rh, &o.Ws, &o.Spare, &o.Wd, &o.Vi, &o.Slp},
            v);
        for (HourlyForecastSlot &h : s.HourlyForecasts[slot])
            Set({&h.Ut, &h.Lt, &h.Desc, &h.Icon, &h.Tf, &h.Df, &h.Rh, &h.Wd, &h.Ws, &h.At, &h.Rn, &h.Sn}, v);
        for (ExtendedForecastSlot &x : s.ExtendedForecasts[slot])
            Set({&x.Ut, &x.Spare, &x.Desc, &x.Icon, &x.Th, &x.Tl, &x.Rn, &x.Sn, &x.Wd, &x.Ws}, v);
        AlmanacRecord &a = s.AlmanacRecords[slot];
        Set({&a.AverageHigh, &a.AverageLow, &a.SunRise, &a.SunSet, &a.MoonRise, &a.MoonSet}, v);
    }
    for (QString &url : s.FrameUrls)
        url = v;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    State().AppPath = QString::fromLocal8Bit(argv[1]);
    State().LocationIndexMax = QStringLiteral("1");
    for (long long n = QByteArray(argv[2]).toLongLong();; ++n) {
        FillEverything(QString::number(n));
        SaveAllSettings();
        std::printf("%lld\n", n);
        std::fflush(stdout);
    }
}
