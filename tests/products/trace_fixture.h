#pragma once
// A company whose units of one tracked reference lie in the main database, in two zone
// databases and in the archive, entered through the stock entry, and helpers to drive the
// traceability and stock pages of the article card.

#include "data/schema.h"
#include "data/unit_moves.h"
#include "master/QV_artges.h"
#include "master/artges_store.h"
#include "platform/ui/datagrid.h"
#include "products/stock_entry.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kv::test::trace {

inline const QString kRef = QStringLiteral("HAN-TRC-01");
inline const QString kSte = QStringLiteral("12/05/2020");

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override { company(QStringLiteral("KJ"), QStringLiteral("ORTHO SUD")); }
    void TearDown() override {
        delete w_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        messages_.reset();
    }

    void company(const QString& code, const QString& name) {
        delete w_.data();
        reset_context();
        messages_.reset();
        messages_.emplace();
        inst_ = std::make_unique<Installation>(code, name);
        seed();
        inst_->signIn();
    }
    // A user whose profile works by commercial zone.
    void sign_in_by_zone() {
        inst_->addProfile(QStringLiteral("ZON"), QStringLiteral("X"), QStringLiteral("ONOOOO"));
        inst_->addAccount(QStringLiteral("zon"), QStringLiteral("pw"), QStringLiteral("ZON"), QStringLiteral("ZON"));
        inst_->signIn(QStringLiteral("zon"));
        ASSERT_EQ(gv().droit_zone, QStringLiteral("O"));
    }

    db::Database mondrel() const { return inst_->open(QStringLiteral("mondrel.mdb")); }
    QString path(const QString& file) const { return QDir(inst_->data()).filePath(file); }
    db::Database work() const { return desk_work(); }

    void seed() {
        const auto m = mondrel();
        auto rows = [&](const char* sql, std::initializer_list<QVariantList> values) {
            for (const auto& v : values) m.execute(QString::fromLatin1(sql), v);
        };
        rows("insert into strparfac (par1_cde, par1_tx) values (?, ?)", {{"1", 5.5}});
        rows("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)",
             {{"A", "HAN", "Prothèses de hanche"}, {"D", "001", "DEPOT PRINCIPAL"}, {"D", "014", "DEPOT 14"},
              {"D", "101", "DEPOT KOD"}, {"D", "102", "DEPOT PEV"}, {"Z", "KOD", "ZONE KOD"},
              {"Z", "PEV", "ZONE PEV"}, {"Z", "TIR", "ZONE TIR"}, {"Z", "MUX", "ZONE MUX"},
              {"Z", "LAZ", "ZONE LAZ"}, {"Z", "DUQ", "ZONE DUQ"}});
        rows("insert into strfournis (fou_cod, fou_nom) values (?, ?)", {{"000001", "HANCHE SA"}});
        rows("insert into strlpp (lpp_code, lpp_tips, lpp_lib, lpp_ttc) values (?, ?, ?, ?)",
             {{"3102170", "", "HANCHE, COTYLE", 120.50}});
        rows("insert into strclient (clt_cod, clt_nom, clt_dep, clt_zone) values (?, ?, ?, ?)",
             {{"000001", "CLINIQUE KOD", "101", "KOD"}, {"000003", "CLINIQUE PEV", "102", "PEV"}});
        inst_->open(QStringLiteral("compta.mdb"))
            .execute(QStringLiteral("insert into strplan (cpt_aff, cpt_lib) values ('707100', 'Compte')"));
        for (const char* zone : {"KOD", "PEV", "TIR", "MUX", "LAZ", "DUQ"})
            data::create_database(path(QStringLiteral("produit_%1.mdb").arg(QLatin1String(zone))),
                                  *data::registry().database(QStringLiteral("produit_zone.mdb")))
                .close();
        article(kRef, QStringLiteral("O"));
        article(QStringLiteral("HAN-NST-01"), QStringLiteral("K"));
    }

    // An article stored as the card stores it.
    void article(const QString& ref, const QString& kind) {
        const QVariantMap v{{"art_ref", ref},      {"art_li1", "COTYLE D52"}, {"art_aig", kind},  {"art_typ", "N"},
                            {"art_hom", "O"},      {"art_ste", "O"},          {"art_nho", "CE1"}, {"art_fam", "HAN"},
                            {"art_fou", "000001"}, {"art_cat", "L"},          {"art_lpp", "3102170"},
                            {"art_tva", "1"},      {"art_pv1", 114.22},       {"art_ttc", 120.5}, {"art_res", 120.5},
                            {"art_tar", "T"},      {"art_rem", "0"},          {"art_min", 0.0},   {"art_pam", 0.0},
                            {"art_dpa", 0.0},      {"art_stk", 0.0},          {"art_cdec", 0.0},  {"art_cdef", 0.0}};
        ASSERT_EQ(master::artges::save_article(mondrel(), master::artges::SaveMode::Add, v,
                                               {gv().cod_ste, gv().nom_ste}, QStringLiteral("ADM"), QDate(2025, 1, 2)),
                  master::artges::SaveOutcome::Saved);
    }

    // Units of the reference entered through the stock entry: in the main database for depots
    // 001 and 014, in the zone database of the client owning depots 101 (KOD) and 102 (PEV).
    QStringList enter(int quantity, const QString& depot, const QString& lot, const QString& ste) {
        products::EntryContext c;
        c.dataFolder = inst_->data();
        c.zoneRight = depot.startsWith(QLatin1Char('1')) ? QStringLiteral("O") : QStringLiteral("N");
        c.companyCode = gv().cod_ste;
        c.companyName = gv().nom_ste;
        c.currency = QStringLiteral("EUR");
        c.user = QStringLiteral("ADM");
        c.today = QDate(2020, 4, 15);
        products::StockEntry e;
        e.reference = kRef;
        e.label = QStringLiteral("COTYLE D52");
        e.type = QStringLiteral("N");
        e.sterile = ste.isEmpty() ? QStringLiteral("N") : QStringLiteral("O");
        e.depot = depot;
        e.quantity = QString::number(quantity);
        e.supplier = QStringLiteral("000001");
        e.supplierName = QStringLiteral("HANCHE SA");
        e.deliveryNote = QStringLiteral("BLF77");
        e.deliveryDate = QStringLiteral("28/03/2020");
        e.plannedDate = QStringLiteral("27/03/2020");
        e.order = QStringLiteral("CF12");
        e.orderDate = QStringLiteral("20/03/2020");
        e.purchasePrice = 412.5;
        e.lot = lot;
        e.sterilNumber = ste;
        e.sterilMonth = ste.isEmpty() ? QString() : QStringLiteral("05/2020");
        e.expiryMonth = QStringLiteral("05/2025");
        const products::EntryResult r = products::entree_stock(mondrel(), c, e);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        return r.numbers;
    }

    // What a delivery, an invoice or a setting apart leaves on a unit. The documents' own
    // commits are exercised by their tests; here only the unit's fields matter.
    void mark(const QString& file, const QString& number, const QString& state, const QVariant& nbl = {},
              const QVariant& invoice = {}, const QVariant& date = {}) {
        const QVariant key = date.isValid() ? QVariant(date.toString().right(4) + date.toString().mid(3, 2) +
                                                       date.toString().left(2))
                                            : QVariant();
        inst_->open(file).execute(QStringLiteral("update strproduit set tes_vte = ?, nbl_dep = ?, num_vte = ?, "
                                                 "dat_vte = ?, tri_vte = ? where imm_art = ?"),
                                  {state, nbl, invoice, date, key, number});
    }
    // Moves a unit of the main database into the archive, as the archiving does.
    void archive(const QString& number) {
        data::move_units(mondrel(), path(QStringLiteral("mondrel.mdb")), path(QStringLiteral("historic.mdb")),
                         {{QStringLiteral("imm_art"), number}});
    }

    // The scene: lot L1 (sterilisation 12/05/2020) in depot 001 (3 in stock, 1 set apart), in
    // depot 014 (2 in stock of which one came on transfer note BT0001, 1 delivered without a
    // note, 2 invoiced) and two invoiced units of depot 014 archived, one without a date; 2
    // units in depot 101 of zone KOD, 1 in depot 102 of zone PEV; lot L2 with 2 units without
    // sterilisation number and one numbered 01/01/2021, in depot 001.
    void scene() {
        const QStringList a = enter(4, QStringLiteral("001"), QStringLiteral("L1"), kSte);
        mark("mondrel.mdb", a[3], "A", QStringLiteral("BT0009"), QStringLiteral("000500"), QStringLiteral("02/04/2020"));
        const QStringList b = enter(7, QStringLiteral("014"), QStringLiteral("L1"), kSte);
        mark("mondrel.mdb", b[0], "N", QStringLiteral("BT0001"), {}, QStringLiteral("03/04/2020"));
        mark("mondrel.mdb", b[2], "L", {}, QStringLiteral("000400"), QStringLiteral("10/04/2020"));
        mark("mondrel.mdb", b[3], "O", QStringLiteral("000300"), QStringLiteral("000777"), QStringLiteral("15/05/2020"));
        mark("mondrel.mdb", b[4], "O", QStringLiteral("000301"), QStringLiteral("000778"), QStringLiteral("20/06/2020"));
        mark("mondrel.mdb", b[5], "O", QStringLiteral("000302"), QStringLiteral("000777"), QStringLiteral("15/05/2020"));
        mark("mondrel.mdb", b[6], "O", QStringLiteral("000303"), QStringLiteral("000779"));
        archive(b[5]);
        archive(b[6]);
        enter(2, QStringLiteral("101"), QStringLiteral("L1"), kSte);
        enter(1, QStringLiteral("102"), QStringLiteral("L1"), kSte);
        enter(2, QStringLiteral("001"), QStringLiteral("L2"), QString());
        enter(1, QStringLiteral("001"), QStringLiteral("L2"), QStringLiteral("01/01/2021"));
    }

    // The card opened on an article, as the selection list's double click leaves it.
    master::QV_artges* open(const QString& ref = kRef) {
        gv().ref_sel = ref;
        w_ = new master::QV_artges;
        w_->show();
        gv().ref_sel.clear();
        return w_;
    }

    template <typename T = QWidget>
    T* c(const QString& name) { return find<T>(w_, name); }
    ui::DataGrid* grid(const QString& name) { return c<ui::DataGrid>(name); }
    bool shown(const QString& name) { return !c<QWidget>(name)->isHidden(); }
    void press(const QString& name) { click(w_, name); }

    // The rows of a grid as text, the fields joined by "|".
    QStringList rows(const QString& gridName, const QStringList& fields) {
        QStringList out;
        auto* g = grid(gridName);
        for (int r = 0; r < g->rowCountShown(); ++r) {
            QStringList cells;
            for (const QString& f : fields) {
                const QVariant v = g->valueAt(r, f);
                cells << (v.isNull() ? QStringLiteral("-") : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Double click on the row of a grid whose field holds a value.
    void activate(const QString& gridName, const QString& field, const QString& value, const QString& field2 = {},
                  const QString& value2 = {}) {
        auto* g = grid(gridName);
        for (int r = 0; r < g->rowCountShown(); ++r) {
            if (g->valueAt(r, field).toString() != value) continue;
            if (!field2.isEmpty() && g->valueAt(r, field2).toString() != value2) continue;
            double_click_cell(g, r, 0);
            return;
        }
        ADD_FAILURE() << "no row " << value.toStdString() << " in " << gridName.toStdString();
    }

    ScriptedMessages& messages() { return *messages_; }

    std::unique_ptr<Installation> inst_;
    std::optional<ScriptedMessages> messages_;
    QPointer<master::QV_artges> w_;
};

}  // namespace kv::test::trace
