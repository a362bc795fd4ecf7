#pragma once
// What the progress window InitializingForm shows: its status and version labels, its
// progress bar and whether it is up. The window (player/) is a view over this state and
// redraws on changed(); the update download and the start-up steps write it.

#include "core/WeatherState.h"

#include <QObject>
#include <QString>

// Where the progress window's e-mail link writes to.
inline const QString SupportEmailAddress = QStringLiteral("support@skyvane.invalid");

class ProgressWindowState : public QObject
{
    Q_OBJECT
public:
    QString SoftwareStatus() const { return m_status; }
    QString SoftwareVersion() const { return m_version; }
    qint64 ProgressMax() const { return m_max; }
    qint64 ProgressValue() const { return m_value; }
    bool Visible() const { return m_visible; }

    void setSoftwareStatus(const QString &text);
    void setSoftwareVersion(const QString &text);
    void setProgressMax(qint64 max);
    void setProgressValue(qint64 value);
    void show();
    void hide();

    // Back to the design-time state (tests).
    void reset();

signals:
    void changed();

private:
    QString m_status = QStringLiteral("Initializing");
    QString m_version = LocalVersion;
    qint64 m_max = 100;
    qint64 m_value = 0;
    bool m_visible = false;
};

ProgressWindowState &InitializingForm();

// The window's handler of UpdateHttp's progress: shows the bytes received while the window
// is up and the announced size is over 100 bytes.
void UpdateHttp_Progress(qint64 Received, qint64 Total);
