// SPDX-FileCopyrightText: 2026 Truth or Dare developers
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TABLE_H
#define TABLE_H

#include <string>
#include <vector>

// Plain text columns, padded by characters rather than bytes (for "µs").
class Table
{
public:
    explicit Table(std::vector<std::string> header);

    void addRow(std::vector<std::string> row);
    std::string toString() const;

private:
    std::vector<std::vector<std::string>> rows;
};

#endif
