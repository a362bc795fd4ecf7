#pragma once
// An Xvfb for a test or benchmark that draws its own windows on it: started before the
// QApplication exists (so it needs no event loop), on the first free display number, 1280 x
// 1024, no TCP, no reset; stopped when the object goes. XvfbDisplay is the kind for tests that
// run the real program as another process.

#include <QString>
#include <sys/types.h>

class PrivateXServer
{
public:
    PrivateXServer() = default;
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer &) = delete;
    PrivateXServer &operator=(const PrivateXServer &) = delete;

    // Starts Xvfb and returns ":N" once it accepts clients, "" when it did not start.
    QString start();
    // Sets DISPLAY to it and QT_QPA_PLATFORM to xcb for the application still to be made.
    void useForThisProcess() const;

private:
    void startOnce();

    pid_t m_pid = 0;
    QString m_display;
};
