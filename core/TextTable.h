#pragma once
// A fixed-size table of texts indexed (row, column), such as the location-by-period tables
// the forecast replies are read into.

#include <QList>
#include <QString>

class TextTable
{
public:
    TextTable(int rows, int cols);

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    bool contains(int row, int col) const;

    // A cell outside the table is a run-time error (RuntimeError).
    QString &at(int row, int col);
    const QString &at(int row, int col) const;

    // Sets every cell to text.
    void fill(const QString &text);

private:
    int m_rows;
    int m_cols;
    QList<QString> m_cells;
};
