/*
 * Builds a small company before each test and gives the tests helpers that drive the confirmation
 * windows through their widgets. The set-up fills the main database through `mondrel`; a test then
 * opens a window, types a header and lines into it, and checks the outcome by querying the unit
 * and confirmation tables directly. Zone work is an extra step: makeZone creates the zone's files,
 * and signInZone changes the user. Opened windows are tracked with guarded pointers, so a test may
 * delete one itself and the tear-down disposes of the rest.
 */
#pragma once
// A company with clinics holding consigned implants in their depots (in the main database and
// in the zone KOD), a distributor, surgeons, articles, a supplier and the confirmation
// counters, for the placement-confirmation tests.
#include "confirmations/QV_affipose.h"
#include "confirmations/QV_affiposesuite.h"
#include "confirmations/QV_gespose.h"
#include "data/schema.h"
#include "platform/db/db.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kv::test::pose {

using confirmations::QV_affipose;
using confirmations::QV_affiposesuite;
using confirmations::QV_gespose;

class PoseCompany : public ::testing::Test {
protected:
    void SetUp() override { setUpCompany(QStringLiteral("QX"), QStringLiteral("SOCIETE TEST")); }

    // Separate from SetUp so that a fixture can build the same data under another company code and
    // name. The order matters: the installation must exist before `mondrel` is opened, and the add
    // helpers write through `mondrel`.
    void setUpCompany(const QString& code, const QString& name) {
        reset_context();
        WindowRegistry::instance().clearRequests();
        messages.emplace();
        inst = std::make_unique<Installation>(code, name);
        inst->signIn();
        mondrel = inst->open(QStringLiteral("mondrel.mdb"));
        // The 'H' row 005 is the surgeon that enterHeader types into txtchr; without it the save
        // would refuse the header, as it does for a code that names no surgeon.
        mondrel.execute("insert into strparam (cod_par, num_par, lib_par) values ('H', '005', 'DR MARTIN'), "
                        "('H', '007', 'DR DURAND'), ('E', '001', 'COLISSIMO'), ('Z', 'KOD', 'ZONE KOD'), "
                        "('Z', 'PEV', 'ZONE PEV')");
        mondrel.execute("insert into strfournis (fou_cod, fou_nom, fou_abr, fou_l1, fou_l5) values "
                        "('000001', 'ORTHOMED', 'OR', '12 RUE DES LILAS', '69000 LYON'), "
                        "('000002', 'ARTICULA', NULL, '3 AVENUE FOCH', '75016 PARIS')");
        // The third argument is the client's depot and must match the depot given to addUnits:
        // client 000100 has depot 101, where the five units of lots L1 and L2 are put below.
        addClient("000100", "CLINIQUE DU PARC", "101", "000", "002", "O");
        addClient("000110", "CLINIQUE SANS FACTURE", "111", "000", "002", "N");
        addClient("000900", "DISTRIMED", "900", "000", "001", "O");
        addClient("000200", "CLINIQUE DE KOD", "201", "KOD", "002", "O");
        addClient("000300", "CLINIQUE DE PEV", "301", "PEV", "002", "O");
        addArticle("IMP100", "PROTHESE DE HANCHE", "000001", 80);
        addArticle("IMP200", "VIS DE FIXATION", "000002", 12);
        // No unit of IMP300 is created here, which is what lets a test reach the stock entry by
        // typing this reference.
        addArticle("IMP300", "PLAQUE", "000001", 40);
        // The clinic's consigned units: lot L1 three, lot L2 two; one unit in the main depot.
        addUnits(mondrel, "26010001", "IMP100", "L1", "2027/05", "101", 3);
        // addUnits numbers upward from its first number, so the starts must leave room: three
        // units from 26010001 end at 26010003, and these two take 26010004 and 26010005.
        addUnits(mondrel, "26010004", "IMP100", "L2", "2028/01", "101", 2);
        addUnits(mondrel, "26010006", "IMP100", "L9", "2028/01", "001", 1);
        // The year before gave the numbers up to 000008: a number names one confirmation whatever
        // its year, so this year's go on after the higher of the two.
        counters("numerotation_cdp.mdb", "2026", "000010");
        counters("numerotation_cdp.mdb", "2025", "000008");
    }

    void TearDown() override {
        // A window the test has already deleted leaves a null QPointer and is skipped, so nothing
        // is deleted twice.
        for (auto& p : windows)
            if (p) {
                p->hide();
                delete p.data();
            }
        settle();
        WindowRegistry::instance().closeAll();
        // A test may register a factory, as the print button's test does for QV_docpose; left in
        // the shared registry, it would carry over into the next test.
        WindowRegistry::instance().clearFactories();
        reset_context();
    }

    void addClient(const QString& code, const QString& name, const QString& depot, const QString& zone,
                   const QString& family, const QString& invoiced) {
        // The code is bound twice, the second time for the town: client 000100 gets 'VILLE
        // 000100'. The values must stay in the order of the placeholders.
        mondrel.execute("insert into strclient (clt_cod, clt_nom, clt_l1, clt_l5, clt_liv1, clt_liv5, clt_dep, "
                        "clt_zone, clt_fam, clt_fac) values (?, ?, '1 RUE DE LA GARE', 'VILLE ' || ?, 'BLOC OPERATOIRE', "
                        "'SALLE 3', ?, ?, ?, ?)",
                        {code, name, code, depot, zone, family, invoiced});
    }

    void addArticle(const QString& ref, const QString& label, const QString& supplier, double pam) {
        mondrel.execute("insert into strarticle (art_ref, art_li1, art_fou, art_aig, art_pam, art_typ, art_tip, "
                        "art_lpp, art_nho, art_tar, art_ttc) values (?, ?, ?, 'O', ?, 'I', 'TIP', 'LPP1', 'CE0123', 'T', 250)",
                        {ref, label, supplier, pam});
    }

public:
    static void addUnits(const db::Database& d, const QString& first, const QString& ref, const QString& lot,
                         const QString& month, const QString& depot, int count) {
        // The number is computed as an integer and padded back to eight digits: from 26010001, i =
        // 2 gives 26010003. Each unit starts in state 'N' with no document number or line, and the
        // month fills both dat_ste and dat_per. A count of zero inserts nothing.
        for (int i = 0; i < count; ++i)
            d.execute("insert into strproduit (pro_ann, imm_art, ref_art, lot_art, num_ste, dat_ste, dat_per, num_dep, "
                      "tes_vte, pro_li1, nbl_dep, imm_sam, dat_vte) values ('20', ?, ?, ?, ?, ?, ?, ?, 'N', 'UNITE ' || ?, "
                      "'', '', '')",
                      {QString::number(first.toLongLong() + i).rightJustified(8, '0'), ref, lot, QString::number(i), month,
                       month, depot, ref});
    }

protected:
    void counters(const QString& file, const QString& year, const QString& last) {
        db::Database c = inst->open(file);
        // `last` is the last number already given, so 000010 makes the next confirmation 000011.
        // The insert runs only when the update touched no row, so the helper works whether or not
        // the file already has that year.
        if (c.execute("update strnumero set doc_num = ? where doc_typ = 'CDP' and doc_aa = ?", {last, year}) == 0)
            c.execute("insert into strnumero (doc_typ, doc_aa, doc_num) values ('CDP', ?, ?)", {year, last});
    }

    // A file of the data folder made from its zone template.
    db::Database zoneFile(const QString& templateName, const QString& target) {
        const auto* schema = data::registry().database(templateName);
        return data::create_database(inst->data() + target, *schema);
    }

    // The zone KOD: its product, confirmation and counter files, a clinic's units.
    void makeZone(const QString& zone = QStringLiteral("KOD"), const QString& depot = QStringLiteral("201")) {
        // The handle is kept for the test's own queries; a second call for another zone replaces
        // it. The default depot is that of client 000200, so another zone needs its own depot
        // passed in.
        zoneProducts = zoneFile("produit_zone.mdb", "produit_" + zone + ".mdb");
        zoneFile("cdekstr_zone.mdb", "cdekstr_" + zone + ".mdb");
        zoneFile("numerotation_cdp_zone.mdb", "numerotation_cdp_" + zone + ".mdb").close();
        // KOD has its own starting numbers for the counter and the units; every other zone shares
        // one second set, so two zones other than KOD would overlap.
        counters("numerotation_cdp_" + zone + ".mdb", "2026", zone == "KOD" ? "110000" : "210000");
        addUnits(zoneProducts, zone == "KOD" ? "26010101" : "26010201", "IMP100", "K1", "2027/09", depot, 3);
    }

    // A user who works by zone.
    void signInZone(const QString& zone = QStringLiteral("KOD"), const QString& profileZone = QString()) {
        // For KOD this makes profile ZKOD and login kod. Passing profileZone gives the profile a
        // different zone from the account.
        inst->addProfile(QStringLiteral("Z") + zone, profileZone.isEmpty() ? zone : profileZone, QStringLiteral("ONNNNN"));
        inst->addAccount(zone.toLower(), QStringLiteral("pw"), QStringLiteral("Z") + zone, zone);
        inst->signIn(zone.toLower());
    }

    // Closes the windows the test opened, as the operator does between two paths.
    void closeWindows() {
        for (auto& p : windows)
            if (p) delete p.data();
        windows.clear();
        settle();
    }

    QV_gespose* open() {
        auto* w = new QV_gespose;
        windows.push_back(w);
        w->show();
        settle();
        return w;
    }

    db::Database confirmations(const QString& zone = QString()) const {
        return inst->open(zone.isEmpty() ? QStringLiteral("cdekstr.mdb") : "cdekstr_" + zone + ".mdb");
    }

    static QString text(QWidget* w, const char* name) {
        // findChild gives null when the name belongs to another type, so the date and month boxes
        // are tried first and any other name must be a line edit.
        if (auto* d = w->findChild<ui::DateEdit*>(name)) return d->text();
        if (auto* m = w->findChild<ui::MonthEdit*>(name)) return m->text();
        return find<QLineEdit>(w, name)->text();
    }
    // isHidden looks at the widget's own flag: a box inside a hidden frame still counts as shown.
    static bool shown(QWidget* w, const char* name) { return !find<QWidget>(w, name)->isHidden(); }
    static ui::DataGrid* grid(QWidget* w, const char* name) { return find<ui::DataGrid>(w, name); }

    // The header of a new confirmation, typed as an operator does, saved with "Valider".
    void enterHeader(QWidget* w, const QString& client = QStringLiteral("000100"),
                     const QString& date = QStringLiteral("16/03/2026")) {
        // The tests queue a No answer before calling this, because the helper itself answers no
        // question.
        click(w, "cmdajout");
        type_into(w, "Mskdat", date);
        type_into(w, "Txtclt", client);
        type_into(w, "txtchr", "005");
        type_into(w, "txtpat", "DUPONT JEAN");
        type_into(w, "txtdos", "DOS-77");
        type_into(w, "Mskint", "14/03/2026");
        click(w, "cmdvalide");
    }

    // A line of a reference from the group of a row of the units grid.
    // A new line of a reference the depot lacks, its units created on the spot: the stock entry
    // accepted, then its lot, expiry ("mmyyyy") and quantity validated.
    void enterStockOnTheSpot(QWidget* w, const QString& ref, const QString& lot, const QString& expiry,
                             const QString& qte) {
        click(w, "Cmdajoutlig");
        messages->answer(ui::Answer::Yes);
        type_into(w, "txtref", ref);
        // A failed ASSERT leaves only this helper; the calling test carries on. On success the
        // units exist but the line is not yet saved: the caller still picks their group, types the
        // quantity and validates.
        ASSERT_TRUE(shown(w, "Frame5"));
        type_into(w, "stk_lot", lot);
        type_into(w, "txtdperstk", expiry);
        type_into(w, "stk_qte", qte);
        click(w, "cmdval_stk");
    }
    void enterLine(QWidget* w, const QString& ref, int groupRow, const QString& qte, bool order = false) {
        click(w, "Cmdajoutlig");
        type_into(w, "txtref", ref);
        ASSERT_TRUE(shown(w, "DBGrid11"));
        // Rows count from zero; for IMP100 in depot 101, row 0 is the group of lot L1.
        grid(w, "DBGrid11")->activateRow(groupRow);
        if (order) click(w, "Option2_0");
        type_into(w, "txtqte", qte);
        click(w, "cmdValidlig");
    }

    QString unit(const db::Database& d, const QString& imm, const char* field) const {
        // A column name cannot be bound, so it is inserted into the text, while the unit number is
        // bound. A null field and an empty one both read as an empty string.
        return d.scalar(QStringLiteral("select %1 from strproduit where imm_art = ?").arg(QLatin1String(field)), {imm})
            .toString();
    }
    int units(const db::Database& d, const QString& where, const QVariantList& params = {}) const {
        return d.scalar("select count(*) from strproduit where " + where, params).toInt();
    }

    // Members are destroyed in reverse order, so the database handles close before the
    // installation they were opened from goes away.
    std::unique_ptr<Installation> inst;
    std::optional<ScriptedMessages> messages;
    db::Database mondrel, zoneProducts;
    std::vector<QPointer<QWidget>> windows;
};

}  // namespace kv::test::pose
