/*
 * Gives the supplier tests an installation, signed in and with its company database open, and
 * helpers that write and read rows by direct SQL, so that results are checked apart from the code
 * under test. SetUp goes in a fixed order: context, scripted messages, installation, sign-in,
 * database, then the rows. A derived fixture that overrides TearDown has to call this one, which
 * closes the database. The list helpers sort their rows, so tests can compare whole lists.
 */
#pragma once
// A company with a few suppliers, payment modes and articles, for the supplier tests.
#include "master/fouges_records.h"
#include "platform/db/db.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kv::test::suppliers {

struct Row {
    const char *cod, *nom;
    const char* rglt = "01";
};

class SupplierCompany : public ::testing::Test {
protected:
    void SetUp() override {
        reset_context();
        messages.emplace();
        inst = std::make_unique<Installation>();
        inst->signIn();
        db = inst->open(QStringLiteral("mondrel.mdb"));
        // Creating a table that already exists would fail, hence the test. The two columns are the
        // ones the article helpers use.
        if (!db.hasTable(QStringLiteral("strarticle")))
            db.execute(QStringLiteral("create table strarticle (art_ref text, art_fou text)"));
        db.execute(QStringLiteral("insert into strparrgt (cde_rglt, lib_rglt, A, B, C) values "
                                  "('01', 'Comptant', 0, 0, 0), ('02', '30 jours fin de mois', 30, 1, 0), "
                                  "('03', '60 jours', 60, 0, 0)"));
    }
    void TearDown() override { db.close(); }

    // rglt is a QVariant so that a test can store a null payment mode by passing QVariant(). extra
    // goes into fou_resp.
    void addSupplier(const QString& code, const QString& name, const QVariant& rglt = QStringLiteral("01"),
                     const QString& extra = QString()) {
        db.execute(QStringLiteral("insert into strfournis (fou_cod, fou_nom, fou_rglt, fou_resp) "
                                  "values (?, ?, ?, ?)"),
                   {code, name, rglt, extra});
    }
    void addArticle(const QString& ref, const QString& supplier) {
        db.execute(QStringLiteral("insert into strarticle (art_ref, art_fou) values (?, ?)"), {ref, supplier});
    }
    // where is pasted between the table name and "order by", so it must bring its own "where"
    // keyword; values belong in params.
    QStringList codes(const QString& where = QString(), const QVariantList& params = {}) const {
        QStringList out;
        auto rs = db.openRecordset(QStringLiteral("select fou_cod from strfournis ") + where +
                                       QStringLiteral(" order by fou_cod"),
                                   params);
        for (; !rs.eof(); rs.moveNext()) out << rs.text(QStringLiteral("fou_cod"));
        return out;
    }
    QStringList articleSuppliers() const {
        QStringList out;
        auto rs = db.openRecordset(QStringLiteral("select art_fou from strarticle order by art_ref"));
        for (; !rs.eof(); rs.moveNext()) out << rs.text(QStringLiteral("art_fou"));
        return out;
    }
    // A column name cannot be a bound parameter, so it is pasted in, while the code is bound.
    // toString turns a null into an empty string; use raw() to tell the two apart.
    QString field(const QString& code, const QString& name) const {
        return db.scalar(QStringLiteral("select %1 from strfournis where fou_cod = ?").arg(name), {code}).toString();
    }
    QVariant raw(const QString& code, const QString& name) const {
        return db.scalar(QStringLiteral("select %1 from strfournis where fou_cod = ?").arg(name), {code});
    }

    // Optional so that it can be built in SetUp, after reset_context, and not together with the
    // fixture.
    std::optional<ScriptedMessages> messages;
    std::unique_ptr<Installation> inst;
    db::Database db;
};

// Leaving a box with the Tab key.
// The operator enters the box and leaves it: its rule runs on the real focus loss.
inline void leave(QWidget* root, const QString& name) { enter_and_leave(root, name); }

}  // namespace kv::test::suppliers
