#pragma once
// The supplier's delivery file "MVTBL<number>.csv": its path, its reading into the user's work
// table `tripro`, and its integration as tracked units of the order shown.

#include "platform/db/db.h"
#include "products/stock_entry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv::purchasing {

// The folder of the delivery files: the first line of "CHEMIN.BL" in the program folder,
// trimmed, or the program folder itself (always ending with "/").
QString delivery_folder(const QString& programFolder);

// A file number typed: digits only, 1 to 6 of them, not all zeros; "000012" for "12".
std::optional<QString> delivery_file_number(const QString& typed);
// The file of a number in the folder: "MVTBL" + number + ".csv", joined to the folder; a file
// whose name differs only by letter case ("Mvtbl...") is taken when the exact name is absent.
QString delivery_file_path(const QString& folder, const QString& number);

// One unit line of the file (fields 1 to 15, field 9 dropped).
struct DeliveryFileRow {
    int line = 0;  // line number in the file (the header is line 1)
    QString imm, supplierImm, reference, lot, lpp, homologation, expiry, sterilNumber, note, noteDate,
        client, clientName, price, tariff;
};
struct DeliveryFile {
    std::vector<DeliveryFileRow> rows;
    QString error;  // French, when the file cannot be taken (nothing is to be written then)
};
// Reads the bytes of a file: 8-bit text (UTF-8 when it is valid UTF-8, else Windows-1252),
// lines ending in CR LF or LF, line 1 a header, every other line fifteen fields separated by
// commas (the fifteenth runs to the end of the line). Blank lines are skipped. A file with no
// unit line ("fichier vide"), a line with fewer than fifteen fields, a control character, an
// expiry that is not "yyyy/mm", a price that is not a number or a value longer than its work
// field refuse the whole file with a message naming the line.
DeliveryFile parse_delivery_file(const QByteArray& bytes);

// Empties `tripro` and writes one row per unit line, in one transaction.
void load_work_rows(const db::Database& tri, const std::vector<DeliveryFileRow>& rows);

// The order the file is integrated into, and its delivery note.
struct FileDelivery {
    QString order, orderDate, supplier, supplierName;
    QString clientOrder = QStringLiteral("000000");
    QString note, date;  // "dd/mm/yyyy"
};
struct FileIntegration {
    bool ok = false;          // false: refused before anything was written (message says why)
    QString message;
    int created = 0;
    QStringList refused;      // one text per row refused
    QStringList numbers;      // registration numbers created
};
// Integrates the work rows of `tripro` in stored order, all in one transaction over
// "mondrel.mdb", "cdefou.mdb" and "fouach.mdb": each row whose reference is a supplier
// reference (`art_rfou`) of an article becomes one unit with a number of its own (the one
// allocation of the stock entry; a run whose numbers would not fit in the month is refused
// before it starts), the article's stock, last and average purchase price change, and only
// then one piece is counted on the first order line of that reference with something left to
// deliver. A refused row keeps its number unused and is listed.
FileIntegration integrate_work_rows(const db::Database& mondrel, const db::Database& tri,
                                    const products::EntryContext& context, const FileDelivery& delivery);

// After an integration: the file is deleted when every row was integrated, otherwise moved
// aside (same folder, ".refus" added to its name) and the new path returned.
QString dispose_delivery_file(const QString& path, bool anyRefused);

}  // namespace kv::purchasing
