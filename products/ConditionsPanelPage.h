#pragma once
// The frame both conditions panels share: a 150-pixel table on black with a pale yellow header
// cell and a blue body cell whose centred white lines are the sky picture and text and then one
// line per value, "Label: value unit".

#include <QList>
#include <QString>

struct PanelLine
{
    QString Label;  // shown in bold; the program's own text
    QString Value;  // a server or user text, escaped here
    QString Unit;   // " F", " %", " mph" ...
};

// The whole page: the shared head with `Title`, the header cell holding `HeaderHtml` (already
// HTML, the caller escapes what it puts in), then the body cell: the picture of `IconPath`, two
// blanks and `Sky` in bold, run together with the first line's label, and the lines.
QString ConditionsPanelPage(const QString &Title, const QString &HeaderHtml, const QString &IconPath,
                            const QString &Sky, const QList<PanelLine> &Lines);
