/*
 * Builds, before each test, a company with a seeded master database and one zone product database,
 * then signs in. The helpers reopen the databases on each call and read back what an entry stored,
 * so a test compares rows on disk and not cached values. All of them go through the current
 * installation, which a test may replace midway to run under another company.
 */
#pragma once
// A company with a few tracked articles, suppliers, depots and a zone client, for the stock
// entry tests.

#include "products/stock_entry.h"

#include "data/schema.h"
#include "master/cltges_units.h"
#include "shell/QV_variable.h"
#include "tests/products/sample_entry.h"
#include "tests/support/support.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kv::test::stock {

// A derived fixture that overrides SetUp must call this one before using any helper, because inst_
// is null until company() has run.
class StockFixture : public ::testing::Test {
protected:
    void SetUp() override { company(QStringLiteral("QX"), QStringLiteral("ORTHO SUD")); }
    void TearDown() override { messages_.reset(); }

    // Can be called again within a test: it discards the earlier messages and installation and
    // seeds afresh. Rows and the zone database are in place before signIn() runs.
    void company(const QString& code, const QString& name) {
        reset_context();
        messages_.reset();
        messages_.emplace();
        inst_ = std::make_unique<Installation>(code, name);
        seed();
        inst_->signIn();
    }

    db::Database mondrel() const { return inst_->open(QStringLiteral("mondrel.mdb")); }
    // Only builds the name, e.g. "KOD" gives produit_KOD.mdb in the data folder; the file need not
    // exist.
    QString zonePath(const QString& zone) const { return QDir(inst_->data()).filePath(QStringLiteral("produit_%1.mdb").arg(zone)); }
    db::Database zone(const QString& z) const { return db::Database::open(zonePath(z)); }
    // Counts one database only: units entered for a zone depot are missing from the master's
    // count.
    int units(const db::Database& d) const { return d.scalar(QStringLiteral("select count(*) from strproduit")).toInt(); }
    double stock(const QString& ref) const {
        return mondrel().scalar(QStringLiteral("select art_stk from strarticle where art_ref = ?"), {ref}).toDouble();
    }
    // A missing strsuivilot table counts as zero steps.
    int lotSteps() const {
        const auto m = mondrel();
        return m.hasTable(QStringLiteral("strsuivilot")) ? m.scalar(QStringLiteral("select count(*) from strsuivilot")).toInt() : 0;
    }

    // The fixed day keeps date checks independent of the clock; company code and name come from
    // gv(), so call this after company().
    products::EntryContext context(const QString& zoneRight = QStringLiteral("N")) const {
        products::EntryContext c;
        c.dataFolder = inst_->data();
        c.zoneRight = zoneRight;
        c.companyCode = gv().cod_ste;
        c.companyName = gv().nom_ste;
        c.currency = QStringLiteral("EUR");
        c.user = QStringLiteral("ADM");
        c.today = QDate(2016, 4, 15);
        return c;
    }

    // A sterile trade implant delivered on 28/03/2016, expiring in February 2021.
    static products::StockEntry entry(int quantity = 3, const QString& depot = QStringLiteral("001")) {
        return sample_entry(quantity, depot);
    }

    // Writes the row directly, leaving art_stk unchanged; reference 'X' matches no seeded article.
    void addUnit(const db::Database& d, const QString& number, const QString& century = QStringLiteral("20")) {
        d.execute(QStringLiteral("insert into strproduit (imm_art, pro_ann, ref_art, tes_vte, etat_chrono, etat_num) "
                                 "values (?, ?, 'X', 'N', '00', '00')"),
                  {number, century});
    }

    void seed() {
        const auto m = mondrel();
        auto article = [&](const char* ref, const char* typ, const char* ste, const char* aig) {
            m.execute(QStringLiteral("insert into strarticle (art_ref, art_li1, art_typ, art_ste, art_aig, art_fou, art_dpa, "
                                     "art_pv1, art_tar, art_nho, art_stk, art_typste) values (?, ?, ?, ?, ?, '000001', 412.5, "
                                     "635.33, 'H', 'CE0123', 5, '0')"),
                      {QString::fromLatin1(ref), QStringLiteral("LIBELLE ") + QString::fromLatin1(ref),
                       QString::fromLatin1(typ), QString::fromLatin1(ste), QString::fromLatin1(aig)});
        };
        // One sterile tracked article, one manufactured and not sterile, and one with art_aig "N",
        // which the entry refuses as not kept in stock. Each starts with a stock of 5.
        article("HAN-CUP-52", "N", "O", "O");
        article("GEN-ROT-35", "F", "N", "O");
        article("ANC-GUI-01", "N", "N", "N");
        m.execute(QStringLiteral("insert into strfournis (fou_cod, fou_nom) values ('000001', 'HANCHE SA')"));
        auto param = [&](const char* list, const char* code, const char* label) {
            m.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)"),
                      {QString::fromLatin1(list), QString::fromLatin1(code), QString::fromLatin1(label)});
        };
        param("D", "001", "DEPOT PRINCIPAL");
        param("D", "101", "DEPOT CLINIQUE DU PARC");
        param("D", "102", "DEPOT DOUBLE");
        param("D", "103", "DEPOT SANS ZONE");
        param("D", "104", "DEPOT ZONE SANS BASE");
        // LIB is under list "K", not "D", and no client holds it.
        param("K", "LIB", "LOTS LIBERES");
        param("Z", "KOD", "ZONE KOD");
        param("Z", "PEV", "ZONE PEV");
        auto client = [&](const char* code, const char* depot, const char* zone) {
            m.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_dep, clt_zone) values (?, ?, ?, ?)"),
                      {QString::fromLatin1(code), QStringLiteral("CLIENT ") + QString::fromLatin1(code),
                       QString::fromLatin1(depot), QString::fromLatin1(zone)});
        };
        // Each depot gives a different zone lookup: 101 has one client in KOD, 102 is shared by
        // clients of KOD and PEV, 103 has a client with zone "000". Depot 001 has no client.
        client("000001", "101", "KOD");
        client("000002", "102", "KOD");
        client("000003", "102", "PEV");
        client("000004", "103", "000");
        client("000005", "104", "PEV");  // PEV has no product database in this fixture
        // Closed at once, since zone() opens its own connection later.
        data::create_database(zonePath(QStringLiteral("KOD")),
                              *data::registry().database(QStringLiteral("produit_zone.mdb")))
            .close();
    }

    std::unique_ptr<Installation> inst_;
    std::optional<ScriptedMessages> messages_;
};

}  // namespace kv::test::stock
