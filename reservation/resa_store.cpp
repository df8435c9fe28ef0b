/*
 * Keeps reservations in three tables: headers in strresa, equipment lines in strmateriel, and
 * interventions in strintervention, which point to equipment lines through five slots. Numbers are
 * matched as text, so resa_number and line_number give them their stored width before a query.
 * Writes of several steps run in one transaction, and a LoadedCard passed by the caller is checked
 * inside it. Deleted reservations and interventions keep their rows under a mark, while equipment
 * lines are really removed. maj_dispo recomputes what depends on the equipment lines; the writing
 * functions here do not call it.
 */
#include "reservation/resa_store.h"

#include "data/desk_work.h"
#include "shell/QV_variable.h"

#include <QStringList>

namespace kv::reservation {
namespace {

// Pairs fields and values by position. Table and field names go into the statement text, where a
// bound value cannot stand, so they have to be names fixed in the code.
void insert_row(const db::Database& d, const QString& table, const QStringList& fields, const QVariantList& values) {
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i) marks << QStringLiteral("?");
    d.execute(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, fields.join(','), marks.join(',')), values);
}

// header_values gives its values in exactly this order, and the two must change together.
// Creation, duplication, update and the header's LoadedCard share this list, which leaves out
// resa_no, resa_frs_dispo and resa_mat_ref.
QStringList header_fields() {
    QStringList f = {"resa_num_clt", "resa_nom_clt",      "resa_nom_emetteur", "resa_date",
                     "resa_date_tri", "resa_liv_date",    "resa_liv_date_tri", "resa_liv_heure",
                     "resa_liv_lieu_num", "resa_liv_lieu_nom"};
    for (int i = 1; i <= 5; ++i) f << QStringLiteral("resa_liv_lieu_ad%1").arg(i);
    f << "resa_retour_date" << "resa_retour_date_tri" << "resa_retour_lieu_nom";
    for (int i = 1; i <= 5; ++i) f << QStringLiteral("resa_retour_lieu_ad%1").arg(i);
    return f;
}

// A date or hour box is stored as it shows, its empty mask included ("__/__/____" with the key
// "________", "__:__"); a text left empty is that mask, and so is a field an earlier version
// stored empty when it is read back.
QString shown(const QString& stored, const char* emptyMask) {
    return stored.isEmpty() ? QString::fromLatin1(emptyMask) : stored;
}

QVariantList header_values(const ResaHeader& h) {
    // The mask goes in before the key is derived, so that a date and its key come from the same
    // text.
    const QString date = shown(h.date, kEmptyDate);
    const QString delivery = shown(h.liv_date, kEmptyDate);
    const QString pickup = shown(h.retour_date, kEmptyDate);
    QVariantList v = {h.num_clt,  h.nom_clt,          h.nom_emetteur,                date,         date_key(date),
                      delivery,   date_key(delivery), shown(h.liv_heure, kEmptyHour), h.liv_lieu_num, h.liv_lieu_nom};
    for (const QString& a : h.liv_lieu_ad) v << a;
    v << pickup << date_key(pickup) << h.retour_lieu_nom;
    for (const QString& a : h.retour_lieu_ad) v << a;
    return v;
}

QString next_line(const db::Database& d, const QString& table, const QString& numField, const QString& ligField,
                  const QString& no) {
    // The cast makes the maximum numeric rather than alphabetical. No line yet gives "001", a
    // highest line "009" gives "010". Both callers run this in the transaction that inserts the
    // line. When the highest equipment line is deleted its number is given out again;
    // interventions keep their rows, so theirs is not.
    const QVariant last = d.scalar(QStringLiteral("select max(cast(%1 as integer)) from %2 where %3 = ?")
                                       .arg(ligField, table, numField),
                                   {no});
    return QStringLiteral("%1").arg(last.toLongLong() + 1, 3, 10, QLatin1Char('0'));
}

}  // namespace

ResaScope scope_from_context() {
    const auto& g = gv();
    return {g.droit_zone, g.zone_profil, g.user_abr, g.nom_ste};
}

std::optional<data::NumberBand> list_band(const ResaScope& scope) {
    // Only "O" ties the desk to a zone; with another value there is no band and the list is not
    // narrowed.
    if (scope.droitZone != QLatin1String("O")) return std::nullopt;
    return data::reservation_zone_band(scope.zoneProfil, scope.nomSte);
}

data::SqlCondition list_band_condition(const ResaScope& scope, const QString& field) {
    // Without a band `sql` stays empty, which callers test before they add their " and ".
    if (const auto band = list_band(scope)) return data::band_condition(*band, field);
    return {};
}

data::SqlCondition list_select(const ResaScope& scope) {
    data::SqlCondition q;
    q.sql = QStringLiteral("Select * from strresa where resa_nom_clt <> 'SUPPRIME'");
    const data::SqlCondition band = list_band_condition(scope, QStringLiteral("resa_no"));
    if (!band.sql.isEmpty()) {
        q.sql += QStringLiteral(" and ") + band.sql;
        q.params = band.params;
    }
    return q;
}

QString missing_counter_message() { return QStringLiteral("la numérotation des réservations n'est pas paramétrée"); }

data::NumberRequest number_request(const QString& dataFolder, const ResaScope& scope) {
    // The request carries the same band as the list, so numbering and list work from one range.
    data::NumberRequest r;
    r.dataFolder = dataFolder;
    r.kind = QStringLiteral("RES");
    r.yearless = true;
    r.zone = data::numbering_zone(scope.droitZone, scope.userAbr);
    r.missingCounterText = missing_counter_message();
    r.ownBand = true;
    r.band = list_band(scope);
    return r;
}

// Turns "05/11/2031" into "20311105", so that comparing the texts compares the dates. The empty
// mask and a text shorter than ten characters both give "________", which sorts after keys made of
// digits.
QString date_key(const QString& date) {
    if (date.size() < 10) return QString(8, QLatin1Char('_'));
    return date.mid(6, 4) + date.mid(3, 2) + date.mid(0, 2);
}

// Pads to the eight digits the tables store: "42" gives "00000042". A text that is not a number,
// or is negative, comes back just trimmed, and a longer number is not cut.
QString resa_number(const QString& number) {
    bool ok = false;
    const qlonglong n = number.trimmed().toLongLong(&ok);
    if (!ok || n < 0) return number.trimmed();
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

QString line_number(const QString& number) {
    bool ok = false;
    const qlonglong n = number.trimmed().toLongLong(&ok);
    if (!ok || n < 0) return number.trimmed();
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// QDate carries over month and year ends: "31/12/2031" gives "01/01/2032". The empty mask or an
// impossible date gives an empty text.
QString day_after(const QString& date) {
    const QDate d = QDate::fromString(date, QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.addDays(1).toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The way back from header_values, without the _tri keys: those are derived again from the dates
// when the header is written.
ResaHeader read_header(const db::Recordset& r) {
    ResaHeader h;
    h.num_clt = r.text("resa_num_clt");
    h.nom_clt = r.text("resa_nom_clt");
    h.nom_emetteur = r.text("resa_nom_emetteur");
    h.date = shown(r.text("resa_date"), kEmptyDate);
    h.liv_date = shown(r.text("resa_liv_date"), kEmptyDate);
    h.liv_heure = shown(r.text("resa_liv_heure"), kEmptyHour);
    h.liv_lieu_num = r.text("resa_liv_lieu_num");
    h.liv_lieu_nom = r.text("resa_liv_lieu_nom");
    for (int i = 0; i < 5; ++i) h.liv_lieu_ad[i] = r.text(QStringLiteral("resa_liv_lieu_ad%1").arg(i + 1));
    h.retour_date = shown(r.text("resa_retour_date"), kEmptyDate);
    h.retour_lieu_nom = r.text("resa_retour_lieu_nom");
    for (int i = 0; i < 5; ++i) h.retour_lieu_ad[i] = r.text(QStringLiteral("resa_retour_lieu_ad%1").arg(i + 1));
    return h;
}

// Returns the first reason against saving, or an empty text when there is none. An absent date is
// recognised by its mask, so the header must come in the form read_header gives.
QString header_refusal(const ResaHeader& h) {
    const QString empty = QString::fromLatin1(kEmptyDate);
    if (h.date == empty || h.liv_date == empty || h.nom_emetteur.trimmed().isEmpty())
        return QStringLiteral("des zones obligatoires ne sont pas renseignées");
    if (date_key(h.liv_date) < date_key(h.date)) return QStringLiteral("Date de livraison < date de réservation");
    // The pick-up date may stay unknown; once given, it may fall on the delivery day but not
    // before it.
    if (h.retour_date != empty && date_key(h.retour_date) < date_key(h.liv_date))
        return QStringLiteral("Date d'enlèvement < date de livraison");
    return QString();
}

QString create_reservation(const db::Database& resa, const data::NumberRequest& request, const ResaHeader& h) {
    QString no;
    // The row is inserted inside the callback, under the number just taken; `no` carries its
    // eight-digit form out to the caller.
    data::take_number_and_write(resa, request, [&](const QString& number) {
        no = resa_number(number);
        QStringList f = header_fields();
        QVariantList v = header_values(h);
        // Availability and joined references get plain starting values here; maj_dispo sets them
        // from the equipment lines.
        f << "resa_no" << "resa_frs_dispo" << "resa_mat_ref";
        v << no << QStringLiteral("N") << QString();
        insert_row(resa, QStringLiteral("strresa"), f, v);
    });
    return no;
}

namespace {
// The columns handed to an intervention's card. int_ok_planning and the loan fields are not among
// them, so a new planning mark alone lies outside what the card holds.
const QStringList& intervention_fields() {
    static const QStringList f = {"int_resa_date", "int_resa_chirurgien", "int_resa_chirurgien_nom", "int_resa_mat1",
                                  "int_resa_mat2", "int_resa_mat3",       "int_resa_mat4",           "int_resa_mat5"};
    return f;
}
const QStringList& material_fields() {
    static const QStringList f = {"mat_resa_ref", "mat_resa_lib", "mat_frs_cod", "mat_frs_nom", "mat_frs_dispo", "mat_memo"};
    return f;
}
data::CardName header_name(const QString& no) {
    return data::CardName::feminine(QStringLiteral("La réservation ") + resa_number(no));
}
}  // namespace

// A line is written only under a reservation that still stands: one deleted at another desk
// (marked "SUPPRIME") or gone takes no more lines, checked in the line's own transaction.
void check_takes_lines(const db::Database& resa, const QString& n) {
    // A header that is gone gives an invalid value and ends in the same exception as a deleted
    // one. Callers run this before they write their line; the card below is built just for the
    // text of the message.
    const QVariant name = resa.scalar(QStringLiteral("select resa_nom_clt from strresa where resa_no = ? order by rowid limit 1"),
                                      {n});
    if (name.isValid() && name.toString() != QLatin1String(kDeleted)) return;
    const data::LoadedCard card(header_name(n));
    throw data::CardChanged(data::LoadedCard::State::Removed, card.removedText());
}

// Works from a row already open. The overload below reads the row itself, which update_reservation
// uses to pick up what it has just written.
data::LoadedCard header_card(const db::Recordset& row) {
    data::LoadedCard card(header_name(row.text("resa_no")));
    return card.add(row, QStringLiteral("strresa"), {QStringLiteral("resa_no")}, header_fields());
}

data::LoadedCard header_card(const db::Database& resa, const QString& no) {
    data::LoadedCard card(header_name(no));
    return card.read(resa, QStringLiteral("strresa"), {QStringLiteral("resa_no")}, {resa_number(no)}, header_fields());
}

// Reservation and line number together identify a line, since line numbers start again at "001" in
// each reservation.
data::LoadedCard intervention_card(const db::Recordset& row) {
    data::LoadedCard card(data::CardName::feminine(QStringLiteral("L'intervention %1 de la réservation %2")
                                                       .arg(row.text("int_resa_lig"), resa_number(row.text("int_resa_num")))));
    return card.add(row, QStringLiteral("strintervention"), {QStringLiteral("int_resa_num"), QStringLiteral("int_resa_lig")},
                    intervention_fields());
}

data::LoadedCard material_card(const db::Recordset& row) {
    data::LoadedCard card(data::CardName::masculine(QStringLiteral("Le matériel %1 de la réservation %2")
                                                        .arg(row.text("mat_resa_lig"), resa_number(row.text("mat_resa_num")))));
    return card.add(row, QStringLiteral("strmateriel"), {QStringLiteral("mat_resa_num"), QStringLiteral("mat_resa_lig")},
                    material_fields());
}

UpdateResult update_reservation(const db::Database& resa, const QString& no, const ResaHeader& h,
                                data::LoadedCard* loaded) {
    data::LoadedCard written;
    const UpdateResult result = db::in_transaction(resa, [&] {
        const QVariant name = resa.scalar(QStringLiteral("select resa_nom_clt from strresa where resa_no = ?"),
                                          {resa_number(no)});
        // A missing or deleted header is returned as a result before the card is checked, so
        // neither is reported as a changed card.
        if (!name.isValid()) return UpdateResult::Missing;
        if (name.toString() == QLatin1String(kDeleted)) return UpdateResult::Deleted;
        if (loaded) loaded->check(resa);
        QStringList sets;
        for (const QString& f : header_fields()) sets << f + QStringLiteral(" = ?");
        QVariantList v = header_values(h);
        v << resa_number(no);
        resa.execute(QStringLiteral("update strresa set %1 where resa_no = ?").arg(sets.join(',')), v);
        // Read back inside the transaction, so the new card shows this write and not a later one
        // by another desk.
        if (loaded) written = header_card(resa, no);
        return UpdateResult::Saved;
    });
    // Committed: the header as this desk wrote it is the card from now on.
    if (loaded && result == UpdateResult::Saved) *loaded = written;
    return result;
}

bool delete_reservation(const db::Database& resa, const QString& no) {
    const QString n = resa_number(no);
    return db::in_transaction(resa, [&] {
        // The header row stays, with the mark in place of the client's name, by which list_select
        // and check_takes_lines recognise it. When no header matches, the other two tables are not
        // touched.
        if (resa.execute(QStringLiteral("update strresa set resa_nom_clt = ? where resa_no = ?"),
                         {QString::fromLatin1(kDeleted), n}) == 0)
            return false;
        resa.execute(QStringLiteral("delete from strmateriel where mat_resa_num = ?"), {n});
        // The interventions stay too, marked as delete_intervention marks them. Their slots are
        // emptied because the equipment lines they point to have just been deleted.
        resa.execute(QStringLiteral("update strintervention set int_resa_chirurgien = '999', "
                                    "int_resa_chirurgien_nom = ?, int_resa_mat1 = '', int_resa_mat2 = '', "
                                    "int_resa_mat3 = '', int_resa_mat4 = '', int_resa_mat5 = '' "
                                    "where int_resa_num = ?"),
                     {QString::fromLatin1(kDeleted), n});
        return true;
    });
}

QString duplicate_reservation(const db::Database& resa, const data::NumberRequest& request,
                              const QString& sourceNo, const ResaHeader& source) {
    // The header comes from the caller, the equipment lines from the table under sourceNo;
    // interventions are not copied. Delivery hour and pick-up date start as unknown.
    ResaHeader h = source;
    h.liv_heure = QString::fromLatin1(kEmptyHour);
    h.retour_date = QString::fromLatin1(kEmptyDate);
    QString no;
    data::take_number_and_write(resa, request, [&](const QString& number) {
        no = resa_number(number);
        QStringList f = header_fields();
        QVariantList v = header_values(h);
        f << "resa_no";
        v << no;
        insert_row(resa, QStringLiteral("strresa"), f, v);
        // The lines are numbered afresh, which closes gaps: source lines "001" and "003" become
        // "001" and "002". Each starts as not available, whatever the source line says.
        int lig = 0;
        for (db::Recordset m = resa.openRecordset(
                 QStringLiteral("select * from strmateriel where mat_resa_num = ? order by mat_resa_lig"),
                 {resa_number(sourceNo)});
             !m.eof(); m.moveNext())
            insert_row(resa, QStringLiteral("strmateriel"),
                       {"mat_resa_num", "mat_resa_lig", "mat_resa_ref", "mat_resa_lib", "mat_frs_cod", "mat_frs_nom",
                        "mat_frs_dispo", "mat_memo"},
                       {no, QStringLiteral("%1").arg(++lig, 3, 10, QLatin1Char('0')), m.text("mat_resa_ref"),
                        m.text("mat_resa_lib"), m.text("mat_frs_cod"), m.text("mat_frs_nom"), QStringLiteral("N"),
                        m.text("mat_memo")});
    });
    return no;
}

QString planning_mark(const db::Database& resa, const QString& no, const std::array<QString, 5>& mats) {
    // "O" needs at least one chosen line, and all chosen lines available: with "001" available and
    // "002" not, chosen is 2, available is 1 and the mark is "N". An empty slot, or one whose line
    // is not found, counts on neither side.
    int chosen = 0, available = 0;
    for (const QString& m : mats) {
        if (m.isEmpty()) continue;
        const QVariant dispo = resa.scalar(
            QStringLiteral("select mat_frs_dispo from strmateriel where mat_resa_num = ? and mat_resa_lig = ?"),
            {resa_number(no), m});
        if (!dispo.isValid()) continue;
        ++chosen;
        if (dispo.toString() == QLatin1String("O")) ++available;
    }
    return chosen > 0 && chosen == available ? QStringLiteral("O") : QStringLiteral("N");
}

namespace {
void write_intervention(const db::Database& resa, const QString& no, const QString& lig, const InterventionEntry& e) {
    // The values follow the statement: ten columns, then the two keys. The planning mark is worked
    // out from the slots being written, not from the stored ones, so it fits the new choice. `lig`
    // is used as given and must already have its three digits.
    QVariantList v = {e.date, date_key(e.date), e.surgeonCode, e.surgeonName};
    for (const QString& m : e.mats) v << m;
    v << planning_mark(resa, no, e.mats) << resa_number(no) << lig;
    resa.execute(QStringLiteral("update strintervention set int_resa_date = ?, int_resa_date_tri = ?, "
                                "int_resa_chirurgien = ?, int_resa_chirurgien_nom = ?, int_resa_mat1 = ?, "
                                "int_resa_mat2 = ?, int_resa_mat3 = ?, int_resa_mat4 = ?, int_resa_mat5 = ?, "
                                "int_ok_planning = ? where int_resa_num = ? and int_resa_lig = ?"),
                 v);
}
}  // namespace

QString add_intervention(const db::Database& resa, const QString& no, const InterventionEntry& e) {
    const QString n = resa_number(no);
    return db::in_transaction(resa, [&] {
        check_takes_lines(resa, n);
        const QString lig = next_line(resa, "strintervention", "int_resa_num", "int_resa_lig", n);
        QStringList f = {"int_resa_num", "int_resa_lig"};
        QVariantList v = {n, lig};
        // write_intervention does not set the loan fields, so those of all five slots are laid out
        // blank here.
        for (const char* p : {"int_acc_pret", "int_acc_dat", "int_ver_dat"})
            for (int i = 1; i <= 5; ++i) {
                f << QString::fromLatin1(p) + QString::number(i);
                v << QString();
            }
        // The bare row goes in first, because write_intervention is an update and needs a row to
        // find.
        insert_row(resa, QStringLiteral("strintervention"), f, v);
        write_intervention(resa, n, lig, e);
        return lig;
    });
}

bool change_intervention(const db::Database& resa, const QString& no, const QString& lig,
                         const InterventionEntry& e, const data::LoadedCard* loaded) {
    return db::in_transaction(resa, [&] {
        // The slots are compared below with the row as it stands now, not as the caller loaded it.
        // A line without a row returns false before the other checks.
        db::Recordset stored =
            resa.openRecordset(QStringLiteral("select * from strintervention where int_resa_num = ? and int_resa_lig = ?"),
                               {resa_number(no), line_number(lig)});
        if (stored.eof()) return false;
        check_takes_lines(resa, resa_number(no));
        if (loaded) loaded->check(resa);
        // A slot given another material loses the loan confirmation and the dates of the one it
        // held: they belong to that material.
        QStringList cleared;
        // Slots are compared by position: exchanging "001" and "002" between two slots clears the
        // loan fields of both, while a slot left alone keeps its own.
        for (int s = 1; s <= 5; ++s) {
            if (stored.text(QStringLiteral("int_resa_mat%1").arg(s)) == e.mats[static_cast<size_t>(s - 1)]) continue;
            for (const char* p : {"int_acc_pret", "int_acc_dat", "int_ver_dat"})
                cleared << QStringLiteral("%1%2 = ''").arg(QString::fromLatin1(p)).arg(s);
        }
        stored.close();
        // With no slot changed the set list would be empty and the statement invalid.
        if (!cleared.isEmpty())
            resa.execute(QStringLiteral("update strintervention set %1 where int_resa_num = ? and int_resa_lig = ?")
                             .arg(cleared.join(QStringLiteral(", "))),
                         {resa_number(no), line_number(lig)});
        write_intervention(resa, no, line_number(lig), e);
        return true;
    });
}

bool delete_intervention(const db::Database& resa, const QString& no, const QString& lig) {
    // Marks the row instead of removing it, so next_line does not give its number out again.
    // int_ok_planning keeps its value here. The result tells whether a row was found.
    return resa.execute(QStringLiteral("update strintervention set int_resa_chirurgien = '999', "
                                       "int_resa_chirurgien_nom = ?, int_resa_mat1 = '', int_resa_mat2 = '', "
                                       "int_resa_mat3 = '', int_resa_mat4 = '', int_resa_mat5 = '' "
                                       "where int_resa_num = ? and int_resa_lig = ?"),
                        {QString::fromLatin1(kDeleted), resa_number(no), line_number(lig)}) > 0;
}

QString pickup_after_interventions(const db::Database& resa, const QString& no) {
    // The latest date is found through the sortable key, since dd/mm/yyyy texts do not sort by
    // time. Deleted interventions do not count. One still without a date has the key "________",
    // which sorts above digits, so the pick-up date stays unknown as well.
    const QVariant latest = resa.scalar(QStringLiteral("select int_resa_date from strintervention where int_resa_num = ? "
                                                       "and int_resa_chirurgien_nom <> ? "
                                                       "order by int_resa_date_tri desc limit 1"),
                                        {resa_number(no), QString::fromLatin1(kDeleted)});
    if (!latest.isValid()) return QString::fromLatin1(kEmptyDate);
    const QString next = day_after(latest.toString());
    return next.isEmpty() ? QString::fromLatin1(kEmptyDate) : next;
}

int designation_lines(const QString& text) {
    // A text without a break, even an empty one, is one line; "A\r\nB\nC" counts three.
    int lines = 1;
    for (int i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('\r')) {
            ++lines;
            ++i;  // the line feed of the pair
        } else if (text.at(i) == QLatin1Char('\n')) {
            ++lines;  // a bare line feed, as a multi-line box gives it
        }
    return lines;
}

namespace {
QVariantList material_values(const MaterialEntry& e) {
    // The order is that of the columns in add_material and change_material; the first puts the two
    // keys before these values, the second after them.
    return {e.ref, e.lib, e.frsCod, e.frsNom, e.dispo ? QStringLiteral("O") : QStringLiteral("N"), e.memo};
}
}  // namespace

QString add_material(const db::Database& resa, const QString& no, const MaterialEntry& e) {
    const QString n = resa_number(no);
    return db::in_transaction(resa, [&] {
        check_takes_lines(resa, n);
        const QString lig = next_line(resa, "strmateriel", "mat_resa_num", "mat_resa_lig", n);
        QVariantList v = {n, lig};
        v += material_values(e);
        insert_row(resa, QStringLiteral("strmateriel"),
                   {"mat_resa_num", "mat_resa_lig", "mat_resa_ref", "mat_resa_lib", "mat_frs_cod", "mat_frs_nom",
                    "mat_frs_dispo", "mat_memo"},
                   v);
        return lig;
    });
}

bool change_material(const db::Database& resa, const QString& no, const QString& lig, const MaterialEntry& e,
                     const data::LoadedCard* loaded) {
    QVariantList v = material_values(e);
    v << resa_number(no) << line_number(lig);
    return db::in_transaction(resa, [&] {
        check_takes_lines(resa, resa_number(no));
        // A line removed meanwhile is no change of this card: the save says it is gone.
        if (loaded && loaded->state(resa) == data::LoadedCard::State::Changed) loaded->check(resa);
        return resa.execute(QStringLiteral("update strmateriel set mat_resa_ref = ?, mat_resa_lib = ?, mat_frs_cod = ?, "
                                           "mat_frs_nom = ?, mat_frs_dispo = ?, mat_memo = ? "
                                           "where mat_resa_num = ? and mat_resa_lig = ?"),
                            v) > 0;
    });
}

bool delete_material(const db::Database& resa, const QString& no, const QString& lig) {
    // Slots that still name the line are left as they are: maj_dispo empties them, and until then
    // planning_mark skips them.
    return resa.execute(QStringLiteral("delete from strmateriel where mat_resa_num = ? and mat_resa_lig = ?"),
                        {resa_number(no), line_number(lig)}) > 0;
}

void maj_dispo(const db::Database& resa, const QString& no) {
    // Recomputes in one transaction what is derived from the equipment lines: first the slots and
    // planning mark of each intervention, then the joined references and the availability in the
    // header. Rows are rewritten even when nothing changed.
    const QString n = resa_number(no);
    db::in_transaction(resa, [&] {
        // The lines of the reservation: number -> available.
        QHash<QString, bool> lines;
        QStringList refs;
        int available = 0;
        for (db::Recordset m = resa.openRecordset(
                 QStringLiteral("select mat_resa_lig, mat_resa_ref, mat_frs_dispo from strmateriel "
                                "where mat_resa_num = ? order by mat_resa_lig"),
                 {n});
             !m.eof(); m.moveNext()) {
            const bool dispo = m.text("mat_frs_dispo") == QLatin1String("O");
            lines.insert(m.text("mat_resa_lig"), dispo);
            refs << m.text("mat_resa_ref").trimmed();
            if (dispo) ++available;
        }
        // The new state of one intervention, held back until the recordset has been read through,
        // so that the table is not updated while it is being walked.
        struct Fix {
            qint64 rowid;
            std::array<QString, 5> mats;
            QString mark;
        };
        std::vector<Fix> fixes;
        for (db::Recordset i = resa.openRecordset(
                 QStringLiteral("select rowid, * from strintervention where int_resa_num = ? "
                                "order by int_resa_date_tri desc"),
                 {n});
             !i.eof(); i.moveNext()) {
            Fix f{i.value("rowid").toLongLong(), {}, {}};
            // The rule of planning_mark again, answered here from `lines` without a query for each
            // slot.
            int chosen = 0, ok = 0;
            for (int s = 0; s < 5; ++s) {
                const QString m = i.text(QStringLiteral("int_resa_mat%1").arg(s + 1));
                if (m.isEmpty()) continue;
                const auto it = lines.constFind(m);
                if (it == lines.constEnd()) continue;  // a line that no longer exists: emptied
                // A slot keeps its position, because the loan fields are numbered by slot: "001",
                // "004", "002" with line "004" gone becomes "001", "", "002".
                f.mats[s] = m;
                ++chosen;
                if (it.value()) ++ok;
            }
            f.mark = chosen > 0 && chosen == ok ? QStringLiteral("O") : QStringLiteral("N");
            fixes.push_back(f);
        }
        for (const Fix& f : fixes)
            resa.execute(QStringLiteral("update strintervention set int_resa_mat1 = ?, int_resa_mat2 = ?, "
                                        "int_resa_mat3 = ?, int_resa_mat4 = ?, int_resa_mat5 = ?, "
                                        "int_ok_planning = ? where rowid = ?"),
                         {f.mats[0], f.mats[1], f.mats[2], f.mats[3], f.mats[4], f.mark, f.rowid});
        // References "AB12" and "C3" become "AB12/ C3", in line order; the header keeps the first
        // 50 characters.
        const QString joined = refs.join(QStringLiteral("/ "));
        resa.execute(QStringLiteral("update strresa set resa_mat_ref = ?, resa_frs_dispo = ? where resa_no = ?"),
                     {joined.left(50), available == lines.size() ? QStringLiteral("O") : QStringLiteral("N"), n});
    });
}

db::Recordset open_interventions(const db::Database& resa, const QString& n, const QString& sortField) {
    // A column name cannot be a bound value, so sortField becomes part of the statement and has to
    // be a column of the table. `n` is matched as given, here and in open_materials, so it must
    // already have its eight digits.
    if (!sortField.isEmpty())
        return resa.openRecordset(QStringLiteral("select * from strintervention where int_resa_num = ? Order By ") + sortField,
                                  {n});
    return resa.openRecordset(
        QStringLiteral("select * from strintervention where int_resa_num = ? order by int_resa_date_tri DESC, rowid"), {n});
}

db::Recordset open_materials(const db::Database& resa, const QString& n) {
    return resa.openRecordset(QStringLiteral("select * from strmateriel where mat_resa_num = ? order by mat_resa_lig"), {n});
}

db::Database open_loan_work(const QString& userFolder) {
    return data::open_desk_work_database(userFolder, QStringLiteral("resa/tri_resa.mdb"));
}

void fill_loan_work(const db::Database& work, const db::Recordset& i) {
    db::in_transaction(work, [&] {
        // The work table holds one intervention at a time, so the rows of the previous one go
        // first. `i` is read where it stands and is not moved; it must be on a row.
        work.execute(QStringLiteral("delete from strtri"));
        for (int s = 1; s <= 5; ++s) {
            const QString m = i.text(QStringLiteral("int_resa_mat%1").arg(s));
            if (m.isEmpty()) continue;
            // The slot's own number is not kept: print_letter finds the slot again from the
            // material number. acc_imp and ver_imp start empty for each row.
            work.execute(QStringLiteral("insert into strtri (mat_num, mat_acc, dat_acc, acc_imp, dat_verif, ver_imp) "
                                        "values (?, ?, ?, '', ?, '')"),
                         {m, i.text(QStringLiteral("int_acc_pret%1").arg(s)), i.text(QStringLiteral("int_acc_dat%1").arg(s)),
                          i.text(QStringLiteral("int_ver_dat%1").arg(s))});
        }
    });
}

}  // namespace kv::reservation
