/*
 * Selects rows of strface in vente.mdb by period or by client, and writes onto them the
 * representative or the address held on the client's card in mondrel.mdb. The selection functions
 * only read; they give the counts and the warning text. The two update functions attach
 * mondrel.mdb to the connection on vente.mdb, so that cards are read and rows written in one
 * transaction. Rows are addressed by rowid, while invoices are counted by distinct fac_aa/fac_no,
 * since several rows may share one number.
 */
#include "tools/invoice_tools.h"

#include "platform/db/db.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace kv::tools {
namespace {
db::Database open_invoice_file(const QString& folder, const char* file) {
    return db::Database::open(QDir(folder).filePath(QString::fromLatin1(file)));
}
bool filled(const QVariant& v) { return !v.isNull() && !v.toString().isEmpty(); }
// Turns NULL into an empty text, so that an unused billing line is stored as "" on the invoice.
QVariant null_as_empty(const QVariant& v) { return v.isNull() ? QVariant(QStringLiteral("")) : v; }
}  // namespace

namespace {
// The condition is pasted into the SQL text, so it must be fixed text from the callers here;
// values go through params, in the order of the question marks.
InvoiceSelection selection_of(const QString& dataFolder, const QString& where, const QVariantList& params) {
    const db::Database v = open_invoice_file(dataFolder, "vente.mdb");
    InvoiceSelection out;
    QSet<QString> invoices, transferred;
    db::Recordset f = v.openRecordset(
        QStringLiteral("select rowid, fac_aa, fac_no, fac_cpt from strface where %1 order by fac_aa, fac_no, rowid").arg(where),
        params);
    for (; !f.eof(); f.moveNext()) {
        out.rows.push_back(f.value(0).toLongLong());
        const QString name = f.text("fac_aa") + QLatin1Char('/') + f.text("fac_no");
        invoices.insert(name);
        // One row marked T is enough to list the invoice, once; the set stops repeats while the
        // list keeps the query's order. Rows 24/1, 24/1 and 24/2, all marked T, give three rows,
        // two invoices and two names.
        if (f.text("fac_cpt") == QLatin1String("T") && !transferred.contains(name)) {
            transferred.insert(name);
            out.transferred << name;
        }
    }
    out.invoices = static_cast<int>(invoices.size());
    return out;
}
}  // namespace

// Both bounds are included; a first key greater than the last selects nothing.
InvoiceSelection representative_selection(const QString& dataFolder, const QString& firstKey, const QString& lastKey) {
    return selection_of(dataFolder, QStringLiteral("tri_datf >= ? and tri_datf <= ?"), {firstKey, lastKey});
}

InvoiceSelection client_invoice_selection(const QString& dataFolder, const QString& client, const QString& fromKey) {
    return selection_of(dataFolder, QStringLiteral("tri_datf >= ? and fac_clt = ?"), {fromKey, client});
}

QString transferred_warning(const InvoiceSelection& s) {
    if (s.transferred.isEmpty()) return {};
    // With 23 transferred invoices, 20 names are followed by the total 23; with exactly 20, no
    // total is added.
    const int shown = 20;
    QString names = s.transferred.mid(0, shown).join(QStringLiteral(", "));
    if (s.transferred.size() > shown) names += QStringLiteral(" … (%1 en tout)").arg(s.transferred.size());
    return QStringLiteral("\nAttention : %1 d'entre elles ont déjà été transférées en comptabilité et seront modifiées "
                          "aussi : %2.")
        .arg(s.transferred.size())
        .arg(names);
}

RepresentativeResult update_representatives(const QString& dataFolder, const QString& firstKey, const QString& lastKey) {
    RepresentativeResult res;
    const db::Database v = open_invoice_file(dataFolder, "vente.mdb");
    // Declared after the connection, so it is destroyed before it.
    const db::Attached clients(v, QDir(dataFolder).filePath(QStringLiteral("mondrel.mdb")), QStringLiteral("kv_rep_clients"));
    struct Write {
        qint64 rowid;
        QVariant rep;
    };
    std::vector<Write> writes;
    // The period's invoices and their clients' cards are read in the write's own transaction:
    // an invoice or a card another desk wrote since the question counts as it stands.
    db::in_transaction(v, [&] {
        // Results start afresh inside the transaction body, so running it again would not count
        // rows twice.
        res = {};
        writes.clear();
        db::Recordset f = v.openRecordset(
            QStringLiteral("select rowid, fac_aa, fac_no, fac_clt from strface where tri_datf >= ? and tri_datf <= ? "
                           "order by fac_aa, fac_no, rowid"),
            {firstKey, lastKey});
        ui::Progress progress(QStringLiteral("Mise à jour des représentants"), f.recordCount());
        for (; !f.eof(); f.moveNext()) {
            const ui::Progress::Step counted(progress);
            ++res.selected;
            const QVariant client = f.value("fac_clt");
            // A row without a client counts as selected, but is neither written nor reported as a
            // missing card.
            if (client.isNull()) continue;
            db::Recordset c = v.openRecordset(
                QStringLiteral("select clt_rep from %1.strclient where clt_cod = ? order by rowid limit 1").arg(clients.name()),
                {client});
            // The row keeps its representative. The report has one entry per row, so an invoice of
            // two rows appears twice.
            if (c.eof()) {
                res.missingCards << QStringLiteral("%1/%2 (client %3)").arg(f.text("fac_aa"), f.text("fac_no"), client.toString());
                continue;
            }
            writes.push_back({f.value("rowid").toLongLong(), c.value("clt_rep")});
        }
        // Reading ends before the first update, so the writes cannot disturb the set being walked.
        f.close();
        for (const Write& w : writes)
            v.execute(QStringLiteral("update strface set fac_rep = ? where rowid = ?"), {w.rep, w.rowid});
    });
    res.written = static_cast<int>(writes.size());
    QSet<qint64> rows;
    for (const Write& w : writes) rows.insert(w.rowid);
    {
        // Counts distinct invoices among the rows written: three rows on two numbers give written
        // 3 and invoices 2. The update touches fac_rep alone, so the period condition still finds
        // them.
        QSet<QString> names;
        db::Recordset f = v.openRecordset(
            QStringLiteral("select rowid, fac_aa, fac_no from strface where tri_datf >= ? and tri_datf <= ?"), {firstKey, lastKey});
        for (; !f.eof(); f.moveNext())
            if (rows.contains(f.value(0).toLongLong())) names.insert(f.text("fac_aa") + QLatin1Char('/') + f.text("fac_no"));
        res.invoices = static_cast<int>(names.size());
    }
    return res;
}

// Uses the same condition and order as client_invoice_selection, and its result can be passed to
// update_invoice_addresses.
std::vector<qint64> client_invoices(const QString& dataFolder, const QString& client, const QString& fromKey) {
    const db::Database v = open_invoice_file(dataFolder, "vente.mdb");
    std::vector<qint64> rows;
    db::Recordset f = v.openRecordset(
        QStringLiteral("select rowid from strface where tri_datf >= ? and fac_clt = ? order by fac_aa, fac_no, rowid"),
        {fromKey, client});
    for (; !f.eof(); f.moveNext()) rows.push_back(f.value(0).toLongLong());
    return rows;
}

// Pads one to six digits with zeros, "5101" becoming "005101"; empty, longer or non-numeric text
// is returned unchanged.
QString padded_client_code(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    return digits.match(text).hasMatch() ? text.rightJustified(6, QLatin1Char('0')) : text;
}

namespace {
// The client's name and address as its card gives them, from the strclient of `schema`.
std::optional<AddressValues> address_of(const db::Database& d, const QString& schema, const QString& client,
                                        const QString& companyName) {
    // Should several cards share the code, the one with the lowest rowid is taken, as for the
    // representatives.
    db::Recordset c = d.openRecordset(
        QStringLiteral("select * from %1.strclient where clt_cod = ? order by rowid limit 1").arg(schema), {client});
    if (c.eof()) return std::nullopt;
    bool billing = false;
    // One filled billing line switches all five lines to the billing set; the two sets are never
    // mixed line by line. If only clt_fac3 is filled, the other four lines come out empty.
    for (int i = 1; i <= 5; ++i) billing = billing || filled(c.value(QStringLiteral("clt_fac%1").arg(i)));
    const bool exception = companyName != QLatin1String("TAMBRIX") &&
                           (client == QLatin1String("005101") || client == QLatin1String("005102") ||
                            client == QLatin1String("005104"));
    auto line = [&](int i) {
        return billing ? null_as_empty(c.value(QStringLiteral("clt_fac%1").arg(i))) : c.value(QStringLiteral("clt_l%1").arg(i));
    };
    AddressValues a;
    a.nom = c.value("clt_nom");
    a.nomEdt = exception ? c.value("clt_fac1") : c.value("clt_nom");
    a.l1 = exception ? QVariant(QStringLiteral("")) : line(1);
    a.l2 = line(2);
    a.l3 = line(3);
    a.l4 = line(4);
    a.l5 = line(5);
    return a;
}
}  // namespace

std::optional<AddressValues> invoice_address(const QString& dataFolder, const QString& client, const QString& companyName) {
    return address_of(open_invoice_file(dataFolder, "mondrel.mdb"), QStringLiteral("main"), client, companyName);
}

// Returns false, with no row written, when the client has no card; an empty row list with a card
// returns true.
bool update_invoice_addresses(const QString& dataFolder, const QString& client, const QString& companyName,
                              const std::vector<qint64>& rows) {
    const db::Database v = open_invoice_file(dataFolder, "vente.mdb");
    const db::Attached clients(v, QDir(dataFolder).filePath(QStringLiteral("mondrel.mdb")), QStringLiteral("kv_adr_clients"));
    ui::Progress progress(QStringLiteral("Mise à jour des adresses"), static_cast<int>(rows.size()));
    // The card and the rows listed are read again in the write's transaction: the address as
    // the card stands now, and only the rows still of that client.
    return db::in_transaction(v, [&] {
        const std::optional<AddressValues> a = address_of(v, clients.name(), client, companyName);
        if (!a) return false;
        for (qint64 r : rows) {
            const ui::Progress::Step counted(progress);
            // The fac_clt condition leaves alone a listed row that has since passed to another
            // client, though the progress still counts it.
            v.execute(QStringLiteral("update strface set fac_nom = ?, fac_nom_edt = ?, fac_l1 = ?, fac_l2 = ?, fac_l3 = ?, "
                                     "fac_l4 = ?, fac_l5 = ? where rowid = ? and fac_clt = ?"),
                      {a->nom, a->nomEdt, a->l1, a->l2, a->l3, a->l4, a->l5, r, client});
        }
        return true;
    });
}

}  // namespace kv::tools
