/*
 * Moves all or part of a sub-lot's units to a new status by rewriting two tables together. A unit
 * in strproduit belongs to the step in strsuivilot whose suivi_chrono and suivi_num equal its
 * etat_chrono and etat_num, so neither table may change without the other. The values current_step
 * reads come back in the StatusChange and are compared with the row reread inside the transaction.
 * Refusals leave through refuse, whose flag tells the window whether correcting the typed values
 * can help.
 */
#include "products/suivilot_status.h"

#include "platform/ui/numbers.h"
#include "products/suivilot_list.h"

#include <cmath>

namespace kv::products {

namespace {

// current_step spells this state out inside its SQL text, so the two must be changed together.
const QString kCurrent = QStringLiteral("ENCOURS");
const QString kClosed = QStringLiteral("FIN");
const QString kNotRecorded =
    QStringLiteral("un problème est survenu, ce changement de statut n'est pas enregistré ");

// Pads to two digits: 7 gives "07" and 12 gives "12". Compared as text, padded numbers keep their
// numeric order, where a bare "10" would come before "9". From 100 on the result has three
// characters, which the limit of 99 in change_lot_status prevents.
QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Leaves ok false and the sub-lot and step empty, so a caller must test ok before it uses them.
StatusResult refuse(const QString& message, bool keepFrame) {
    StatusResult r;
    r.message = message;
    r.keepFrame = keepFrame;
    return r;
}

// The units of one step, in registration order.
const QString kStepUnits = QStringLiteral(
    "select rowid from strproduit where ref_art = ? and lot_art = ? and etat_chrono = ? "
    "and etat_num = ? order by imm_art limit ?");

}  // namespace

std::optional<LotStep> current_step(const db::Database& mondrel, const QString& ref,
                                    const QString& lot, const QString& chrono) {
    db::Recordset rs = mondrel.openRecordset(
        QStringLiteral("select * from strsuivilot where suivi_ref = ? and suivi_lot = ? and "
                       "suivi_chrono = ? and suivi_etat = 'ENCOURS' order by suivi_num"),
        {ref, lot, chrono});
    // A sub-lot without a current step is an ordinary answer, not an error; its follow-up may have
    // ended at the main depot.
    if (rs.eof()) return std::nullopt;
    // The rows are sorted by step number, so the last one is the highest.
    rs.moveLast();
    LotStep s;
    s.ref = rs.text(QStringLiteral("suivi_ref"));
    s.lot = rs.text(QStringLiteral("suivi_lot"));
    s.chrono = rs.text(QStringLiteral("suivi_chrono"));
    s.num = rs.text(QStringLiteral("suivi_num"));
    s.departure = rs.text(QStringLiteral("suivi_etat_dep"));
    s.arrival = rs.text(QStringLiteral("suivi_etat_arr"));
    s.derogation = rs.text(QStringLiteral("suivi_derog"));
    s.quantity = rs.number(QStringLiteral("suivi_qte"));
    return s;
}

std::optional<int> status_quantity(const QString& text, double stepQuantity) {
    // Read as every number box reads ("1 000" is a thousand); a whole number only.
    const std::optional<double> q = ui::parse_number(text);
    // The empty test must come first, since the others dereference the value. For a step of 50,
    // "1" and "50" pass, while "0", "51" and a number with a fraction give nothing.
    if (!q || *q != std::floor(*q) || *q < 1 || *q > stepQuantity) return std::nullopt;
    return static_cast<int>(*q);
}

StatusResult change_lot_status(const db::Database& mondrel, const StatusChange& c) {
    // What was typed, in the order the operator reads the refusals.
    if (c.to == QStringLiteral("000") || c.to.trimmed().isEmpty()) return refuse(QStringLiteral("veuillez choisir un dépôt"), true);
    if (c.to == c.from) return refuse(QStringLiteral("dépôt incohérent"), true);
    // Unreadable text counts as 0 here and falls through to the next check. For a step of 50, "60"
    // is refused here as too large, while "abc" and "0" get the message that names the valid
    // range.
    if (ui::parse_number(c.quantity).value_or(0) > c.stepQuantity)
        return refuse(QStringLiteral("quantité incohérente"), true);
    const std::optional<int> typed = status_quantity(c.quantity, c.stepQuantity);
    if (!typed)
        return refuse(QStringLiteral("Quantité incorrecte : saisissez un nombre entier de 1 à %1")
                          .arg(static_cast<qint64>(c.stepQuantity)),
                      true);
    const int q = *typed;

    // From here on, each way out must commit or roll back. The step is reread inside the
    // transaction so that the checks and the writes concern the same state.
    mondrel.beginTrans();
    try {
        // The sub-lot's steps; the last one is the step being closed.
        db::Recordset steps = mondrel.openRecordset(
            QStringLiteral("select * from strsuivilot where suivi_ref = ? and suivi_lot = ? and "
                           "suivi_chrono = ? order by suivi_num, rowid"),
            {c.ref, c.lot, c.chrono});
        if (steps.eof()) {
            mondrel.rollback();
            return refuse(kNotRecorded, false);
        }
        steps.moveLast();
        const QString C = steps.text(QStringLiteral("suivi_chrono"));
        const int N = steps.text(QStringLiteral("suivi_num")).toInt();
        // The number is also kept as stored text, because it is matched against etat_num; N serves
        // only to compute the next number.
        const QString stepNum = steps.text(QStringLiteral("suivi_num"));
        const QString arrival = steps.text(QStringLiteral("suivi_etat_arr"));
        const QString departure = steps.text(QStringLiteral("suivi_etat_dep"));
        const double Qd = steps.number(QStringLiteral("suivi_qte"));
        // This value and the two initial numbers are carried unchanged into each step written
        // below, so a new sub-lot still shows where it came from.
        const QVariant D = steps.value(QStringLiteral("suivi_derog"));
        const QVariant chronoInit = steps.value(QStringLiteral("suivi_chrono_init"));
        const QVariant numInit = steps.value(QStringLiteral("suivi_num_init"));
        // The count of units and the typed quantity are whole numbers, so the split is computed on
        // the rounded quantity; Qd stays as read for the comparison with what the frame showed.
        const int Q = static_cast<int>(std::llround(Qd));

        // The frame showed the sub-lot at its current step: another desk that changed its status
        // since closed that step and left another one, whose status and quantity this desk
        // never saw. Written over it, the trail would name a departure the units were not at.
        if (steps.text(QStringLiteral("suivi_etat")) != kCurrent || arrival != c.from || Qd != c.stepQuantity) {
            mondrel.rollback();
            return refuse(QStringLiteral("Le sous-lot %1 du lot %2 a changé de statut sur un autre poste depuis son "
                                         "affichage (maintenant %3, quantité %4) : ce changement de statut n'est pas "
                                         "enregistré")
                              .arg(C, c.lot, arrival)
                              .arg(Q),
                          false);
        }
        // The step may have changed since the frame opened (another workstation).
        if (q > Qd) {
            mondrel.rollback();
            return refuse(QStringLiteral("quantité incohérente"), true);
        }
        // Count the units first: a step whose units are fewer than its quantity cannot move.
        const int units = mondrel
                              .scalar(QStringLiteral("select count(*) from strproduit where ref_art = ? "
                                                     "and lot_art = ? and etat_chrono = ? and etat_num = ?"),
                                      {c.ref, c.lot, C, stepNum})
                              .toInt();
        if (units < Q) {
            mondrel.rollback();
            return refuse(QStringLiteral("Ce lot ne compte que %1 produit(s) pour une quantité de %2 : "
                                         "ce changement de statut n'est pas enregistré")
                              .arg(units)
                              .arg(Q),
                          false);
        }
        // For a step of 50, typing 20 is a partial move that leaves 30 behind; typing 50 moves the
        // whole.
        const bool partial = Q != q;
        // The maximum is taken over all sub-lots of the lot, not just this one, so that a new
        // number cannot collide. The cast makes it a numeric maximum: as text, "9" would beat
        // "10".
        const int maxChrono =
            mondrel
                .scalar(QStringLiteral("select max(cast(suivi_chrono as integer)) from strsuivilot "
                                       "where suivi_ref = ? and suivi_lot = ?"),
                        {c.ref, c.lot})
                .toInt();
        const int nextChrono = partial ? maxChrono + 1 : C.toInt();
        // Sub-lot and step numbers are two digits.
        if (N + 1 > 99 || nextChrono > 99) {
            mondrel.rollback();
            return refuse(QStringLiteral("Ce lot a atteint 99 étapes ou sous-lots : ce changement de "
                                         "statut n'est pas enregistré"),
                          false);
        }

        // The recordset still stands on the last step. No refusal follows this point; only an
        // exception can undo the writes.
        steps.edit();
        steps.setValue(QStringLiteral("suivi_etat"), kClosed);
        steps.update();

        const QString day = c.today.toString(QStringLiteral("dd/MM/yyyy"));
        // Year first, so that sorting this text sorts by date, which the displayed form does not
        // allow.
        const QString dayKey = c.today.toString(QStringLiteral("yyyyMMdd"));
        auto addStep = [&](const QString& dep, const QString& arr, double qte, const QString& chrono,
                           const QString& num, const QString& state) {
            mondrel.execute(
                QStringLiteral("insert into strsuivilot (suivi_ref, suivi_lot, suivi_etat_dep, suivi_etat_arr, "
                               "suivi_date, suivi_date_tri, suivi_qte, suivi_user, suivi_derog, suivi_chrono, "
                               "suivi_num, suivi_chrono_init, suivi_num_init, suivi_etat) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {c.ref, c.lot, dep, arr, day, dayKey, qte, c.user, D, chrono, num, chronoInit, numInit, state});
        };
        const QString kept = two(N + 1);
        QString movedChrono = C, movedNum = kept;
        // The staying units must be renumbered first. Both updates select by the old step number,
        // so units already given the new one drop out of the second selection. With 50 units and
        // 20 to move, the first 30 by imm_art take the next step number, then the second update
        // finds the other 20.
        if (partial) {
            // The part that stays keeps its status in a new step of the same sub-lot, with the
            // lowest registration numbers.
            addStep(departure, arrival, Q - q, C, kept, kCurrent);
            // The bound values follow the statement's text: the two assignments, the four
            // conditions of kStepUnits, then its limit.
            mondrel.execute(QStringLiteral("update strproduit set num_dep = ?, etat_num = ? where rowid in (") +
                                kStepUnits + QStringLiteral(")"),
                            {arrival, kept, c.ref, c.lot, C, stepNum, Q - q});
            movedChrono = two(nextChrono);
            movedNum = two(1);
        }
        mondrel.execute(QStringLiteral("update strproduit set num_dep = ?, etat_chrono = ?, etat_num = ? "
                                       "where rowid in (") +
                            kStepUnits + QStringLiteral(")"),
                        {c.to, movedChrono, movedNum, c.ref, c.lot, C, stepNum, q});
        // A move to the main depot is written already closed, so current_step finds no step to
        // change in the part moved.
        addStep(c.from, c.to, q, movedChrono, movedNum, c.to == kMainDepot ? kClosed : kCurrent);
        mondrel.commitTrans();

        StatusResult r;
        r.ok = true;
        r.chrono = movedChrono;
        r.num = movedNum;
        r.stepQuantity = Qd;
        return r;
    } catch (...) {
        // Also reached when the commit itself throws; the exception goes on to the caller, which
        // displays it.
        mondrel.rollback();
        throw;
    }
}

}  // namespace kv::products
