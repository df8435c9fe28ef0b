/*
 * Gives each reservation test a signed-in user over two databases: mondrel holds the reference
 * data, resa the reservations. Setup runs in a fixed order: the context is reset, the installation
 * created, mondrel filled, the zone's counter file made, the account added and signed in, and
 * reservation.mdb opened last. Tests open windows through open(), which remembers them so that
 * TearDown can delete them before the context is reset. The free function header() supplies a
 * reservation header that a test may alter before storing it.
 */
#pragma once
// A company with clinics of the zones KOD and PEV (one invoiceable, one not), two suppliers,
// surgeons, the reservation counters of the company and of the zone KOD, and a user of the
// zone KOD, for the equipment reservation tests.
#include "data/numbering.h"
#include "platform/db/db.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "reservation/QV_resa.h"
#include "reservation/QV_resa_mat.h"
#include "reservation/resa_store.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kv::test::resa {

namespace r = kv::reservation;

class ResaCompany : public ::testing::Test {
protected:
    void SetUp() override { setUpCompany(QStringLiteral("QX"), QStringLiteral("SOCIETE TEST")); }

    // A derived fixture can call this from its own SetUp to get the same data under another
    // company code and name; the profile and the account stay those of the zone KOD.
    void setUpCompany(const QString& code, const QString& name) {
        reset_context();
        messages.emplace();
        inst = std::make_unique<Installation>(code, name);
        mondrel = inst->open(QStringLiteral("mondrel.mdb"));
        mondrel.execute("insert into strparam (cod_par, num_par, lib_par) values ('H', 'C01', 'DR MARTIN'), "
                        "('H', 'C02', 'DR DURAND'), ('Z', 'KOD', 'ZONE KOD'), ('Z', 'PEV', 'ZONE PEV')");
        mondrel.execute("insert into strfournis (fou_cod, fou_nom, fou_l1, fou_l5) values "
                        "('000001', 'ORTHOMED', '12 RUE DES LILAS', '69000 LYON'), "
                        "('000002', 'ARTICULA', '3 AVENUE FOCH', '75016 PARIS')");
        addClient("000041", "CLINIQUE DU PARC", "KOD", "O");
        addClient("000042", "CLINIQUE SANS FACTURE", "KOD", "N");
        addClient("000050", "CLINIQUE DE PEV", "PEV", "O");
        // The zone KOD's counter file, made from the user's template as a new zone does.
        zoneCounter(QStringLiteral("KOD"));
        inst->addProfile(QStringLiteral("ZKOD"), QStringLiteral("KOD"), QStringLiteral("ONNNNN"));
        inst->addAccount(QStringLiteral("kod"), QStringLiteral("kod2026"), QStringLiteral("ZKOD"),
                         QStringLiteral("KOD"));
        inst->signIn(QStringLiteral("kod"));
        resa = inst->open(QStringLiteral("reservation.mdb"));
    }

    void TearDown() override {
        // A window that was already deleted has left a null QPointer and is skipped, so a test may
        // close or delete its own windows without a double delete here.
        for (auto& p : windows)
            if (p) {
                p->hide();
                delete p.data();
            }
        settle();
        reset_context();
    }

    // The values bind by position, so their order must follow the column list. The town is 69006
    // LYON for every client, the text the planning test expects in the client file.
    void addClient(const QString& code, const QString& name, const QString& zone, const QString& invoiced) {
        mondrel.execute("insert into strclient (clt_cod, clt_nom, clt_l5, clt_zone, clt_fac, clt_liv1, clt_liv2, "
                        "clt_liv5) values (?, ?, ?, ?, ?, ?, ?, ?)",
                        {code, name, "69006 LYON", zone, invoiced, "BLOC OPERATOIRE", "ACCUEIL",
                         "69006 LYON"});
    }

    void zoneCounter(const QString& zone) {
        const QString path = QDir(inst->data()).filePath(data::numbering_file("RES", zone));
        // QFile::copy does not overwrite, so a counter file already there has to go first. A
        // failed ASSERT leaves only this method: the setup that called it goes on.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(inst->users() + "admin/numerotation_res_zone.mdb", path));
        data::start_zone_counters(path, "RES", zone);
    }
    // Changes every RES row of the file, while counter() reads back only the one with the lowest
    // rowid.
    void setCounter(const QString& file, const QString& value) {
        inst->open(file).execute("update strnumero set doc_num = ? where doc_typ = 'RES'", {value});
    }
    QString counter(const QString& file) {
        return inst->open(file)
            .scalar("select doc_num from strnumero where doc_typ = 'RES' order by rowid limit 1")
            .toString();
    }

    template <typename W>
    W* open() {
        auto* w = new W;
        windows.emplace_back(w);
        w->show();
        settle();
        return w;
    }

    QString today(int days = 0) const {
        return QDate::currentDate().addDays(days).toString(QStringLiteral("dd/MM/yyyy"));
    }
    // The value is read as text whatever its column type, so a count is compared with "5", not
    // with 5.
    QString field(const QString& sql, const QVariantList& p = {}) { return resa.scalar(sql, p).toString(); }

    // Members are destroyed in reverse order: the databases declared below go before the
    // installation whose files they have open.
    std::unique_ptr<Installation> inst;
    db::Database mondrel, resa;
    std::optional<ScriptedMessages> messages;
    std::vector<QPointer<QWidget>> windows;
};

// A header as the card makes it.
inline r::ResaHeader header(const QString& client, const QString& date, const QString& liv,
                            const QString& back = QStringLiteral("__/__/____")) {
    r::ResaHeader h;
    h.num_clt = client;
    // Differs from strclient on purpose of comparison: 000041 gives CLIENT 000041 here and
    // CLINIQUE DU PARC in the table, so an output shows which of the two it took.
    h.nom_clt = QStringLiteral("CLIENT ") + client;
    h.nom_emetteur = QStringLiteral("DR MARTIN");
    h.date = date;
    h.liv_date = liv;
    h.retour_date = back;
    h.liv_lieu_nom = QStringLiteral("BLOC A");
    h.retour_lieu_ad[0] = QStringLiteral("QUAI DE RETOUR");
    return h;
}

}  // namespace kv::test::resa
