/*
 * Prepares an installation for one company, signs in, fills the coded lists of mondrel.mdb and
 * drives the client window through its widget names. Tests work at two levels on the same data:
 * client(), param() and field() go straight to db, while open(), modify() and choose() act on the
 * window w. Rows are put in with client() before open(), and what the window did is read back with
 * field() or listed(). Zone product databases are made one at a time, when a test calls
 * zoneDatabase(). The globals behind gv() carry the rights and the zone profile to the window.
 */
#pragma once
// A company with the coded lists the client card needs, two zone product databases made from
// the registry's template, and the client window driven as the operator does.
#include "data/schema.h"
#include "master/QV_cltges.h"
#include "master/cltges_records.h"
#include "platform/ui/datagrid.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

namespace kv::test::clients {

using master::ClientRow;

class ClientsFixture : public ::testing::Test {
protected:
    explicit ClientsFixture(const QString& company = QStringLiteral("QX"),
                            const QString& name = QStringLiteral("SOCIETE TEST"))
        : inst(company, name) {
        inst.signIn();
        // "O" grants deletion, "N" leaves the zone optional on a card and "X" is a profile with no
        // zone restriction. Tests that need another right overwrite these.
        gv().droit_supp = QStringLiteral("O");
        gv().droit_zone = QStringLiteral("N");
        gv().zone_profil = QStringLiteral("X");
        db = inst.open(QStringLiteral("mondrel.mdb"));
        db.execute(QStringLiteral("insert into strparrgt (cde_rglt, lib_rglt) values ('01', 'CHEQUE 30 JOURS')"));
        db.execute(QStringLiteral("insert into strparrgt (cde_rglt, lib_rglt) values ('02', 'VIREMENT')"));
        db.execute(QStringLiteral("insert into strparrem (rem_clt, rem_art, rem_rem) values ('0', 'A', 0)"));
        db.execute(QStringLiteral("insert into strparrem (rem_clt, rem_art, rem_rem) values ('1', 'A', 5)"));
        for (const auto& [list, code, label] :
             std::initializer_list<std::tuple<const char*, const char*, const char*>>{
                 {"Z", "KOD", "ZONE KOD"}, {"Z", "PEV", "ZONE PEV"}, {"D", "001", "PRINCIPAL"},
                 {"D", "101", "DEPOT PARC"}, {"D", "102", "DEPOT CHU"}, {"C", "001", "CLINIQUES"}})
            param(list, code, label);
    }
    // The body runs before the members are destroyed, so the window goes while db, msgs and inst
    // still exist. A test may delete the window itself: the QPointer is then null and nothing is
    // deleted twice.
    ~ClientsFixture() override {
        if (w) delete w.data();
    }

    void param(const char* list, const char* code, const char* label) {
        db.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)"),
                   {QString::fromLatin1(list), QString::fromLatin1(code), QString::fromLatin1(label)});
    }
    QString dataPath(const QString& file) const { return QDir(inst.data()).filePath(file); }
    void zoneDatabase(const QString& zone) {
        data::create_database(dataPath(QStringLiteral("produit_%1.mdb").arg(zone)),
                              *data::registry().database(QStringLiteral("produit_zone.mdb")))
            .close();
    }
    void client(const QString& code, const QString& name, const QString& zone = QStringLiteral("000"),
                const QString& depot = QStringLiteral("000"), const ClientRow& extra = {}) {
        ClientRow row{{"clt_cod", code},  {"clt_nom", name},   {"clt_zone", zone}, {"clt_dep", depot},
                      {"clt_rgt", "01"},  {"clt_fam", "000"},  {"clt_rep", "000"}, {"clt_rem", "0"},
                      {"clt_exp", "N"},   {"clt_fac", "O"}};
        // The extra values go in last, so {"clt_rem", "9"} replaces the default "0".
        for (auto it = extra.begin(); it != extra.end(); ++it) row.insert(it.key(), it.value());
        master::add_client(db, row);
    }
    // A column name cannot be a bound parameter, so it is put into the text, while the code is
    // bound. A null column also reads as an empty string here.
    QString field(const QString& code, const QString& f) const {
        return db.scalar(QStringLiteral("select %1 from strclient where clt_cod = ?").arg(f), {code}).toString();
    }

    // Overwrites w without deleting an earlier window: a test that opens several deletes each one
    // first. The return type must stay void for ASSERT_TRUE to compile.
    void open() {
        w = new master::QV_cltges;
        ASSERT_TRUE(w->prepared());
    }
    ui::DataGrid* grid() const { return find<ui::DataGrid>(w, QStringLiteral("DBGrid1")); }
    QStringList listed() const {
        QStringList codes;
        for (int i = 0; i < grid()->rowCountShown(); ++i) codes << grid()->valueAt(i, QStringLiteral("clt_cod")).toString();
        return codes;
    }
    void selectRow(const QString& code) {
        for (int i = 0; i < grid()->rowCountShown(); ++i)
            if (grid()->valueAt(i, QStringLiteral("clt_cod")).toString() == code) {
                grid()->setCurrentRecord(i);
                return;
            }
        // Records the failure but lets the caller go on, with the current row unchanged.
        ADD_FAILURE() << "client not listed: " << code.toStdString();
    }
    void modify(const QString& code) {
        selectRow(code);
        click(w, QStringLiteral("CmdModifier"));
    }
    QString text(const QString& name) const { return find<QLineEdit>(w, name)->text(); }
    QString shown(const QString& combo) const { return find<QComboBox>(w, combo)->currentText(); }
    // A pick in a list, as the operator's click on one entry.
    void choose(const QString& combo, const QString& entry) {
        auto* c = find<QComboBox>(w, combo);
        const int i = c->findText(entry);
        ASSERT_GE(i, 0) << "no entry " << entry.toStdString();
        c->setCurrentIndex(i);
        // setCurrentIndex() does not send activated(), which Qt keeps for the user's own choice,
        // so the signal is sent by hand.
        emit c->activated(i);
    }
    // isHidden() reads the frame's own state. isVisible() would be false in a window that was not
    // shown, as in most of these tests.
    bool inEntry() const { return !find<QWidget>(w, QStringLiteral("Frame100"))->isHidden(); }

    Installation inst;
    db::Database db;
    ScriptedMessages msgs;
    QPointer<master::QV_cltges> w;
};

}  // namespace kv::test::clients
