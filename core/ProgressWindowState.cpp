/*
 * Holds the one shared progress state and announces each write through changed(), even when the
 * value stays the same. Setters signal one by one, while reset() fills in all five fields first
 * and signals once.
 */
#include "core/ProgressWindowState.h"

void ProgressWindowState::setSoftwareStatus(const QString &text)
{
    m_status = text;
    emit changed();
}

void ProgressWindowState::setSoftwareVersion(const QString &text)
{
    m_version = text;
    emit changed();
}

void ProgressWindowState::setProgressMax(qint64 max)
{
    m_max = max;
    emit changed();
}

void ProgressWindowState::setProgressValue(qint64 value)
{
    m_value = value;
    emit changed();
}

void ProgressWindowState::show()
{
    m_visible = true;
    emit changed();
}

void ProgressWindowState::hide()
{
    m_visible = false;
    emit changed();
}

void ProgressWindowState::reset()
{
    m_status = QStringLiteral("Initializing");
    m_version = LocalVersion;
    m_max = 100;
    m_value = 0;
    m_visible = false;
    emit changed();
}

ProgressWindowState &InitializingForm()
{
    static ProgressWindowState state;
    return state;
}

void UpdateHttp_Progress(qint64 Received, qint64 Total)
{
    ProgressWindowState &form = InitializingForm();
    // A total of zero or less stops here too, so it never becomes the bar's maximum. A call that
    // passes sends three changed() signals.
    if (!form.Visible() || Total <= 100)
        return;
    form.setSoftwareStatus(QStringLiteral("downloading update %1 bytes").arg(Received));
    form.setProgressMax(Total);
    form.setProgressValue(Received);
}
