#pragma once
// A company for the integration tests, signed in as the administrator, with a few LPP codes,
// clients across two zones with their depots, and the files the kinds read written into the
// user's work folder.

#include "tests/integration/run_context.h"
#include "integration/integration_kinds.h"
#include "master/cltges_records.h"
#include "master/fouges_records.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace kv::test {

class IntegrationFixture : public ::testing::Test {
protected:
    IntegrationFixture() {
        inst.signIn();
        db = inst.open(QStringLiteral("mondrel.mdb"));
        for (const auto& [code, tips, ttc] : std::vector<std::tuple<QString, QString, double>>{
                 {"3166850", "TIPS-A", 105.50}, {"3134771", "TIPS-B", 123.45}, {"3190000", "TIPS-C", 20.0}})
            db.execute(QStringLiteral("insert into strlpp (lpp_code, lpp_lib, lpp_ttc, lpp_tips) values (?, ?, ?, ?)"),
                       {code, QStringLiteral("Implant ") + code, ttc, tips});
        vat_table(db);
        // The commercial zones the files name (without zone databases: these clients hold no units).
        for (const char* zone : {"KOD", "PEV"})
            db.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('Z', ?, ?)"),
                       {QString::fromLatin1(zone), QStringLiteral("ZONE ") + QString::fromLatin1(zone)});
        client("000241", "CH LORVENNE", "KOD", "");
        client("920187", "CLINIQUE DES ACACIAS DU NORD", "KOD", "571");
        client("920134", "CLINIQUE DU PORT", "PEV", "680");
        client("000500", "POLYCLINIQUE SUD", "PEV", "");
        client("920385", "CLINIQUE DES TROIS VALLEES", "PEV", "990");
        // The suppliers and depots the kinds write as fixed codes: a run checks they exist.
        for (const char* code : {"000041", "000017", "000001", "000038", "000025", "000060", "000043", "000033", "000044"})
            supplier(QString::fromLatin1(code));
        for (const char* depot : {"001", "002", "007", "101", "102", "571", "680", "990"}) this->depot(QString::fromLatin1(depot));
    }

    // A company's VAT table: the codes the article kinds give a file's rates.
    static void vat_table(const db::Database& d) {
        for (const auto& [code, rate] : std::vector<std::pair<QString, double>>{{"1", 5.5}, {"2", 20.0}, {"3", 10.0}})
            d.execute(QStringLiteral("insert into strparfac (par1_cde, par1_tx) values (?, ?)"), {code, rate});
    }

    void supplier(const QString& code) {
        master::suppliers::Supplier s;
        s.cod = code;
        s.nom = QStringLiteral("FOURNISSEUR ") + code;
        master::suppliers::add_supplier(db, s, gv().cod_ste);
    }
    void depot(const QString& code) {
        db.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('D', ?, ?)"),
                   {code, QStringLiteral("DEPOT ") + code});
    }

    void client(const QString& code, const QString& name, const QString& zone, const QString& depot) {
        master::add_client(db, {{"clt_cod", code}, {"clt_nom", name}, {"clt_zone", zone}, {"clt_dep", depot}});
    }

    // A file of the user's work folder, written as given (bytes).
    QString file(const QString& name, const QByteArray& bytes) const {
        const QString path = gv().chemin_user + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }

    integration::RunContext context(const QString& path = QString()) const {
        integration::RunContext c = signed_in_run(db, path);
        c.today = QDate(2026, 12, 17);
        return c;
    }
    integration::RunResult run(const QString& kind, const QString& path = QString()) const {
        return integration::run_integration(kind, context(path));
    }

    // The database as sqlite3 dumps it, and its bytes: both must stay the same after a refusal.
    static QString dump(const QString& path) {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {path, QStringLiteral(".dump")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QString mondrelPath() const { return gv().chemin_data + QStringLiteral("mondrel.mdb"); }

    int count(const QString& sql, const QVariantList& params = {}) const { return db.scalar(sql, params).toInt(); }
    QString text(const QString& sql, const QVariantList& params = {}) const { return db.scalar(sql, params).toString(); }

    Installation inst;
    db::Database db;
};

}  // namespace kv::test
