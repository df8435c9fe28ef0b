/*
 * Builds a throwaway company for each test and gives the helpers that fill and read it. start()
 * signs in, makes sure the work database and the zone file exist, then seeds the parameters, one
 * client and three articles; tests add their own units. The helpers open databases from the
 * current installation, so handles taken before a second start() belong to the previous company.
 */
#pragma once
// A company for the document line tests: a few articles (tracked, untracked, text), VAT codes,
// depots with their families, a zone client whose units lie in a zone database, and units in
// lots in the company database and in the zone database.

#include "data/schema.h"
#include "documents/line_commit.h"
#include "documents/line_pricing.h"
#include "documents/line_units.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test::lines {

class LinesFixture : public ::testing::Test {
protected:
    void SetUp() override { start(QStringLiteral("QX"), QStringLiteral("ORTHO SUD")); }

    // Also called by tests that need a clean company halfway, for instance once per document kind;
    // everything written before is then left behind.
    void start(const QString& code, const QString& name) {
        reset_context();
        inst_ = std::make_unique<Installation>(code, name);
        inst_->signIn();
        const QString triPath = gv().chemin_user + QStringLiteral("tri.mdb");
        // The file is created from its registered schema only when missing, and closed at once
        // because the tests open it again themselves.
        if (!QFile::exists(triPath))
            data::create_database(triPath, *data::registry().database(QStringLiteral("tri.mdb"))).close();
        // The zone file takes the schema registered as produit_zone.mdb, but its own name carries
        // the zone code KOD, which is the client's zone in seed().
        const QString zonePath = QDir(inst_->data()).filePath(QStringLiteral("produit_KOD.mdb"));
        if (!QFile::exists(zonePath))
            data::create_database(zonePath, *data::registry().database(QStringLiteral("produit_zone.mdb"))).close();
        seed();
    }

    db::Database mondrel() const { return inst_->open(QStringLiteral("mondrel.mdb")); }
    // Each kind of document has its own database; FAC, and any kind not listed, falls through to
    // the sales file.
    db::Database kindDb(const QString& kind) const {
        if (kind == QStringLiteral("LIV")) return inst_->open(QStringLiteral("bonliv.mdb"));
        if (kind == QStringLiteral("BTR")) return inst_->open(QStringLiteral("bontrs.mdb"));
        if (kind == QStringLiteral("CDE")) return inst_->open(QStringLiteral("commande.mdb"));
        if (kind == QStringLiteral("DEV")) return inst_->open(QStringLiteral("devis.mdb"));
        return inst_->open(QStringLiteral("vente.mdb"));
    }
    db::Database tri() const { return desk_work(); }
    QString zonePath() const { return QDir(inst_->data()).filePath(QStringLiteral("produit_KOD.mdb")); }
    db::Database zone() const { return db::Database::open(zonePath()); }
    // Plain joining, so data() must end with a separator.
    QString mondrelPath() const { return inst_->data() + QStringLiteral("mondrel.mdb"); }

    // The defaults agree with each other: 100 before tax and 120 with it fit VAT code 1 at 20 %.
    // The supplier is fixed at 000001, the one tests expect on tracked lines.
    void article(const QString& ref, const QString& aig, const QString& tar = QStringLiteral("H"), double pv1 = 100,
                 double ttc = 120, const QString& tva = QStringLiteral("1"), const QString& fam = QStringLiteral("FA1"),
                 const QString& cat = QStringLiteral("T")) const {
        mondrel().execute(QStringLiteral("INSERT INTO strarticle (art_ref, art_li1, art_li2, art_aig, art_tar, art_pv1, "
                                         "art_ttc, art_tva, art_fam, art_cat, art_tip, art_fou, art_rfou, art_rem, "
                                         "art_pam, art_typste) VALUES (?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, '000001', 'RF-1', "
                                         "'A', 7.5, '0')"),
                          {ref, QStringLiteral("LIBELLE ") + ref, aig, tar, pv1, ttc, tva, fam, cat,
                           QStringLiteral("TIP") + ref.left(3)});
    }

    // A unit of an article; its state, depot and document marks as given.
    void unit(const db::Database& d, const QString& imm, const QString& ref, const QString& lot, const QString& ste,
              const QString& depot, const QString& state = QStringLiteral("N"), const QString& numVte = QString(),
              const QString& fouSam = QString(), const QString& type = QStringLiteral("N")) const {
        // Empty document marks are bound as NULL, the state of a unit never sold. Year 20 and the
        // expiry 2029/01 are the same for all units, and tests rely on both.
        d.execute(QStringLiteral("INSERT INTO strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, dat_ste, dat_per, "
                                 "num_dep, tes_vte, num_vte, fou_sam, pro_typ, fou_cde, pro_nho, etat_chrono, etat_num) "
                                 "VALUES (?, '20', ?, ?, ?, '2024/01', '2029/01', ?, ?, ?, ?, ?, '000001', 'CE0123', '00', "
                                 "'00')"),
                  {imm, ref, lot, ste, depot, state, numVte.isEmpty() ? QVariant() : QVariant(numVte),
                   fouSam.isEmpty() ? QVariant() : QVariant(fouSam), type});
    }
    // Several units numbered from `first`.
    void units(const db::Database& d, int first, int count, const QString& ref, const QString& lot, const QString& ste,
               const QString& depot, const QString& state = QStringLiteral("N")) const {
        // Numbers are padded to eight digits: `first` 10 with `count` 3 gives 00000010 to
        // 00000012. Calls on one database need ranges that do not overlap.
        for (int i = 0; i < count; ++i) unit(d, QStringLiteral("%1").arg(first + i, 8, 10, QChar(u'0')), ref, lot, ste, depot, state);
    }

    // The condition is pasted in as SQL, with values bound for its question marks; "1" counts
    // every unit.
    int count(const db::Database& d, const QString& where, const QVariantList& params = {}) const {
        return d.scalar(QStringLiteral("SELECT count(*) FROM strproduit WHERE ") + where, params).toInt();
    }
    // Row 000 is left out, as it is not an entered line.
    int lines(const db::Database& kind, const QString& docNo = QStringLiteral("000100")) const {
        return kind.scalar(QStringLiteral("SELECT count(*) FROM strfacl WHERE fac_no = ? AND fac_lg <> '000'"), {docNo}).toInt();
    }

    // The names are longer than ten characters so that the cut on the units can be seen. The
    // company code comes from the global state, so start() must have run.
    documents::DocumentHeader header(const QString& kind, const QString& depot = QStringLiteral("101")) const {
        documents::DocumentHeader h;
        h.kind = kind;
        h.docNo = QStringLiteral("000100");
        h.docDate = QStringLiteral("15/03/2024");
        h.client = QStringLiteral("000001");
        h.clientName = QStringLiteral("CLINIQUE DU PARC SAINT-JEAN");
        h.patient = QStringLiteral("MARTIN JEANNE");
        h.depot = depot;
        h.companyCode = gv().cod_ste;
        h.companyName = gv().nom_ste;
        return h;
    }

    void seed() const {
        const auto m = mondrel();
        // The VAT table is emptied first, so that the rates are exactly these: code 1 at 20, code
        // 2 at 5.5, code 0 at none.
        m.execute(QStringLiteral("DELETE FROM strparfac"));
        m.execute(QStringLiteral("INSERT INTO strparfac (par1_cde, par1_tx) VALUES ('1', 20), ('2', 5.5), ('0', 0)"));
        // An existing parameter with the same key is replaced, so the labels and families tests
        // expect hold whatever the installation brought.
        auto param = [&](const char* list, const char* code, const char* label, const char* fam) {
            m.execute(QStringLiteral("INSERT OR REPLACE INTO strparam (cod_par, num_par, lib_par, fam_dep) VALUES (?, ?, ?, ?)"),
                      {QString::fromLatin1(list), QString::fromLatin1(code), QString::fromLatin1(label),
                       QString::fromLatin1(fam)});
        };
        param("D", "001", "DEPOT PRINCIPAL", "PRI");
        param("D", "101", "DEPOT CLINIQUE DU PARC", "CLI");
        param("D", "200", "DEPOT RETOURS", "RET");
        param("Z", "KOD", "ZONE KOD", "");
        // The client ties depot 101 to zone KOD, which is why its units belong in the zone file
        // until a test sets the zone to 000.
        m.execute(QStringLiteral("INSERT INTO strclient (clt_cod, clt_nom, clt_dep, clt_zone) VALUES ('000001', "
                                 "'CLINIQUE DU PARC SAINT-JEAN', '101', 'KOD')"));
        // One article of each sort: O is tracked by unit, K is not, T is text.
        article(QStringLiteral("HAN-CUP-52"), QStringLiteral("O"));
        article(QStringLiteral("ANC-GUI-01"), QStringLiteral("K"));
        article(QStringLiteral("NOTE"), QStringLiteral("T"));
    }

    // Owns the company's files; assigning a new one in start() drops the old.
    std::unique_ptr<Installation> inst_;
};

}  // namespace kv::test::lines
