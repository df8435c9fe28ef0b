#pragma once
// The four layouts of the export files, one file each; trsfac_export.cpp dispatches to them.

#include "accounting/trsfac_export.h"

namespace kv::accounting::formats {

// Amount of hundredths of a staging amount text (with its point).
qint64 staging_cents(const QString& text);
// "dd/mm/yyyy" that holds a date: an empty text or the empty mask "__/__/____" holds none.
bool has_date(const QString& date);

std::vector<StagingRow> ciel_rows(const std::vector<JournalEntry>& entries);
QString ciel_line(const StagingRow& row);
Totals ciel_totals(const std::vector<StagingRow>& rows);

std::vector<StagingRow> ccmx_rows(const std::vector<JournalEntry>& entries);
QString ccmx_line(const StagingRow& row);
Totals ccmx_totals(const std::vector<StagingRow>& rows);

std::vector<StagingRow> sage_rows(const std::vector<JournalEntry>& entries);
QStringList sage_head();
QString sage_line(const StagingRow& row);
Totals sage_totals(const std::vector<StagingRow>& rows);

std::vector<StagingRow> sam_rows(const std::vector<JournalEntry>& entries, const QString& nomSte);
QString sam_line(const StagingRow& row);
Totals sam_totals(const std::vector<StagingRow>& rows);

}  // namespace kv::accounting::formats
