#pragma once
// The equipment reservations of "reservation.mdb", as plain functions the reservation windows,
// the demo company and the tests share: the zone band of the lists, the reservation header,
// its save under a number of the "RES" counter, its deletion and copy, the interventions, the
// equipment lines and the availability roll-up. Every function that writes several rows does
// so in one transaction; every value reaches SQL as a bound parameter.

#include "data/loaded_card.h"
#include "data/numbering.h"
#include "data/zone_bands.h"
#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace kv::reservation {

// Who lists and numbers: the profile's zone right and zone, the user's abbreviation (his zone
// code, which names his counter file) and the company name (VELDRIN's own TIR band).
struct ResaScope {
    QString droitZone;
    QString zoneProfil;
    QString userAbr;
    QString nomSte;
};
ResaScope scope_from_context();  // the signed-in user's (kv::gv())

// The band of the lists: the profile zone's reservation band when the profile works by zone
// ("O"), none otherwise or for a zone without a band ("X").
std::optional<data::NumberBand> list_band(const ResaScope& scope);
// The list condition on a number field ("resa_no", "int_resa_num"); empty without a band.
data::SqlCondition list_band_condition(const ResaScope& scope, const QString& field);
// The select of the reservation lists, without its order: every reservation not deleted
// ("SUPPRIME"), within the list band.
data::SqlCondition list_select(const ResaScope& scope);

// The counter request of a new reservation: "numerotation_res.mdb" when droit_zone is "N",
// otherwise the file of the user's abbreviation; the number must stay in the list band, so
// that a reservation never leaves the list of the user who made it.
data::NumberRequest number_request(const QString& dataFolder, const ResaScope& scope);
// The refusal of a missing "RES" counter row.
QString missing_counter_message();

// "dd/mm/yyyy" -> "yyyymmdd" (characters 7-10, 4-5, 1-2): "________" for the empty mask.
QString date_key(const QString& date);
// A reservation number as queries use it: eight digits; a text that is not a number is kept.
QString resa_number(const QString& number);
// A line number on three digits ("001"); a text that is not a number is kept.
QString line_number(const QString& number);
// A date "dd/mm/yyyy" plus one day, "dd/mm/yyyy"; empty when the date is not valid.
QString day_after(const QString& date);

constexpr const char* kEmptyDate = "__/__/____";
constexpr const char* kEmptyHour = "__:__";
constexpr const char* kDeleted = "SUPPRIME";

// The header of a reservation card.
struct ResaHeader {
    QString num_clt = QStringLiteral("999999");
    QString nom_clt;
    QString nom_emetteur;
    QString date = QString::fromLatin1(kEmptyDate);
    QString liv_date = QString::fromLatin1(kEmptyDate);
    QString liv_heure = QString::fromLatin1(kEmptyHour);
    QString liv_lieu_num = QStringLiteral("999999");
    QString liv_lieu_nom;
    std::array<QString, 5> liv_lieu_ad;
    QString retour_date = QString::fromLatin1(kEmptyDate);
    QString retour_lieu_nom;
    std::array<QString, 5> retour_lieu_ad;
};
ResaHeader read_header(const db::Recordset& row);
// The checks of the save, in order; the message of the first that fails, or empty.
QString header_refusal(const ResaHeader& header);

// A new reservation: its number taken from the counter inside the transaction that writes the
// row (a failed write gives it back). Returns the eight-digit number; NumberingError when no
// number can be given (missing counter row: text() is missing_counter_message()).
QString create_reservation(const db::Database& resa, const data::NumberRequest& request, const ResaHeader& h);

enum class UpdateResult { Saved, Missing, Deleted };
// Writes the header of a stored reservation. A reservation marked deleted meanwhile (on another
// workstation) is not brought back: Deleted, nothing written. With the card as it was loaded
// (header_card), a header changed meanwhile refuses the save (CardChanged, nothing written);
// once saved, the card is taken again as it is now stored.
UpdateResult update_reservation(const db::Database& resa, const QString& no, const ResaHeader& h,
                                data::LoadedCard* loaded = nullptr);

// The reservation's card as a desk shows it: its header row as the recordset on it holds it
// (the current row), or as it is stored now. The intervention and the equipment line cards
// likewise, on their rows.
data::LoadedCard header_card(const db::Recordset& row);
data::LoadedCard header_card(const db::Database& resa, const QString& no);
data::LoadedCard intervention_card(const db::Recordset& row);
data::LoadedCard material_card(const db::Recordset& row);

// Refuses (data::CardChanged, the reservation named) a reservation deleted at another desk or
// gone: a line or a loan written under it is refused. Called inside the write's transaction.
void check_takes_lines(const db::Database& resa, const QString& n);

// Marks the reservation deleted, removes its equipment lines and marks its interventions
// deleted, in one transaction. False when the reservation is not found.
bool delete_reservation(const db::Database& resa, const QString& no);

// A copy of the reservation `sourceNo` under a new number: the header given (the card's,
// showing the source) with no delivery hour and no pick-up date, and the source's equipment
// lines renumbered from "001" and not available; the interventions are not copied. One
// transaction with the counter. Returns the new eight-digit number.
QString duplicate_reservation(const db::Database& resa, const data::NumberRequest& request,
                              const QString& sourceNo, const ResaHeader& h);

// The interventions of the reservation numbered `n` (resa_number()), the latest first, or
// sorted on `sortField` when one is given (a field of the window's own columns, never typed
// text); its equipment lines in their order.
db::Recordset open_interventions(const db::Database& resa, const QString& n, const QString& sortField = QString());
db::Recordset open_materials(const db::Database& resa, const QString& n);

// Interventions.
struct InterventionEntry {
    QString date = QString::fromLatin1(kEmptyDate);
    QString surgeonCode;  // three characters
    QString surgeonName;
    std::array<QString, 5> mats;  // line numbers of the reservation's equipment lines, or empty
};
// The planning mark of an intervention: "O" when it names at least one existing line and all
// the lines it names are available, "N" otherwise.
QString planning_mark(const db::Database& resa, const QString& no, const std::array<QString, 5>& mats);
// Adds an intervention with the next line number (deleted ones count); returns the line. A
// reservation deleted (or gone) meanwhile takes no line: CardChanged (Removed), nothing written;
// the changes of its lines are refused the same way.
QString add_intervention(const db::Database& resa, const QString& no, const InterventionEntry& e);
// Changes a stored intervention; false when it is gone. With its card as loaded
// (intervention_card), one changed meanwhile is refused (CardChanged, nothing written).
bool change_intervention(const db::Database& resa, const QString& no, const QString& lig,
                         const InterventionEntry& e, const data::LoadedCard* loaded = nullptr);
// Marks an intervention deleted (surgeon "999" "SUPPRIME", no material); false when gone.
bool delete_intervention(const db::Database& resa, const QString& no, const QString& lig);
// The pick-up date after the interventions not deleted: the day after the latest one, or the
// empty date when there is none.
QString pickup_after_interventions(const db::Database& resa, const QString& no);

// Equipment lines.
struct MaterialEntry {
    QString ref;
    QString lib;
    QString frsCod;
    QString frsNom;
    bool dispo = false;
    QString memo;
};
// Lines of a designation: one more than its line breaks (a break at the end counts an empty
// line).
int designation_lines(const QString& text);
constexpr int kMaxDesignationLines = 9;
// Adds an equipment line with the next number; under a reservation deleted (or gone) meanwhile,
// CardChanged (Removed) and nothing written.
QString add_material(const db::Database& resa, const QString& no, const MaterialEntry& e);
// Changes a stored line; false when it is gone. With its card as loaded (material_card), a line
// changed meanwhile is refused (CardChanged, nothing written).
bool change_material(const db::Database& resa, const QString& no, const QString& lig, const MaterialEntry& e,
                     const data::LoadedCard* loaded = nullptr);
bool delete_material(const db::Database& resa, const QString& no, const QString& lig);

// The availability roll-up of a reservation, in one transaction: slots naming a line that no
// longer exists are emptied, every intervention gets its planning mark, and the reservation its
// equipment summary (references joined by "/ ", at most 50 characters) and its availability
// ("O" when every line is available, or when it has none).
void maj_dispo(const db::Database& resa, const QString& no);

// The reception window's work database: this desk's own copy of the user's
// "resa/tri_resa.mdb" (data::open_desk_work_database), so that two sign-ins of one user each
// enter their own intervention's rows.
db::Database open_loan_work(const QString& userFolder);
// Empties strtri and adds one row per filled material slot of the intervention row `i`, in the
// slots' order (its confirmation, dates; the print marks empty), in one transaction.
void fill_loan_work(const db::Database& work, const db::Recordset& intervention);

}  // namespace kv::reservation
