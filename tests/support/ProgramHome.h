#pragma once
// A user's home for runs of the real program in an end-to-end test: settings, data and
// runtime folders of its own, removed with the object, and the environment that points the
// program at them and at the test's X display. Also starting and ending the program.
//
//     ProgramHome home;
//     QProcessEnvironment env = home.environment(x.display());
//     QProcess program;
//     ProgramGuard guard{program};
//     StartProgram(program, Program, env);
//     ... QCOMPARE(home.stored("Location0", "ZipCode"), "60601");

#include "tests/support/SetUpLocations.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

class ProgramHome
{
public:
    ProgramHome();

    QString config() const;   // XDG_CONFIG_HOME: the settings store's files
    QString data() const;     // XDG_DATA_HOME
    QString runtime() const;  // XDG_RUNTIME_DIR, 0700: the single-instance socket
    QString appPath() const;  // the program's folder under data(): skyv.dat, temp, icons
    QString cacheFile() const;     // skyv.dat
    QString settingsFile() const;  // HKCU.ini

    // The program's environment on the X display ":N": the home's folders, the display in
    // place of the offscreen platform, and no leak report at the end.
    QProcessEnvironment environment(const QString &display) const;

    // Points this process's settings store at the home, so a test can seed it through the
    // program's own writers (SaveSettingsKey, SaveLocationKeys).
    void useSettings() const;
    // Stores `places` in the home's settings as a finished setup leaves them (StoreLocations).
    void storeLocations(const QList<Place> &places, const QString &radarServer) const;
    // One value the program stored under its key path ("Location0", "ZipCode"); "" when
    // missing.
    QString stored(const QString &key, const QString &name) const;

private:
    QTemporaryDir m_dir;
};

// Starts the program with `env`, its output going to the test's own.
void StartProgram(QProcess &program, const QString &path, const QProcessEnvironment &env);
// Ends the program when it still runs: asked first, killed after 10 s.
void StopProgram(QProcess &program);

// Ends the program when a check fails half-way, so the next test starts from nothing.
struct ProgramGuard
{
    QProcess &program;
    ~ProgramGuard() { StopProgram(program); }
};

// The lines skyv.dat holds for each location.
constexpr int CacheLinesPerLocation = 1143;

// The whole CR LF lines of a file; -1 when it cannot be read or its last line is cut short.
int LineCount(const QString &path);
