/*
 * Sets up a signed-in test company, writes its clients, parameters, zones and documents straight
 * into the databases, and drives the client-documents window over them. SetUp resets the global
 * context gv() before filling it, so a test changes rights or hand-off values afterwards and
 * before open(), which stores the kind in gv() and then builds the window. The reading and acting
 * helpers find widgets by object name through w and therefore need an open window. Messages are
 * recorded from SetUp to TearDown, so those raised during opening can be checked as well.
 */
#pragma once
// A company with client documents written through the schema, and the client-documents
// window opened on one kind as the menu opens it.
#include "data/schema.h"
#include "documents/QV_facges.h"
#include "platform/ui/datagrid.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/support/support.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kv::test {

class FacgesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The context and the window requests are global and outlive a test, so both are cleared
        // before anything else; a later reset would wipe the values set below.
        reset_context();
        WindowRegistry::instance().clearRequests();
        messages.emplace();
        inst = std::make_unique<Installation>(companyCode(), companyName());
        inst->signIn();
        gv().droit_supp_doc = QStringLiteral("O");
        // With droit_zone at "N" no zone restriction applies. Tests on zones override both values
        // before open().
        gv().zone_profil = QStringLiteral("X");
        gv().droit_zone = QStringLiteral("N");
        db = inst->open(QStringLiteral("mondrel.mdb"));
    }
    void TearDown() override {
        // The window goes first, while the databases and the message recorder still exist. A test
        // may have deleted it already, in which case the pointer reads null.
        if (w) delete w.data();
        settle();
        db.close();
        messages.reset();
    }
    // A derived fixture can name another company: SetUp runs after construction, so its override
    // is the one called.
    virtual QString companyCode() const { return QStringLiteral("QX"); }
    virtual QString companyName() const { return QStringLiteral("SOCIETE TEST"); }

    QString dataPath(const QString& file) const { return QDir(inst->data()).filePath(file); }

    void param(const QString& list, const QString& code, const QString& label) {
        db.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)"), {list, code, label});
    }
    // A zone of list "Z" with its product database.
    void zone(const QString& code) {
        param(QStringLiteral("Z"), code, QStringLiteral("ZONE ") + code);
        // The file is created from the common produit_zone.mdb schema under the zone's own name,
        // produit_PEV.mdb for PEV, and closed at once so that the window can open it.
        data::create_database(dataPath(QStringLiteral("produit_%1.mdb").arg(code)),
                              *data::registry().database(QStringLiteral("produit_zone.mdb")))
            .close();
    }
    // The town goes to clt_l5 and is the third part of the entry in the client box, as in "000200
    // # HOPITAL NORD # LILLE".
    void client(const QString& code, const QString& name, const QString& town = QStringLiteral("PARIS"),
                const QString& zoneCode = QStringLiteral("000")) {
        db.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_l5, clt_fac, clt_zone, clt_dep, clt_rem, "
                                  "clt_exp, clt_rgt) values (?, ?, ?, 'O', ?, '001', '2', 'N', '01')"),
                   {code, name, town, zoneCode});
    }

    // A document of a kind's database: its header row, the placeholder line and `lines` lines.
    struct Doc {
        QString no;
        QString clt = QStringLiteral("000100");
        QString nom = QStringLiteral("CLINIQUE DU PARC");
        double ht = 100;
        double ttc = 120;
        QString cpt = QStringLiteral("N");
        // Must be written dd/MM/yyyy, since doc() cuts the sort key out of fixed positions.
        QString datf = QStringLiteral("15/03/2026");
        // Not derived from the date: a document dated 2025 keeps 2026 here unless the test sets
        // it.
        QString aa = QStringLiteral("2026");
        int lines = 0;
    };
    void doc(const QString& file, const Doc& d, const QString& header = QStringLiteral("strface"),
             const QString& lineTable = QStringLiteral("strfacl")) {
        db::Database k = inst->open(file);
        // Turns 15/03/2026 into 20260315, so that sorting the text sorts by date.
        const QString tri = d.datf.mid(6, 4) + d.datf.mid(3, 2) + d.datf.left(2);
        // The table name is inserted with arg because a name cannot be bound; the values are
        // bound. 'ENT' in fac_lg marks the header row.
        k.execute(QStringLiteral("insert into %1 (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_nom_edt, fac_l1, fac_l5, "
                                 "fac_ht, fac_ttc, fac_cpt, fac_datf, tri_datf, fac_datc, fac_ech, fac_mon, fac_eur, "
                                 "fac_rglt, fac_rep, fac_chr, fac_trs, fac_refc, fac_port, fac_exo, fac_rem, fac_esc, "
                                 "fac_acpt, fac_fco, fac_exp, fac_pat, fac_blv, fac_btr) values (?, ?, 'ENT', ?, ?, ?, "
                                 "'12 RUE DES LILAS', 'PARIS', ?, ?, ?, ?, ?, '__/__/____', '15/04/2026', 'EUR', 655957, "
                                 "'01', '000', '000', 'NOS', 'CDE-77', 12.5, 0, 0, 0, 0, 'N', 'N', 'DURAND', '000000', '')")
                      .arg(header),
                  {d.aa, d.no, d.clt, d.nom, d.nom, d.ht, d.ttc, d.cpt, d.datf, tri});
        k.execute(QStringLiteral("insert into %1 (fac_aa, fac_no, fac_lg, fac_ref) values (?, ?, '000', '')").arg(lineTable),
                  {d.aa, d.no});
        // Lines are numbered 001, 002 and so on, each worth 50. The header amount is not computed
        // from them: two lines match the default of 100, other counts need ht set.
        for (int i = 1; i <= d.lines; ++i)
            k.execute(QStringLiteral("insert into %1 (fac_aa, fac_no, fac_lg, fac_ref, fac_li1, fac_qte, fac_px, fac_ht, "
                                     "fac_tva) values (?, ?, ?, 'PTH-01', 'TIGE FEMORALE', 1, 50, 50, '1')")
                          .arg(lineTable),
                      {d.aa, d.no, QString::number(i).rightJustified(3, QLatin1Char('0'))});
    }
    Doc number(const QString& no) {
        Doc d;
        d.no = no;
        return d;
    }
    int count(const QString& file, const QString& sql, const QVariantList& params = {}) {
        return inst->open(file).scalar(sql, params).toInt();
    }

    documents::QV_facges* open(const QString& kind) {
        // Stored before the constructor runs, because the window learns its kind from the context.
        // A test opening several windows deletes the previous one itself.
        gv().typ_doc = kind;
        w = new documents::QV_facges;
        w->show();
        settle();
        return w;
    }
    ui::DataGrid* list() const { return find<ui::DataGrid>(w, QStringLiteral("DBGrid3")); }
    // Returns stored values, not displayed text: an amount comes back as 150.2 and not as 150,20.
    QStringList listed(const char* field = "fac_no") const {
        QStringList out;
        ui::DataGrid* g = list();
        for (int i = 0; i < g->rowCountShown(); ++i) out << g->valueAt(i, QString::fromLatin1(field)).toString();
        return out;
    }
    QString text(const char* box) const { return find<QLineEdit>(w, QString::fromLatin1(box))->text(); }
    // isHidden looks at the widget's own state, so a frame inside a hidden parent still counts as
    // shown.
    bool shown(const char* name) const { return !find<QWidget>(w, QString::fromLatin1(name))->isHidden(); }
    // The row of that number in the list, activated as a double click does.
    void activate(const QString& no) {
        ui::DataGrid* g = list();
        for (int i = 0; i < g->rowCountShown(); ++i)
            if (g->valueAt(i, QStringLiteral("fac_no")).toString() == no) {
                // A real double click selects the row before activating it, so the current record
                // is set first.
                g->setCurrentRecord(i);
                g->activateRow(i);
                settle();
                return;
            }
        // Marks the test as failed but lets it run on.
        ADD_FAILURE() << "not listed: " << no.toStdString();
    }
    void choose(const char* combo, const QString& entry) {
        auto* c = find<QComboBox>(w, QString::fromLatin1(combo));
        focus_on(c);  // a list read when first used has its entries once it has the focus
        const int i = c->findText(entry);
        // Leaves this helper only; the calling test continues with the old entry selected.
        ASSERT_GE(i, 0) << "no entry " << entry.toStdString();
        c->setCurrentIndex(i);
        leave_focus(c);
        settle();
    }
    void tab(int index) {
        click(w, QStringLiteral("Option100_%1").arg(index));
        settle();
    }

    std::optional<ScriptedMessages> messages;
    std::unique_ptr<Installation> inst;
    db::Database db;
    // Becomes null by itself when the window is deleted, which lets tests delete it freely before
    // TearDown.
    QPointer<documents::QV_facges> w;
};

}  // namespace kv::test
