#pragma once
// A flat progress bar: Min, Max and a Value that is always kept within them, drawn as a bar of
// BarColour (a number of the form 0x00BBGGRR) on a dark ground (BackColour).

#include <QColor>
#include <QWidget>

class ProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressBar(QWidget *parent = nullptr);

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Value() const { return m_value; }
    // Changing a bound pulls Value back inside the new range.
    void SetMin(int min);
    void SetMax(int max);
    void SetValue(int value);

    unsigned BarColour() const { return m_barColour; }
    void SetBarColour(unsigned bbggrr);
    // The ground the bar is drawn on.
    QColor BackColour() const { return m_backColour; }
    void SetBackColour(const QColor &colour);

    // The colour a 0x00BBGGRR number stands for.
    static QColor ColourOf(unsigned bbggrr);
    // The share of the bar filled, 0 to 1 (0 when Min equals Max).
    double FilledShare() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int Clamped(int value) const;

    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    unsigned m_barColour = 0x00C08040; // a mid blue, 0x00BBGGRR
    QColor m_backColour = QColor(0x0b, 0x16, 0x20);
};
