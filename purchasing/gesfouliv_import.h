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
// trimmed, or the program folder itself (always ending with "/"). A relative line is a folder
// of the installation; an absolute one is taken as it is. "CHEMIN.BL" is read as a plain file
// only: a link, a pipe or a device in its place (or bytes that are no text) gives "" with
// `problem` naming the file, never a wait nor another folder.
QString delivery_folder(const QString& programFolder, QString* problem = nullptr);

// A file number typed: digits only, 1 to 6 of them, not all zeros; "000012" for "12".
std::optional<QString> delivery_file_number(const QString& typed);
// The file of a number in the folder: "MVTBL" + number + ".csv", joined to the folder; a file
// whose name differs only by letter case ("Mvtbl...") is taken when the exact name is absent,
// then the file under its work name (left by a run that stopped before its end).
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
    // How the end report names each line that gave no unit and was passed over: an empty line,
    // one of blanks and commas only, one short of its fifteen columns; kept beside "fichier vide"
    // when no line gave a unit.
    QStringList passed;
};
// The most units a file may bring: the numbers of one month (yymm0001 to yymm9999).
constexpr int kMaxFileUnits = 9999;
// Reads the bytes of a file (decoded by the one reader of outside text files: Windows-1252, or
// UTF-8), lines ending in CR LF or LF, line 1 a header, every other line fifteen fields
// separated by commas (the fifteenth runs to the end of the line). A line that gives no unit
// (empty, blanks and commas only, fewer than fifteen fields) is passed over and named in
// `passed`, never refusing the other lines. A file with no unit line ("fichier vide"), an
// unreadable line, a last line cut short (no line end and fewer fields), a control or invisible formatting character, an expiry that is not "yyyy/mm", a
// price that is not a number or is negative ("Prix d'achat incorrect"), or a value too long
// for the unit field it reaches refuses the whole file with a message naming the line. The
// columns that reach no unit are not checked; they are kept to the width of their work field.
DeliveryFile parse_delivery_file(const QByteArray& bytes, const QString& fileName = QStringLiteral("MVTBL.csv"));
// The file at a path: its unit lines are counted first, without reading it into memory, and a
// file of more than a month's numbers is refused with its count; then it is read and parsed.
DeliveryFile read_delivery_file(const QString& path);

// Empties `tripro` and writes one row per unit line, in one transaction.
void load_work_rows(const db::Database& tri, const std::vector<DeliveryFileRow>& rows);

// The order the file is integrated into, and its delivery note.
struct FileDelivery {
    QString order, orderDate, supplier, supplierName;
    QString clientOrder = QStringLiteral("000000");
    QString note, date;  // "dd/mm/yyyy"
    // The delivery file: moved to its work name (".encours" added) inside the transaction,
    // before the commit, so that no stop after the commit leaves it under its own name. Empty:
    // no file to move.
    QString file;
};

// What an integration would do, read before anything is written.
struct FilePlan {
    QString refusal;       // the whole file refused (French): the note is already integrated, ...
    int units = 0;         // rows that would become units counted on the order's lines
    QStringList refused;   // rows refused: unknown supplier reference, supplier number already known
    QStringList surplus;   // rows beyond what the order's lines have left to deliver
    int zeroPrice = 0;     // rows that would become units at a price of 0
    bool forClient = false;  // the order was made for a client order: surplus rows are not taken
};
FilePlan plan_work_rows(const db::Database& mondrel, const db::Database& tri, const products::EntryContext& context,
                        const FileDelivery& delivery);

struct FileIntegration {
    bool ok = false;          // false: refused before anything was written (message says why)
    QString message;
    int created = 0;
    QStringList refused;      // one text per row refused
    QStringList numbers;      // registration numbers created
    QString file;             // the file under its work name, until finish_delivery_file
};
// Integrates the work rows of `tripro` in stored order, all in one transaction over
// "mondrel.mdb", "cdefou.mdb" and "fouach.mdb". Refused whole when the order is missing or the
// supplier's delivery note is already integrated for that order. Each row whose reference is
// a supplier reference (`art_rfou`) of an article, and whose supplier registration number is
// neither in stock for that supplier nor earlier in the file, becomes one unit with a number
// of its own (the one allocation of the stock entry; a run whose numbers would not fit in the
// month is refused before it starts); the article's stock, last and average purchase price
// change; one piece is counted on the first order line of that article with something left to
// deliver, which lowers the article's quantity on order. Rows beyond what the lines have left
// become units too when `takeSurplus`, else they are refused. A refused row keeps its number
// unused and is listed.
FileIntegration integrate_work_rows(const db::Database& mondrel, const db::Database& tri,
                                    const products::EntryContext& context, const FileDelivery& delivery,
                                    bool takeSurplus = true);
// After the commit: a file wholly integrated is deleted; one with refused rows is renamed
// ".refus" and that name returned.
QString finish_delivery_file(const FileIntegration& r);

}  // namespace kv::purchasing
