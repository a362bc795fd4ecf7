/*
 * Stores the cells row by row in one flat list.
 */
#include "core/TextTable.h"

#include "core/RuntimeError.h"

#include <algorithm>

// Negative sizes count as 0. m_rows and m_cols must stay declared before m_cells, whose size is
// computed from them.
TextTable::TextTable(int rows, int cols)
    : m_rows(std::max(rows, 0)), m_cols(std::max(cols, 0)), m_cells(qsizetype(m_rows) * m_cols)
{
}

bool TextTable::contains(int row, int col) const
{
    return row >= 0 && row < m_rows && col >= 0 && col < m_cols;
}

QString &TextTable::at(int row, int col)
{
    CheckIndex(row, m_rows, "table rows");
    // In a 3 by 4 table, (0, 4) would otherwise reach cell 4, which is (1, 0).
    CheckIndex(col, m_cols, "table columns");
    return m_cells[qsizetype(row) * m_cols + col];
}

const QString &TextTable::at(int row, int col) const
{
    CheckIndex(row, m_rows, "table rows");
    CheckIndex(col, m_cols, "table columns");
    return m_cells[qsizetype(row) * m_cols + col];
}

void TextTable::fill(const QString &text)
{
    m_cells.fill(text);
}
