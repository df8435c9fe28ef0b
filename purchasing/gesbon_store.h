#pragma once
// The writes of a supplier return note ("bonfou.mdb"), apart from the screen: its number and
// header, the commit of the units of one line (marked returned, article stock lowered), and
// the give-back of its lines when a line or the whole note is deleted.

#include "data/loaded_card.h"
#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kv::purchasing {

struct ReturnHeader {
    QString date;  // "dd/mm/yyyy": its year is the note's year
    QString supplier, name, l1, l2, l3, l4, l5, reference;
    QString vatCode = QStringLiteral("N");  // fou_exp: "N" VAT charged
    QString currency;
    double rate = 100000;  // mon_euro × 100000
};

// The number of the next note: the highest number of "bonfou.mdb" plus one (numbers run on
// across the years), "000001" for the first note.
QString next_return_number(const db::Database& bonfou);
// Writes the header of a new note and returns its number (and, when asked, its header row).
// The number is read and the header written in one write transaction, so that two
// workstations never give the same number.
QString create_return_note(const db::Database& bonfou, const ReturnHeader& header, qint64* row = nullptr);

// The header of a return note as the window shows it: the current row of a set on strcdee.
data::LoadedCard return_header_card(const db::Recordset& row);
// A change of the note's header: its reference, the note open again ("N"). Written only over
// the header as it was shown: one another desk changed or removed since is refused
// (data::CardChanged), nothing written.
void update_return_reference(const db::Database& bonfou, const QString& note, const QString& year,
                             const QString& reference, const data::LoadedCard& loaded);
// The header row a window writes a note's lines under, as it was stored when the window created
// or opened it: its row, supplier and date (a number taken again since names another note,
// even in the same row). Empty: any header row of the note's number and year.
struct ReturnHeaderRow {
    qint64 row = 0;
    QString supplier, date;
};
// Reads that row of the note (row 0: its first header row) as stored.
ReturnHeaderRow pin_return_header(const db::Database& bonfou, const QString& note, const QString& year, qint64 row = 0);
// What stands of the note's header: there, gone, or transferred ("T").
enum class ReturnHeaderState { Open, Gone, Transferred };
ReturnHeaderState return_header_state(const db::Database& bonfou, const QString& note, const QString& year,
                                      const ReturnHeaderRow& under = {});
// The refusal of a write under a note that another desk deleted or transferred meanwhile.
QString return_gone_text(const QString& note, ReturnHeaderState state, const QString& refused);

// One line of units to return: units of one reference, lot and sterilisation number in one
// depot, received from the note's supplier (and from one delivery note when given).
struct ReturnRequest {
    QString note, year, date, supplier, vatCode = QStringLiteral("N");
    QString reference, lot, sterilNumber, depot, deliveryNote, supplierRef;
    int quantity = 0;
    // The line number typed for an insertion ("005"); empty when the lines are appended.
    QString insertAt;
    // The header row the window created or opened (empty: any header row of the note).
    ReturnHeaderRow under;
};
struct ReturnCommit {
    bool ok = false;
    QString message;      // French, when nothing was written, or the note is full
    int returned = 0;     // units taken on the note
    QStringList lines;    // line numbers written
    // The note is full, or an inserted line met a number in use: the units before stay
    // written and the line entry ends as after a commit.
    bool stopped = false;
    // The note's header is gone or transferred (checked in the commit's transaction): nothing
    // is written, no unit is taken; message says so.
    bool gone = false;
};
// Writes the lines (a delivery-note heading line whenever the delivery note changes, then one
// line per unit) and marks each unit returned, in one transaction over "bonfou.mdb" and
// "mondrel.mdb". A unit is taken only when it is still in stock ("N") at the commit; the depot
// and the last movement it had are kept beside the line. Line numbers stay within 999.
ReturnCommit commit_return_units(const db::Database& bonfou, const QString& mondrelPath, const ReturnRequest& request);
// A free text line of the note.
ReturnCommit commit_return_text(const db::Database& bonfou, const ReturnRequest& request, const QString& text);
// The text lines of a text article (its reference on each line), or of a free text ("TX"),
// at consecutive numbers, in one transaction; nothing is written when one would not fit.
ReturnCommit commit_return_texts(const db::Database& bonfou, const ReturnRequest& request, const QStringList& texts);
// The lines of a text article's memo: one per line of the memo, cut at 30 characters; the
// label alone when the memo is empty.
QStringList return_memo_lines(const QString& label, const QString& memo);

// What a line shows of an article: its kind, VAT code, second label, reimbursement code
// (TIPS, LPP, the LPP codes of an article with several joined, or "MULTI").
struct ReturnArticle {
    bool exists = false;
    QString kind, vat, label2, noPiece, code;
};
// schema: "" for the master database opened itself, else the name it is attached under.
ReturnArticle read_return_article(const db::Database& d, const QString& schema, const QString& reference);
// The VAT code of a unit line: "0" on a note without VAT (fou_exp "O"), else the article's
// code, "2" when the article is missing.
QString return_vat_code(const ReturnArticle& article, const QString& noteVat);

// The three identifiers of a unit and their captions by unit type: "G" graft, "N" traded
// goods, "F" manufactured; another type shows nothing new (known false).
struct ReturnUnitIds {
    bool known = false;
    QString caption1, caption2, caption3, id1, id2, pvt;
    bool hasId2 = true;  // "N": the lot's characters past the tenth only when there are some
};
ReturnUnitIds return_unit_ids(const QString& type, const QString& lot, const QString& donor, const QString& tissue,
                              const QString& grouping, const QString& piece, bool noPiece);

// The total before tax of a note: the sum of its lines' amounts.
double return_lines_total(const db::Database& bonfou, const QString& note, const QString& year);
// Whether a note has a line of that number.
bool return_line_taken(const db::Database& bonfou, const QString& note, const QString& year, const QString& line);
// The placeholder line "000" of a note, added once, and only under its header (as for
// return_header_state); false when that header is gone or transferred.
bool add_return_placeholder(const db::Database& bonfou, const QString& note, const QString& year,
                            const ReturnHeaderRow& under = {});

// The footer of a note, written into its header row with its total (the sum of its lines).
// Throws when the header row is no longer there; nothing is written then.
struct ReturnFooter {
    QString paymentMode, dueDate, carriagePaid;
    double discount = 0, escompte = 0, deposit = 0, carriage = 0, exempt = 0;
};
double write_return_footer(const db::Database& bonfou, const QString& note, const QString& year, const ReturnFooter& f);

// Gives the units of a note back through the one give-back (data/give_back.h: to whoever owns
// them now, in the owner's current depot and file; a unit of the company's stock to the depot
// it left) and deletes the note, in one transaction; refused (message, nothing written) for a
// transferred note or when a unit is no longer where the note put it.
std::optional<QString> delete_return_note(const db::Database& bonfou, const QString& mondrelPath,
                                          const QString& note, const QString& year);
// Deletes one line (its number and registration number name it) and gives its unit back, the
// same way; the refusal's message when its unit is no longer where the note put it.
std::optional<QString> delete_return_line(const db::Database& bonfou, const QString& mondrelPath, const QString& note,
                        const QString& year, const QString& line, const QString& registration);

}  // namespace kv::purchasing
