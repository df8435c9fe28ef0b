#pragma once
// Document numbers: the one way every numbered document of the system takes its number
// (client documents, placement confirmations and their invoices, supplier orders, equipment
// reservations).
//
// Each numbered kind has its counter database in the company data folder,
// "numerotation_<kind>.mdb", or "numerotation_<kind>_<zone>.mdb" for the users who work by
// commercial zone (copies of the user folder's "numerotation_<kind>_zone.mdb" templates made
// when the zone was created). Its table `strnumero` holds one row per kind and year:
// `doc_typ` (the kind), `doc_aa` (the year), `doc_num` (the last number given). Reservations
// keep one counter per file, whatever its year. Counter rows come with the installation, and
// the company opening adds those of the current and the next year (add_year_counter_rows); a
// kind and year without its row is refused, never created when a number is taken.
//
// A zone's counter numbers inside the zone's band of its kind (data/zone_bands.h): a number
// that would fall outside it (a counter at the top of its band, or one never set to its band)
// is refused and the counter keeps its value, so that no document leaves its zone's list.
//
// A number names one document whatever its year: every number is taken after the highest
// number any year's row of the kind has given in that file (inside the zone's band for a zone
// file), and the year's row records the number it gave. So the first document of a year never
// meets a number already in use, and neither does a December document typed after January's
// first. A number given back goes back only while it is still the last of the kind.
//
// Taking a number opens the counter database exclusively (other workstations wait for it up
// to the engine's busy timeout, then are refused), reads the row, adds one, writes the new
// number back with at least six digits ("000041"; 999999 is followed by 1000000) and closes
// the database, which commits. The database is held only for that time and is released on
// every path: an error on the way rolls the write back and gives no number. A document
// written in one transaction takes its number inside it instead (AttachedCounter below).

#include "data/zone_bands.h"
#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

namespace kv::data {

struct NumberRequest {
    QString dataFolder;  // the company data folder
    QString kind;        // the counter's kind: "BTR", "CDE", "DEV", "FAC", "LIV", "CDP", "FRS", "RES"
    QString year;        // the year of the document's date as typed: its last four characters
    // Empty: the company's counter file. Otherwise the zone code of the user (his `user_abr`),
    // which must be a code of the zone list "Z" made of one to three letters or digits.
    QString zone;
    // Reservations: the first counter row of the kind, whatever its year (year is not used).
    bool yearless = false;
    // The refusal shown when the counter row of the kind and year is missing; each numbering
    // window words its own (and shows "Opération abandonnée" after it). Empty: the client
    // documents' wording (missing_counter_text).
    QString missingCounterText;
    // The band the zone counter's numbers must stay in, when the caller knows it better than
    // the kind's table (ownBand true; band empty: no band): the reservations, whose band is
    // that of the user's profile zone and of the company. Reservation numbers are compared in
    // their eight-digit form.
    bool ownBand = false;
    std::optional<NumberBand> band;
};

// Why no number was given. The error is a database error of the engine's kind, so that the
// error traps report it with its number and text as they report any other (aff_erreur).
class NumberingError : public db::DbError {
public:
    enum class Reason {
        MissingCounter,  // no counter row for the kind and year: text() is the refusal to show
        MissingFile,     // the counter database of the kind (or of the zone) does not exist
        InUse,           // held by another workstation beyond the busy timeout
        InvalidZone,     // a zone code that cannot name a counter file
        InvalidKind,     // not a numbered kind
        OutOfBand,       // the zone counter's next number lies outside the zone's band
        Failed,          // any other database failure (its engine number is kept)
    };
    NumberingError(Reason reason, int number, const QString& text);
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// The zone part of a request for a user: none when his zone right `droit_zone` is "N" (the
// company's counters), otherwise his zone code (`user_abr`, or the zone of the document for a
// window that numbers in the zone of the document it works on). A zone user without a code is
// refused (NumberingError InvalidZone) rather than numbered from the company's counters.
QString numbering_zone(const QString& droitZone, const QString& zoneCode);

// The client documents' refusal for a kind and year without a counter row:
// "la numérotation de ces documents : 'FAC' pour l'année '2026' n'est pas paramétrée".
QString missing_counter_text(const QString& kind, const QString& year);

// The counter database's file name for a kind and zone ("numerotation_fac.mdb",
// "numerotation_fac_KOD.mdb"); the zone is checked by its form only here.
QString numbering_file(const QString& kind, const QString& zone = QString());

// Takes the next number of the counter and returns it ("000042"). A counter whose number is
// not a number counts as 0. Throws NumberingError (nothing taken, nothing written) on a
// missing file or counter row, a file held too long by another workstation, an unknown kind or
// a zone code outside the zone list; the zone list is read from "mondrel.mdb" of the data
// folder.
QString take_number(const NumberRequest& request);

// A counter database attached to the connection of the database that receives the document,
// so that the number is taken inside the transaction that writes the document: the commit of
// the document commits the counter, and a refused, failed or interrupted write gives the
// number back (no gap, no number used twice). SQLite attaches nothing inside a transaction:
// the counter is attached first, then the writer's transaction begins, which holds the
// counter's write lock with the document's until it ends (other workstations wait for it).
//
//     data::AttachedCounter counter(vente, request);   // before beginTrans
//     db::in_transaction(vente, [&] { header.no = counter.take(); write(header); });
//
// The constructor refuses what take_number refuses before it opens the counter (an unknown
// kind, a zone outside the zone list, a missing counter file), with the same errors; the
// counter is detached when the object ends.
class AttachedCounter {
public:
    AttachedCounter(const db::Database& writer, const NumberRequest& request);
    ~AttachedCounter();
    AttachedCounter(const AttachedCounter&) = delete;
    AttachedCounter& operator=(const AttachedCounter&) = delete;

    // Takes the next number, to be called inside the writer's transaction (outside one the
    // number would be committed at once). Refuses as take_number does (NumberingError); the
    // writer's transaction is then to be rolled back, and the counter is left as it was.
    QString take() const;
    // Gives back `number`, taken by this counter for a document that is then abandoned, inside
    // the writer's transaction that removes the document: the counter goes back one when it
    // still holds that number. False, and nothing changed, when the counter has moved past it
    // (another workstation took the next number, or another year's row gave a later one): the
    // number then stays used.
    bool give_back(const QString& number) const;
    // The schema name of the counter on the writer's connection.
    const QString& schema() const { return schema_; }

private:
    db::Database writer_;
    NumberRequest request_;
    QString kind_;
    QString file_;
    QString schema_;
    std::unique_ptr<db::Attached> attached_;
};

// The usual way of the above: attaches the counter, takes the number and runs write(number)
// in one transaction of the writer, committed when write returns, rolled back (the number
// given back) when it throws. Returns the number.
template <typename F>
QString take_number_and_write(const db::Database& writer, const NumberRequest& request, F write) {
    AttachedCounter counter(writer, request);
    return db::in_transaction(writer, [&] {
        const QString number = counter.take();
        write(number);
        return number;
    });
}

// The kinds that have a counter, in the order of their files.
const QStringList& numbered_kinds();

// Creates the counter row of a kind and year when it is missing (starting at `start`, "000000"
// by default), in a counter database that exists: the rows of a new installation and of a new
// year's set-up. An existing row is never changed. Returns true when the row was added.
bool add_counter_row(const QString& path, const QString& kind, const QString& year,
                     const QString& start = QStringLiteral("000000"));

// The counter rows of the year of `today` and of the next one, for every numbered kind, in
// every counter database of the data folder: the company's files and the files of each zone
// of the zone list. A row created in a zone file starts at the lower bound of the zone's band
// of its kind; an existing row is never changed, a missing file is not created. A file whose
// rows are all there is only read. Returns the number of rows added.
int add_year_counter_rows(const QString& dataFolder, const QDate& today);

// Where the counters of a zone just added start for a kind: the lower bound of the zone's band
// of the kind; for a zone without a band, whose documents share the company's files, the
// highest number of the kind those files and the company's counter already hold (numbers that
// a listed zone keeps to its band left aside), so that its first document takes a free number.
QString zone_counter_start(const QString& dataFolder, const QString& kind, const QString& zone);

// A zone's counter file just made from its template, in the data folder: its rows of the kind
// below the zone's start (zone_counter_start) are set to it, so that the zone's first document
// is numbered at the first try, and the rows of the year of `today` and of the next one are
// added when the template lacks them, at that start. Returns the rows moved or added.
int start_zone_counters(const QString& path, const QString& kind, const QString& zone,
                        const QDate& today = QDate::currentDate());

// The demo company: the counters of its commercial zones (files made from the templates when
// the zones were created) start apart from the company's counters, so that each zone's
// documents keep numbers of their own in the document databases all zones share.
void fill_demo_numbering(const QString& dataFolder);

}  // namespace kv::data
