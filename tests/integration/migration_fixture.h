#pragma once
// A TAMBRIX company for the zone move and the migration: articles of every VAT class (and a
// reference whose article is gone), clients of the families the migration takes and of others,
// two clients sharing a depot, a client of the main depot "001", the zone databases of the six
// zones, and units entered through the stock entry in every client depot and in depot "001",
// some of them then sold, placed or set apart. The databases are read back with the sqlite3
// shell, never through the program's own layer.

#include "data/numbering.h"
#include "data/schema.h"
#include "data/unit_moves.h"
#include "integration/migration_copies.h"
#include "products/stock_entry.h"
#include "shell/QV_variable.h"
#include "tests/support/progress_record.h"
#include "tests/products/sample_entry.h"
#include "tests/support/support.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kv::test::migration {

inline const QStringList kZones{"TIR", "KOD", "PEV", "LAZ", "DUQ", "MUX"};

// Runs SQL through the sqlite3 shell on the main database with the zone databases (and the
// exchange database when present) attached; returns the output lines.
inline QStringList sqlite_lines(const QString& dataFolder, const QString& sql, const QString& exchange = {}) {
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    EXPECT_FALSE(shell.isEmpty()) << "no sqlite3 shell";
    QString script;
    for (const QString& z : kZones) {
        const QString path = QDir(dataFolder).filePath(QStringLiteral("produit_%1.mdb").arg(z));
        if (QFileInfo::exists(path)) script += QStringLiteral("attach '%1' as z_%2;\n").arg(path, z);
    }
    if (!exchange.isEmpty() && QFileInfo::exists(exchange)) script += QStringLiteral("attach '%1' as xch;\n").arg(exchange);
    script += sql + QStringLiteral(";\n");
    QProcess p;
    p.start(shell, {QStringLiteral("-batch"), QStringLiteral("-noheader"), QDir(dataFolder).filePath(QStringLiteral("mondrel.mdb"))});
    p.write(script.toUtf8());
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Every unit of every product database: "imm_art" -> the databases holding it with the
// unit's fields (each as the sqlite3 shell quotes it), the given fields left out.
struct Holding {
    QString database;
    QString fields;
    bool operator==(const Holding&) const = default;
};
using UnitMap = QMap<QString, QList<Holding>>;

inline UnitMap all_units(const QString& dataFolder, const QStringList& leftOut = {}) {
    QStringList parts;
    for (const QString& f : kv::integration::migration_unit_fields())
        if (!leftOut.contains(f)) parts << QStringLiteral("quote(%1)").arg(f);
    const QString sig = parts.join(QStringLiteral(" || ',' || "));
    QStringList selects{QStringLiteral("select 'mondrel', imm_art, %1 from main.strproduit").arg(sig)};
    for (const QString& z : kZones)
        if (QFileInfo::exists(QDir(dataFolder).filePath(QStringLiteral("produit_%1.mdb").arg(z))))
            selects << QStringLiteral("select '%1', imm_art, %2 from z_%1.strproduit").arg(z, sig);
    UnitMap map;
    for (const QString& line : sqlite_lines(dataFolder, selects.join(QStringLiteral(" union all ")))) {
        const QStringList cols = line.split(QLatin1Char('|'));
        map[cols.value(1)].append({cols.value(0), cols.mid(2).join(QLatin1Char('|'))});
    }
    return map;
}

// The numbers held by no database or by more than one.
inline QStringList not_in_exactly_one(const UnitMap& units) {
    QStringList wrong;
    for (auto it = units.begin(); it != units.end(); ++it)
        if (it.value().size() != 1) wrong << it.key();
    return wrong;
}

class MigrationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        reset_context();
        messages_.emplace();
        inst_ = std::make_unique<Installation>(QStringLiteral("QX"), QStringLiteral("TAMBRIX"));
        seed();
        inst_->signIn();
    }
    void TearDown() override { messages_.reset(); }

    QString data() const { return inst_->data(); }
    db::Database mondrel() const { return inst_->open(QStringLiteral("mondrel.mdb")); }
    QString zonePath(const QString& z) const { return QDir(data()).filePath(QStringLiteral("produit_%1.mdb").arg(z)); }
    integration::MigrationContext context() const {
        return {gv().chemin_data, gv().chemin_app, gv().nom_ste, gv().user_profil};
    }
    QString exchange() const { return integration::exchange_database_path(context()); }

    int count(const QString& sql) const { return sqlite_lines(data(), sql, exchange()).value(0).toInt(); }

    // Units through the stock entry of the program, into the main database.
    QStringList enter(const QString& reference, const QString& depot, int quantity) {
        products::StockEntry e = stock::sample_entry(quantity, depot);
        e.reference = reference;
        e.label = QStringLiteral("LIBELLE ") + reference;
        products::EntryContext c;
        c.dataFolder = data();
        c.companyCode = QStringLiteral("QX");
        c.companyName = QStringLiteral("TAMBRIX");
        c.currency = QStringLiteral("EUR");
        c.user = QStringLiteral("ADM");
        c.today = QDate(2016, 4, 15);
        const products::EntryResult r = products::entree_stock(mondrel(), c, e);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        return r.numbers;
    }

    // The state of units after their documents (a sale, a delivery note, a reservation).
    void setState(const QStringList& numbers, const QString& state) {
        for (const QString& n : numbers)
            mondrel().execute(QStringLiteral("update strproduit set tes_vte = ? where imm_art = ?"), {state, n});
    }

    virtual int unitsPerLot() const { return 2; }

    void seed() {
        const auto m = mondrel();
        auto article = [&](const QString& ref, const QString& tva) {
            m.execute(QStringLiteral("insert into strarticle (art_ref, art_li1, art_typ, art_ste, art_aig, art_fou, art_dpa, "
                                     "art_pv1, art_tar, art_nho, art_stk, art_typste, art_tva) values (?, ?, 'N', 'O', 'O', "
                                     "'000001', 412.5, 635.33, 'H', 'CE0123', 0, '0', ?)"),
                      {ref, QStringLiteral("LIBELLE ") + ref, tva});
        };
        article(QStringLiteral("ART-T1"), QStringLiteral("1"));
        article(QStringLiteral("ART-T2"), QStringLiteral("2"));
        article(QStringLiteral("ART-T3"), QStringLiteral("3"));
        article(QStringLiteral("ART-T0"), QString());
        article(QStringLiteral("ART-GONE"), QStringLiteral("3"));
        m.execute(QStringLiteral("insert into strfournis (fou_cod, fou_nom) values ('000001', 'HANCHE SA')"));
        auto param = [&](const QString& list, const QString& code, const QString& label) {
            m.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)"), {list, code, label});
        };
        for (const char* d : {"001", "002", "101", "102", "103", "104", "105", "991", "995"})
            param(QStringLiteral("D"), QString::fromLatin1(d), QStringLiteral("DEPOT ") + QString::fromLatin1(d));
        for (const QString& z : kZones) {
            param(QStringLiteral("Z"), z, QStringLiteral("ZONE ") + z);
            data::create_database(zonePath(z), *data::registry().database(QStringLiteral("produit_zone.mdb"))).close();
            // The zone's other files, which the opening asks for.
            data::create_database(QDir(data()).filePath(QStringLiteral("cdekstr_%1.mdb").arg(z)),
                                  *data::registry().database(QStringLiteral("cdekstr_zone.mdb")))
                .close();
            for (const QString& kind : data::numbered_kinds())
                data::create_database(QDir(data()).filePath(data::numbering_file(kind, z)),
                                      *data::registry().database(QStringLiteral("numerotation_%1_zone.mdb").arg(kind.toLower())))
                    .close();
        }
        auto client = [&](const char* code, const char* family, const char* depot, const char* zone) {
            m.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_fam, clt_dep, clt_zone, clt_cpt, clt_bque, "
                                     "clt_rgt) values (?, ?, ?, ?, ?, ?, '30004', '03')"),
                      {QString::fromLatin1(code), QStringLiteral("CLINIQUE ") + QString::fromLatin1(code),
                       QString::fromLatin1(family), QString::fromLatin1(depot), QString::fromLatin1(zone),
                       QString::fromLatin1(code)});
        };
        client("000010", "001", "101", "TIR");
        client("000011", "002", "105", "TIR");  // a depot of its own that holds no unit
        client("000012", "001", "001", "KOD");  // holds the main depot
        client("000013", "002", "102", "LAZ");
        client("000015", "002", "995", "MUX");
        client("000016", "001", "", "PEV");     // no depot
        client("000300", "001", "103", "WYN");  // code past the migrated ones, zone outside the list
        client("000014", "003", "104", "PEV");  // family not migrated
        for (const char* d : {"001", "101", "102", "103", "104", "995"})
            for (const char* ref : {"ART-T1", "ART-T2", "ART-T3", "ART-T0", "ART-GONE"}) {
                const QStringList n = enter(QString::fromLatin1(ref), QString::fromLatin1(d), unitsPerLot());
                // The first unit of each lot stays in stock, the others go their ways.
                if (n.size() > 1) setState({n.at(1)}, QStringLiteral("O"));
                if (n.size() > 2) setState({n.at(2)}, QStringLiteral("L"));
                if (n.size() > 3) setState({n.at(3)}, QStringLiteral("A"));
            }
        m.execute(QStringLiteral("delete from strarticle where art_ref = 'ART-GONE'"));
    }

    std::unique_ptr<Installation> inst_;
    std::optional<ScriptedMessages> messages_;
};

}  // namespace kv::test::migration
