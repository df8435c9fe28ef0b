/*
 * Builds a fresh installation for a test, fills its databases and gives the test a selection
 * window with helpers to read what the window leaves behind. SetUp() goes through company(), which
 * clears the shared context, creates the installation and its accounts, signs in and ends with
 * seed(). seed() writes the reference rows and the zone files first, because the units entered
 * after them through enter() refer to both. A test then calls open(), drives the window by control
 * names and reads the work tables through tri(), workRows() and counts().
 */
#pragma once
// A company with tracked units in the main depot, in a client's consignment depot of each of
// two zones and in the archive, for the product selection: units entered through the stock
// entry, archived through the move of units.

#include "data/schema.h"
#include "data/unit_moves.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/datagrid.h"
#include "products/QV_proedt.h"
#include "products/stock_entry.h"
#include "shell/QV_variable.h"
#include "tests/products/sample_entry.h"
#include "tests/support/support.h"

#include <QDir>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kv::test::proedt {

// The window is held by a weak pointer, so TearDown() deletes it by hand while the installation
// and the scripted messages still exist.
class ProedtFixture : public ::testing::Test {
protected:
    // A test that needs another company calls company() again in its body; all the setup is then
    // done anew under that name.
    void SetUp() override { company(QStringLiteral("QX"), QStringLiteral("ORTHO SUD")); }
    void TearDown() override {
        // Deleting is harmless when no window was opened or when it is already destroyed, since
        // the pointer is then null.
        delete w.data();
        messages_.reset();
    }

    // Can run twice in one test. The window goes first, before the context and the installation it
    // was opened on are replaced.
    void company(const QString& code, const QString& name) {
        delete w.data();
        reset_context();
        messages_.reset();
        messages_.emplace();
        inst_ = std::make_unique<Installation>(code, name);
        // A profile bound to zone KOD that works by zone; its user is of zone KOD.
        inst_->addProfile(QStringLiteral("ZKO"), QStringLiteral("KOD"), QStringLiteral("ONNNNN"));
        inst_->addAccount(QStringLiteral("zkod"), QStringLiteral("pw2026"), QStringLiteral("ZKO"), QStringLiteral("KOD"));
        // A profile that works by zone over every zone.
        inst_->addProfile(QStringLiteral("ZAL"), QStringLiteral("X"), QStringLiteral("ONNNNN"));
        // The profile carries X but the account carries PEV, so this user has a zone of its own
        // although the profile covers them all.
        inst_->addAccount(QStringLiteral("zall"), QStringLiteral("pw2026"), QStringLiteral("ZAL"), QStringLiteral("PEV"));
        // Signs in with the default account. A test for a zone user signs in again by name before
        // open().
        inst_->signIn();
        // Comes after the sign-in because context() takes the company code and name from gv() at
        // each entry.
        seed();
    }

    db::Database mondrel() const { return inst_->open(QStringLiteral("mondrel.mdb")); }
    db::Database archive() const { return inst_->open(QStringLiteral("historic.mdb")); }
    // Opens the zone's file directly in the data folder. seed() creates these files for KOD and
    // PEV alone.
    db::Database zone(const QString& z) const {
        return db::Database::open(QDir(inst_->data()).filePath(QStringLiteral("produit_%1.mdb").arg(z)));
    }
    db::Database tri() const { return desk_work(); }

    // What the stock entry is told about its surroundings. The date is fixed, so the entered units
    // do not depend on the day of the run, and the user is the same whoever is signed in.
    products::EntryContext context() const {
        products::EntryContext c;
        c.dataFolder = inst_->data();
        c.zoneRight = QStringLiteral("O");
        c.companyCode = gv().cod_ste;
        c.companyName = gv().nom_ste;
        c.currency = QStringLiteral("EUR");
        c.user = QStringLiteral("ADM");
        c.today = QDate(2016, 4, 15);
        return c;
    }

    // Units of one arrival, through the stock entry.
    QStringList enter(const QString& ref, const QString& label, int quantity, const QString& depot, const QString& lot,
                      const QString& expiry = QStringLiteral("02/2021"), double price = 412.5,
                      const QString& steril = QStringLiteral("ST9")) {
        // The sample supplies the fields not set below, among them the supplier's planned and
        // actual delivery dates the extraction test expects.
        products::StockEntry e = stock::sample_entry(quantity, depot);
        e.reference = ref;
        e.label = label;
        // Follows the type given to the seeded articles: GEN-ROT-35 is entered as F, HAN-CUP-52 as
        // N.
        e.type = ref.startsWith(QStringLiteral("GEN")) ? QStringLiteral("F") : QStringLiteral("N");
        // An empty expiry stands for a unit that is not sterile.
        e.sterile = expiry.isEmpty() ? QStringLiteral("N") : QStringLiteral("O");
        e.purchasePrice = price;
        e.lot = lot;
        // Cleared whatever the case, so that a unit without expiry does not keep the sample's
        // sterilisation values.
        e.sterilNumber.clear();
        e.sterilMonth.clear();
        e.expiryMonth.clear();
        if (!expiry.isEmpty()) {
            e.sterilNumber = steril;
            e.sterilMonth = expiry;
            e.expiryMonth = expiry;
        }
        // The check is an EXPECT because an ASSERT cannot be used in a function that returns a
        // value; a refused entry fails the test but the seeding goes on.
        const products::EntryResult r = products::entree_stock(mondrel(), context(), e);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        return r.numbers;
    }

    void seed() {
        const auto m = mondrel();
        // The purchase price 412.5 is also the default price of enter(), so a unit entered without
        // a price agrees with its article.
        auto article = [&](const char* ref, const char* typ) {
            m.execute(QStringLiteral("insert into strarticle (art_ref, art_li1, art_typ, art_ste, art_aig, art_fou, "
                                     "art_dpa, art_pv1, art_tar, art_nho, art_stk, art_typste) values (?, ?, ?, 'O', "
                                     "'O', '000001', 412.5, 635.33, 'H', 'CE0123', 0, '0')"),
                      {QString::fromLatin1(ref), QStringLiteral("LIBELLE ") + QString::fromLatin1(ref),
                       QString::fromLatin1(typ)});
        };
        article("HAN-CUP-52", "N");
        article("HAN-CUP-54", "N");
        article("GEN-ROT-35", "F");
        m.execute(QStringLiteral("insert into strfournis (fou_cod, fou_nom) values ('000001', 'HANCHE SA')"));
        // One table holds several lists, told apart by cod_par: D for depots, K for lot depots, Z
        // for zones.
        auto param = [&](const char* list, const char* code, const char* label) {
            m.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)"),
                      {QString::fromLatin1(list), QString::fromLatin1(code), QString::fromLatin1(label)});
        };
        param("D", "001", "DEPOT PRINCIPAL");
        param("D", "101", "DEPOT CLINIQUE DU PARC");
        param("D", "201", "DEPOT CLINIQUE DES PINS");
        param("K", "LIB", "LOTS LIBERES");
        param("Z", "PEV", "ZONE PEV");
        param("Z", "KOD", "ZONE KOD");
        // Ties a consignment depot to its client and zone. The address holds a comma on purpose of
        // use: the long extraction has to quote it.
        auto client = [&](const char* code, const char* depot, const char* zone, const char* fam) {
            m.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_dep, clt_zone, clt_l5, clt_fam) "
                                     "values (?, ?, ?, ?, 'RUE DU PARC, NICE', ?)"),
                      {QString::fromLatin1(code), QStringLiteral("CLINIQUE ") + QString::fromLatin1(code),
                       QString::fromLatin1(depot), QString::fromLatin1(zone), QString::fromLatin1(fam)});
        };
        // Depot 101 thus belongs to zone KOD and depot 201 to zone PEV.
        client("000101", "101", "KOD", "001");
        client("000201", "201", "PEV", "002");
        // The zone files must exist before units are entered in depots 101 and 201. Each is closed
        // at once and opened again by whoever needs it.
        for (const char* z : {"KOD", "PEV"})
            data::create_database(QDir(inst_->data()).filePath(QStringLiteral("produit_%1.mdb").arg(QLatin1String(z))),
                                  *data::registry().database(QStringLiteral("produit_zone.mdb")))
                .close();

        mainUnits = enter(QStringLiteral("HAN-CUP-52"), QStringLiteral("COTYLE HA D52"), 3, QStringLiteral("001"),
                          QStringLiteral("L23A"));
        enter(QStringLiteral("GEN-ROT-35"), QStringLiteral("ROTULE 35"), 2, QStringLiteral("001"), QStringLiteral("G1"),
              QStringLiteral("05/2021"));
        // The empty expiry makes this the one unit that is not sterile.
        enter(QStringLiteral("HAN-CUP-54"), QStringLiteral("COTYLE HA D54"), 1, QStringLiteral("001"),
              QStringLiteral("L54"), QString());
        kodUnits = enter(QStringLiteral("HAN-CUP-52"), QStringLiteral("COTYLE HA D52"), 2, QStringLiteral("101"),
                         QStringLiteral("L23A"));
        // With the two archived units below, this one makes the total of 3 in the depot listing
        // test.
        enter(QStringLiteral("HAN-CUP-52"), QStringLiteral("COTYLE HA D52"), 1, QStringLiteral("201"),
              QStringLiteral("L23A"));
        // Two units of an older arrival, now in the archive.
        enter(QStringLiteral("HAN-CUP-52"), QStringLiteral("COTYLE HA D52"), 2, QStringLiteral("001"),
              QStringLiteral("ARCH"), QStringLiteral("01/2019"));
        // The lot is the only criterion of the move, so ARCH must stay a lot no other seeded unit
        // carries.
        data::move_units(m, m.path(), archive().path(), {{QStringLiteral("lot_art"), QStringLiteral("ARCH")}});
        // One unit of the first arrival sold on invoice 000777 of 12/03/2024 and placed in a
        // patient. The client documents are not part of this folder's libraries: the state the
        // invoice's commit leaves is written as that commit writes it.
        m.execute(QStringLiteral("update strproduit set tes_vte = 'O', num_vte = '000777', dat_vte = '12/03/2024', "
                                 "tri_vte = '20240312', clt_vte = '000101', reg_pat = 'ABCD' where imm_art = ?"),
                  {mainUnits.front()});
    }

    // Each call makes a new window and w follows only the latest, so a test that opens several
    // closes the earlier one first.
    products::QV_proedt* open() {
        w = new products::QV_proedt;
        w->show();
        return w;
    }
    QString label(const char* name) const { return find<QLabel>(w, QString::fromLatin1(name))->text(); }
    // False as well when the control itself is not hidden but a parent of it is.
    bool shown(const char* name) const { return find<QWidget>(w, QString::fromLatin1(name))->isVisible(); }
    int workRows() const { return tri().scalar(QStringLiteral("select count(*) from tripro")).toInt(); }
    // The counts as "ref/lot/state/qty" (and the depot first when present), in grid order.
    QStringList counts() const {
        // A row with depot 001 reads "001:HAN-CUP-52/L23A/N/3"; with a null depot it starts at the
        // reference. An empty but not null depot still gives the colon.
        QStringList out;
        db::Recordset rs = tri().openRecordset(QStringLiteral("select * from cumul order by rowid"));
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1%2/%3/%4/%5")
                       .arg(rs.value(QStringLiteral("dep_tri")).isNull() ? QString() : rs.text(QStringLiteral("dep_tri")) + QLatin1Char(':'),
                            rs.text(QStringLiteral("ref_tri")), rs.text(QStringLiteral("lot_tri")),
                            rs.text(QStringLiteral("tes_tri")), rs.text(QStringLiteral("qte_tri")));
        return out;
    }

    std::unique_ptr<Installation> inst_;
    std::optional<ScriptedMessages> messages_;
    // Becomes null by itself when the window is destroyed, which tests check after closing it.
    QPointer<products::QV_proedt> w;
    // The unit numbers as stored in imm_art: three in depot 001, the first of them sold by seed(),
    // and two in depot 101.
    QStringList mainUnits, kodUnits;
};

}  // namespace kv::test::proedt
