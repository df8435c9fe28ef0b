/*
 * Prepares a signed-in company with an open shipping database, writes test rows into it and reads
 * the follow-up window's grids back as text. A test first writes its headers with note() and its
 * records with record(), then calls open(), since the grid helpers look inside the window that
 * open() keeps. Dates are written twice, as shown on screen and as a sortable key, and key()
 * derives the second from the first so that the two agree.
 */
#pragma once
// A company whose shipping department follows a few transfer notes ("BT") and delivery notes
// ("BL"): shipping records in every state, and the note headers of the day for the control.
#include "documents/QV_expedition.h"
#include "documents/expedition_records.h"
#include "platform/db/db.h"
#include "platform/ui/datagrid.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/support/support.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <gtest/gtest.h>

namespace kv::test {

// An empty date is a text of its own, as long as a real one: ten characters here, eight for the
// key below. Queries and expected rows compare with these texts, not with null or an empty string.
inline const QString kNoDate = QStringLiteral("__/__/____");
inline const QString kNoKey = QStringLiteral("________");

class ShippingFixture : public ::testing::Test {
protected:
    // The context is reset before the sign-in, which would otherwise be undone, and the database
    // is opened once the company is there.
    void SetUp() override {
        reset_context();
        inst.signIn();
        expedition = inst.open(QStringLiteral("expedition.mdb"));
        WindowRegistry::instance().clearRequests();
    }
    void TearDown() override {
        // The pointer becomes null by itself if the window was already destroyed, so it is not
        // deleted twice. The window goes here, while the database and the installation still
        // exist.
        if (window) delete window.data();
        WindowRegistry::instance().clearRequests();
    }

    // Turns 02/03/2026 into 20260302, so that comparing texts also compares dates. The empty date
    // and any text that is not a real day give the empty key.
    static QString key(const QString& date) {
        if (date == kNoDate) return kNoKey;
        const QDate d = QDate::fromString(date, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : kNoKey;
    }
    // A shipping record as the edition writes it, with the two dates it has reached.
    void record(const QString& type, const QString& number, const QString& client, const QString& name,
                const QString& date, const QString& charge = kNoDate, const QString& shipped = kNoDate,
                const QString& town = QStringLiteral("LYON")) {
        // The date of the note, of taking in charge and of shipping each go in with their key. A
        // record written with the defaults is therefore a waiting one.
        expedition.execute(
            QStringLiteral("insert into strexpedition (exp_type, exp_numero, exp_client, exp_nom, exp_l5, "
                           "exp_date_fac, exp_date_fac_tri, exp_date_charge, exp_date_charge_tri, exp_date_exp, "
                           "exp_date_exp_tri, exp_zone, exp_abr) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'ADM', 'GUV')"),
            {type, number, client, name, town, date, key(date), charge, key(charge), shipped, key(shipped)});
    }
    // The header row of a note in "bontrs.mdb" or "bonliv.mdb".
    void note(const QString& file, const QString& number, const QString& client, const QString& name,
              const QString& date) {
        db::Database d = inst.open(file);
        // The 'ENT' in fac_lg marks the row as the header of the note, and the year in fac_aa is
        // the last four characters of the date.
        d.execute(QStringLiteral("insert into strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_l5, fac_datf, "
                                 "tri_datf, fac_cpt) values (?, ?, 'ENT', ?, ?, 'LYON', ?, ?, 'N')"),
                  {date.right(4), number, client, name, date, key(date)});
    }
    QString field(const QString& type, const QString& number, const char* name) const {
        // A column name cannot be a bound parameter, so it is put into the text; type and number
        // are bound. Both are needed, because a transfer note and a delivery note may share a
        // number.
        return expedition
            .scalar(QStringLiteral("select %1 from strexpedition where exp_type = ? and exp_numero = ?")
                        .arg(QString::fromLatin1(name)),
                    {type, number})
            .toString();
    }
    // Every record, to prove that nothing was written.
    QString snapshot() const {
        // The fixed row order and the separators make two snapshots equal only when the records
        // read the same.
        QString s;
        db::Recordset rs = expedition.openRecordset(QStringLiteral("select * from strexpedition order by rowid"));
        for (; !rs.eof(); rs.moveNext()) {
            for (const QString& f : rs.fieldNames()) s += rs.value(f).toString() + u'|';
            s += u'\n';
        }
        return s;
    }

    documents::QV_expedition* open() {
        auto* w = new documents::QV_expedition;
        w->show();
        window = w;
        return w;
    }
    ui::DataGrid* grid(const char* name) { return find<ui::DataGrid>(window, QString::fromLatin1(name)); }
    // The values of one field down the rows of a grid.
    QStringList column(const char* gridName, const char* fieldName) {
        QStringList values;
        ui::DataGrid* g = grid(gridName);
        for (int r = 0; r < g->rowCountShown(); ++r)
            values << g->valueAt(r, QString::fromLatin1(fieldName)).toString();
        return values;
    }
    int rowOf(const char* gridName, const QString& type, const QString& number) {
        ui::DataGrid* g = grid(gridName);
        for (int r = 0; r < g->rowCountShown(); ++r)
            if (g->valueAt(r, QStringLiteral("exp_type")).toString() == type &&
                g->valueAt(r, QStringLiteral("exp_numero")).toString() == number)
                return r;
        // No shown row has this type and number, so a caller must check for -1 before using the
        // result as a row.
        return -1;
    }

    static QString today() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

    // Members are destroyed in reverse order, so the database handle declared after the
    // installation is released before it.
    Installation inst;
    db::Database expedition;
    QPointer<QWidget> window;
};

}  // namespace kv::test
