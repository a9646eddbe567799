#pragma once

#include <string>

#include "settings/history.h"

namespace luvek {

// The user's list separator (Region's "List separator"), which Excel splits a CSV file's
// lines on: "," in English, ";" where the comma is the decimal mark. "," when the
// system gives none.
std::u16string UserListSeparator();

// Writes every row of `history` as CSV to `path` (see HistoryToCsv), with the header in
// the program's language and the user's list separator. The file is replaced in one
// step: false, and `path` as it was, when the write failed.
bool ExportHistory(const History& history, const std::wstring& path);

}  // namespace luvek
