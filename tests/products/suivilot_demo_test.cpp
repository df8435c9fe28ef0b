// The demo's lots, made through the entry into stock and the status change.
#include "master/QV_artges.h"
#include "master/fouges_records.h"
#include "products/QV_suivilot.h"
#include "reference/QV_param.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

// The fill calls write the demo data, which is then read back twice, as steps in strsuivilot and
// as units in strproduit. The two must agree: the current step 01/03 of RT2401 has quantity 5, and
// 5 units carry those same numbers.
TEST(SuivilotDemo, LotsOfTheManufacturedArticleWithTheirSteps) {
    kv::test::reset_context();
    kv::test::Installation inst;
    kv::reference::fill_demo_param(inst.paths());
    kv::master::fill_demo_suppliers(inst.paths());
    kv::master::fill_demo_articles(inst.paths());
    kv::products::fill_demo_lots(inst.paths());
    kv::db::Database db = inst.open(QStringLiteral("mondrel.mdb"));
    auto current = [&db](const char* lot) {
        QStringList out;
        kv::db::Recordset rs = db.openRecordset(
            QStringLiteral("select * from strsuivilot where suivi_lot = ? and suivi_etat = 'ENCOURS' order by suivi_chrono"),
            {QString::fromLatin1(lot)});
        // Builds "sub-lot/step status quantity derogation", so a step without a derogation ends in
        // a space, as in "01/03 QUA 5 ".
        for (; !rs.eof(); rs.moveNext())
            out << rs.text("suivi_chrono") + u'/' + rs.text("suivi_num") + u' ' + rs.text("suivi_etat_arr") + u' ' +
                       QString::number(rs.number("suivi_qte")) + u' ' + rs.text("suivi_derog");
        return out;
    };
    // A list of one entry also proves that no other step of the lot is ENCOURS: the 3 units of
    // RT2401 found below in sub-lot 02 must not add a second line here.
    EXPECT_EQ(current("RT2401"), QStringList{QStringLiteral("01/03 QUA 5 ")});
    EXPECT_EQ(current("RT2402"), QStringList{QStringLiteral("01/02 QUA 5 DER-24-003")});
    EXPECT_EQ(current("RT2403"), QStringList{QStringLiteral("01/01 LIB 3 ")});
    // The units stand where their steps say: 3 released for sale, the rest under follow-up.
    auto units = [&db](const char* where) {
        return db.scalar(QStringLiteral("select count(*) from strproduit where ref_art = 'GEN-ROT-35' and ") +
                         QString::fromLatin1(where))
            .toInt();
    };
    EXPECT_EQ(units("lot_art = 'RT2401' and num_dep = '001' and etat_chrono = '02' and etat_num = '01'"), 3);
    EXPECT_EQ(units("lot_art = 'RT2401' and num_dep = 'QUA' and etat_chrono = '01' and etat_num = '03'"), 5);
    EXPECT_EQ(units("lot_art = 'RT2403' and num_dep = 'LIB' and etat_chrono = '01' and etat_num = '01'"), 3);

    // A second run adds nothing.
    const int steps = db.scalar(QStringLiteral("select count(*) from strsuivilot")).toInt();
    kv::products::fill_demo_lots(inst.paths());
    // Compared with the count read just before the second run, not with a fixed number, so the
    // check holds if the demo gains lots.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from strsuivilot")).toInt(), steps);
}
