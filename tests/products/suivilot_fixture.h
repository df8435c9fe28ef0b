/*
 * Builds a small database for tests of lot follow-up, in which strsuivilot holds the history of
 * steps and strproduit the single units. A unit belongs to a step when its reference, lot,
 * etat_chrono and etat_num equal the step's suivi_ref, suivi_lot, suivi_chrono and suivi_num.
 * SetUp signs in, grants the lot right and writes both tables through the same helpers that tests
 * call to add rows of their own. Tests then act on the data and check it by counting rows or by
 * comparing two snapshots.
 */
#pragma once
// A company with one manufactured lot followed by status: the lot statuses of list "K", ten
// units of lot L2301 of a femoral stem whose sub-lot 01 stands in quarantine at its step 02,
// and two earlier sub-lots already released (so the next sub-lot number is 04).
#include "platform/db/db.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>

namespace kv::test {

inline const QString kRef = QStringLiteral("HAN-FEM-12");
inline const QString kLot = QStringLiteral("L2301");

class LotFixture : public ::testing::Test {
protected:
    void SetUp() override {
        reset_context();
        inst.signIn();
        // Set after the sign-in, as tests that sign in again do; a test puts "N" here to see
        // status changes refused.
        gv().droit_lot = QStringLiteral("O");
        db = inst.open(QStringLiteral("mondrel.mdb"));
        for (const auto& [code, label] : {std::pair{"001", "Dépôt principal"},
                                          std::pair{"LIB", "Lots en attente de libération"},
                                          std::pair{"QUA", "Quarantaine"}})
            db.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('K', ?, ?)"),
                       {QString::fromUtf8(code), QString::fromUtf8(label)});
        // Sub-lot 01 is the one with a step still ENCOURS; its quantity of 10 must equal the
        // number of units created below, because a status change is refused when the step has
        // fewer units than its quantity.
        step(kRef, kLot, "STK", "LIB", "02/03/2023", 10, "01", "01", "FIN", QVariant());
        step(kRef, kLot, "LIB", "QUA", "15/03/2023", 10, "01", "02", "ENCOURS", QVariant());
        step(kRef, kLot, "STK", "LIB", "02/03/2023", 3, "02", "01", "FIN", QVariant());
        step(kRef, kLot, "LIB", "001", "20/03/2023", 3, "02", "02", "FIN", QVariant());
        step(kRef, kLot, "STK", "LIB", "10/04/2023", 2, "03", "03", "FIN", QVariant());
        step(kRef, kLot, "LIB", "001", "12/04/2023", 2, "03", "04", "FIN", QVariant());
        // A second lot in its first step, with a derogation.
        step(QStringLiteral("GEN-TIB-04"), QStringLiteral("T778"), "STK", "LIB", "01/02/2023", 2, "01", "01",
             "ENCOURS", QStringLiteral("DER-12"));
        // Numbers run from 23030001 to 23030010, padded with zeros so that comparing them as text
        // follows their order. The first six are of sterilisation S100 and the last four of S101,
        // which gives the composition groups of 6 and 4. T778 gets no units, and a test relies on
        // its empty composition.
        for (int i = 0; i < 10; ++i)
            unit(QStringLiteral("2303%1").arg(i + 1, 4, 10, QLatin1Char('0')), kRef, kLot, "QUA", "01", "02",
                 i < 6 ? "S100" : "S101");
    }

    // Pass a null QVariant as derog for a step that never had a derogation. The initial sub-lot
    // and step numbers are set to the step's own.
    void step(const QString& ref, const QString& lot, const char* dep, const char* arr, const char* date,
              double qte, const char* chrono, const char* num, const char* state, const QVariant& derog) {
        // The date is stored as given and as a sort key: "15/03/2023" also becomes "20230315".
        // Sorted as text, the first form would put 01/01/2024 before 01/02/2023.
        const QDate d = QDate::fromString(QString::fromLatin1(date), QStringLiteral("dd/MM/yyyy"));
        db.execute(QStringLiteral("insert into strsuivilot (suivi_ref, suivi_lot, suivi_etat_dep, suivi_etat_arr, "
                                  "suivi_date, suivi_date_tri, suivi_qte, suivi_user, suivi_derog, suivi_chrono, "
                                  "suivi_num, suivi_chrono_init, suivi_num_init, suivi_etat) "
                                  "values (?, ?, ?, ?, ?, ?, ?, 'ADM', ?, ?, ?, ?, ?, ?)"),
                   {ref, lot, QString::fromLatin1(dep), QString::fromLatin1(arr), QString::fromLatin1(date),
                    d.toString(QStringLiteral("yyyyMMdd")), qte, derog, QString::fromLatin1(chrono),
                    QString::fromLatin1(num), QString::fromLatin1(chrono), QString::fromLatin1(num),
                    QString::fromLatin1(state)});
    }
    // The unit is written as unsold (tes_vte 'N'). A null per leaves it without an expiry, which
    // makes it a composition group of its own.
    void unit(const QString& imm, const QString& ref, const QString& lot, const char* dep, const char* chrono,
              const char* num, const char* ste, const QVariant& per = QStringLiteral("2028/03")) {
        db.execute(QStringLiteral("insert into strproduit (imm_art, pro_ann, ref_art, lot_art, num_dep, tes_vte, "
                                  "etat_chrono, etat_num, num_ste, dat_per, pro_li1) "
                                  "values (?, '20', ?, ?, ?, 'N', ?, ?, ?, ?, 'TIGE FEMORALE 12')"),
                   {imm, ref, lot, QString::fromLatin1(dep), QString::fromLatin1(chrono), QString::fromLatin1(num),
                    QString::fromLatin1(ste), per});
    }

    // The condition is appended to the SQL as it stands, so it can't be empty; values go in
    // params, one for each question mark.
    int rows(const QString& where, const QVariantList& params = {}) const {
        return db.scalar(QStringLiteral("select count(*) from strsuivilot where ") + where, params).toInt();
    }
    int units(const QString& where, const QVariantList& params = {}) const {
        return db.scalar(QStringLiteral("select count(*) from strproduit where ") + where, params).toInt();
    }
    // Every row of both tables, to prove that nothing was written.
    QString snapshot() const {
        QString s;
        for (const char* sql : {"select * from strsuivilot order by rowid", "select * from strproduit order by rowid"}) {
            db::Recordset rs = db.openRecordset(QString::fromLatin1(sql));
            for (; !rs.eof(); rs.moveNext()) {
                for (const QString& f : rs.fieldNames()) s += rs.value(f).toString() + u'|';
                s += u'\n';
            }
        }
        return s;
    }

    // Declared before db so that it is destroyed after it: the database handle goes first, then
    // the installation it was opened from.
    Installation inst;
    db::Database db;
};

}  // namespace kv::test
