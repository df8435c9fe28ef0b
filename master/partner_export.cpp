/*
 * Turns a client or supplier recordset into a dated CSV file and opens it in the spreadsheet
 * program. A layout pairs header names with database fields by position; export_partner_list walks
 * the recordset, export_row reads each record in that order and to_row converts the texts for the
 * CSV writer. The target folder comes from the shared gv(), and the recordset is left past its
 * last row.
 */
#include "master/partner_export.h"

#include "data/csv.h"
#include "platform/db/db.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QDir>

namespace kv::master {

namespace {

// Both lists are split at commas, so no name may contain one, and the two must have the same
// number of entries or values shift under the wrong header.
ExportLayout make_layout(const QString& prefix, const char* header, const char* fields) {
    return {prefix, QString::fromLatin1(header).split(QLatin1Char(',')),
            QString::fromLatin1(fields).split(QLatin1Char(','))};
}

data::csv::Row to_row(const QStringList& values) {
    data::csv::Row row;
    row.reserve(values.size());
    for (const QString& v : values) row.emplace_back(v);
    return row;
}

}  // namespace

const ExportLayout& client_export_layout() {
    static const ExportLayout layout = make_layout(
        QStringLiteral("Client_"),
        "Code,Nom,Responsable,Adresse1,Adresse2,Adresse3,Adresse4,Adresse5,"
        "Tel,Tel,Fax,Fax,Famille,depot,zone,rep,reglt,compta",
        "clt_cod,clt_nom,clt_resp,clt_l1,clt_l2,clt_l3,clt_l4,clt_l5,"
        "clt_tel1,clt_tel2,clt_fax1,clt_fax2,clt_fam,clt_dep,clt_zone,clt_rep,clt_rgt,clt_ccmx");
    return layout;
}

const ExportLayout& supplier_export_layout() {
    static const ExportLayout layout = make_layout(
        QStringLiteral("FOURNISSEURS_"),
        "code_fournisseur,nom_fournisseur,Responsable,adresse1,adresse2,adresse3,adresse4,mail",
        "fou_cod,fou_nom,fou_resp,fou_l1,fou_l2,fou_l3,fou_l4,fou_mail");
    return layout;
}

// The name carries the day but no time, so a second export on the same day gets the same path.
QString export_file_path(const QString& dataFolder, const ExportLayout& layout, const QDate& day) {
    return QDir(dataFolder).filePath(layout.prefix + day.toString(QStringLiteral("yyyyMMdd")) +
                                     QStringLiteral(".csv"));
}

QStringList export_row(const db::Recordset& rs, const ExportLayout& layout) {
    QStringList values;
    for (const QString& field : layout.fields) values << rs.text(field);
    return values;
}

QString export_partner_list(db::Recordset& rs, const ExportLayout& layout) {
    kv::ui::busy_pointer();
    QString path;
    try {
        path = export_file_path(kv::gv().chemin_data, layout, QDate::currentDate());
        std::vector<data::csv::Row> rows;
        // An empty recordset skips moveFirst and leaves rows empty.
        if (rs.recordCount() > 0) {
            // From the first row, wherever the last print or export left the recordset.
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) rows.push_back(to_row(export_row(rs, layout)));
        }
        QString error;
        // The writer reports failure by its return value; throwing here lets the one catch below
        // handle disk and database errors alike and restore the pointer.
        if (!data::csv::write_file(path, to_row(layout.header), rows, {}, &error))
            throw db::DbError(db::err::CannotOpen, error);
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
        kv::ui::default_pointer();
        return QString();
    }
    // The pointer is normal while the message waits for the user, then busy again for the
    // spreadsheet start.
    kv::ui::default_pointer();
    kv::ui::inform(kv::file_done_message(path));
    kv::ui::busy_pointer();
    QString reason;
    const bool opened = kv::spreadsheet::open_in_spreadsheet(path, &reason);
    kv::ui::default_pointer();
    if (!opened) kv::ui::inform(QStringLiteral("Acces Excel impossible \r\n") + reason);
    return path;
}

}  // namespace kv::master
