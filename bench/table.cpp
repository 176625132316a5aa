// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "table.h"

#include <algorithm>

namespace {

// UTF-8 characters: every byte but the continuation bytes.
std::size_t width(const std::string &text)
{
    // "µs" is the bytes C2 B5 73; B5 is a continuation byte, so the width is 2.
    return std::count_if(text.begin(), text.end(),
                         [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; });
}

} // namespace

Table::Table(std::vector<std::string> header)
{
    // The header is kept as row 0, which is how toString() knows where to draw the rule.
    rows.push_back(std::move(header));
}

void Table::addRow(std::vector<std::string> row)
{
    rows.push_back(std::move(row));
}

std::string Table::toString() const
{
    std::vector<std::size_t> widths;
    for (const auto &row : rows) {
        // Rows may differ in length: the widths grow to the longest row and never shrink, new
        // columns starting at 0.
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], width(row[column]));
    }

    std::string text;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const auto &row = rows[index];
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            line += row[column];
            // A row's last cell gets no padding, so lines carry no trailing blanks from it. The
            // subtraction cannot wrap, as widths holds each column's maximum.
            if (column + 1 < row.size())
                line += std::string(widths[column] - width(row[column]) + 2, ' ');
        }
        text += line + '\n';
        if (index == 0) {
            std::size_t total = 0;
            for (const std::size_t columnWidth : widths)
                total += columnWidth + 2;
            // The last column has no gap after it: widths 4 and 6 give 14 - 2 = 12 dashes.
            text += std::string(total - 2, '-') + '\n';
        }
    }
    return text;
}
