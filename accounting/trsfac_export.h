#pragma once
// The export files of the accounting packages, apart from the window. Each export turns the
// journal entries of the last transfer into rows of its staging table of "compta.mdb" (text
// columns c1, c2 ...), then writes its file from those rows, read back in the order they were
// added: "ExportecrituresAPI.txt" for Ciel (companies JX, JV), "ECRIT.TXT" for CCMX (KJ),
// "sage.TXT" for Sage (ZK) and the fixed-column "sam.TXT" (QX). Files are Windows-1252 text,
// every line ended by CR LF, written whole or not at all (trsfac_commit.h).
//
// Staging amounts carry a point; the files write them as each package reads them. A negative
// amount (a return netted inside an invoice), which the CCMX and Sage layouts cannot carry, is
// written as a positive amount on the other side.

#include "accounting/trsfac_journal.h"
#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kv::accounting {

enum class Package { None, Ciel, Ccmx, Sage, Sam };

// The package of a company: "JX", "JV" Ciel, "KJ" CCMX, "ZK" Sage, "QX" fixed-column Sage.
Package package_of(const QString& codSte);
QString export_file_name(Package p);  // "ExportecrituresAPI.txt", "ECRIT.TXT", "sage.TXT", "sam.TXT"
QString staging_table(Package p);     // strciel, strccmx, strsage, strsam
QString export_end_message(Package p);  // "FICHIER ExportecrituresAPI.txt TERMINE", ...

// How many characters a client's account may have in the account column of the package's
// file: a longer one would be cut further than the nine-character accounts are (merging
// clients) or would push the columns after it out of place. 0: no file, any length. The
// fixed-column Sage file puts an all-digit account in its general-account column and any other
// under the collective account in its auxiliary column (17).
int client_account_room(Package p, const QString& account);

using StagingRow = QStringList;

// One staging row per entry, in the entries' order. nomSte decides the journal code of sam.
std::vector<StagingRow> staging_rows(Package p, const std::vector<JournalEntry>& entries,
                                     const QString& nomSte = QString());
// The lines of the file (without their CR LF), from the staging rows.
QStringList file_lines(Package p, const std::vector<StagingRow>& rows);

struct Totals {
    double debit = 0, credit = 0;
};
// Debit and credit totals of the run, read from the staging rows.
Totals staging_totals(Package p, const std::vector<StagingRow>& rows);

// Adds rows after those of the staging table.
void append_staging(const db::Database& compta, Package p, const std::vector<StagingRow>& rows);

// The file the staging rows make, handed over as its bytes a few hundred lines at a time, in
// order (file_lines and export_file_bytes of every row read back, none kept after its batch);
// returns the totals of the rows and the count of the file's lines.
struct StagedFile {
    Totals totals;
    int lines = 0;
};
StagedFile staged_file(const db::Database& compta, Package p, const std::function<void(const QByteArray&)>& bytes);

// The bytes of an export file: Windows-1252 text, CR LF after every line.
QByteArray export_file_bytes(const QStringList& lines);

// Amount texts of the files, from hundredths.
QString comma_amount(qint64 cents);              // Ciel and Sage: "0,05", "1234,50", "-12,34"
QString zero_padded_amount(double v, int digits, QChar mark);  // "0000001234.50", "0000001234,50"

}  // namespace kv::accounting
