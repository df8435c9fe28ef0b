// The demo company's client documents: proformas, transfer notes, client orders, delivery notes
// and invoices for its clients, each numbered from its counter and written by the header's own
// write path, as the documents window writes a new document.
#include "data/installation.h"
#include "data/numbering.h"
#include "documents/doc_kinds.h"
#include "documents/facges_header_rules.h"
#include "platform/ui/dates.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace kv::documents {

namespace {

struct DemoHeader {
    const char* kind;
    const char* client;
    // How long ago the document was made; an invoice is dated on that day of January instead:
    // the demo's other invoices of the year, numbered after these, are dated from 9 January,
    // so that every invoice number follows its date as the counter would have given it.
    int daysAgo;
    const char* reference;
    const char* exitDepot;  // transfer notes
    const char* patient;
};

constexpr DemoHeader kDemoHeaders[] = {
    {"DEV", "000001", 40, "DEVIS PTH 2026", "", ""},
    {"DEV", "000002", 12, "AO ORTHOPEDIE", "", ""},
    {"CDE", "000003", 30, "BC 44871", "", ""},
    {"CDE", "000010", 5, "BC 2026-118", "", ""},
    {"BTR", "000001", 25, "REASSORT DEPOT", "001", ""},
    {"BTR", "000002", 9, "DEPOT CHU", "001", ""},
    {"LIV", "000004", 20, "BC 9921", "", "M. DURAND"},
    {"LIV", "000007", 3, "BC 10044", "", ""},
    {"FAC", "000001", 3, "BC 7710", "", "Mme BERNARD"},
    {"FAC", "000008", 5, "BC 8802", "", ""},
    {"FAC", "000012", 7, "BC 9015", "", ""},
};

}  // namespace

void fill_demo_headers(const data::InstallationPaths& paths) {
    const QDir data(paths.data);
    db::Database mondrel = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));
    const QString dataFolder = QDir::cleanPath(paths.data) + QLatin1Char('/');
    for (const DemoHeader& d : kDemoHeaders) {
        const DocKind* kind = doc_kind(QString::fromLatin1(d.kind));
        if (!kind) continue;
        const QString file = data.filePath(kind->file);
        if (!QFileInfo::exists(file)) continue;
        db::Database kindDb = db::Database::open(file);
        const auto client = find_client(mondrel, QString::fromLatin1(d.client), QString());
        if (!client) continue;
        // A demo written once: a client who already has a document of the kind keeps it.
        if (kindDb.scalar(QStringLiteral("select count(*) from %1 where fac_clt = ? and fac_refc = ?")
                              .arg(kind->header_table),
                          {QString::fromLatin1(d.client), QString::fromUtf8(d.reference)})
                .toInt() > 0)
            continue;

        const QDate today = QDate::currentDate();
        // Never a date to come: on the first days of the year an invoice carries today's date.
        const QDate date = kind->is("FAC") ? std::min(QDate(today.year(), 1, d.daysAgo), today)
                                           : today.addDays(-d.daysAgo);
        HeaderValues v;
        init_header(v, kind->rules, QStringLiteral("QX"), false);
        v.txttrs = kind->is("LIV") || kind->is("BTR") ? QStringLiteral("FP ") : QStringLiteral("NOS");
        v.Mskfdat = ui::format_french_date(date);
        load_client(v, *client, kind->rules, QStringLiteral("MEDIORTHO DIFFUSION"), QStringLiteral("QX"));
        v.Txtfrn = QString::fromUtf8(d.reference);
        v.mskcdat = ui::format_french_date(date.addDays(-2));
        v.txtpat = QString::fromUtf8(d.patient);
        if (kind->is("CDE")) v.mskldat = ui::format_french_date(date.addDays(21));
        v.Mskedat = payment_terms(mondrel, v.Txtrglt, v.Mskfdat).dueDate;

        const QString year = document_year(v.Mskfdat);
        data::add_counter_row(data.filePath(data::numbering_file(kind->numbering)), kind->numbering, year);
        v.txtno = data::take_number({dataFolder, kind->numbering, year, QString()});

        HeaderWrite w;
        w.kind = kind->rules;
        w.companyCode = QStringLiteral("QX");
        w.exitDepot = QString::fromLatin1(d.exitDepot);
        w.headerTable = kind->header_table;
        w.lineTable = kind->line_table;
        add_document_header(kindDb, mondrel, v, w);
    }
}

}  // namespace kv::documents
