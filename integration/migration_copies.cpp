/*
 * Supplies the field lists, the client row copy, the permission check and the small path and
 * number helpers that the migration phases run on. The two lists drive SQL built at run time, so
 * reading and writing a row follow one order. run_migration_phase calls run_refusal before it
 * opens or attaches other files; the phases then copy clients between attached schemas on one
 * connection. Nothing here opens a transaction or keeps state beyond the constant lists, so
 * undoing a failed copy is up to the caller's transaction.
 */
#include "integration/migration_copies.h"

#include "data/installation.h"
#include "data/settings.h"
#include "shell/connexion_rules.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace kv::integration {

// Phase 1 refreshes tva_art in the main database before copying with this list, so the copies
// carry the refreshed class.
const QStringList& migration_unit_fields() {
    static const QStringList fields{
        "imm_art",  "ref_art",     "num_cde",  "dat_cde",      "tri_cde",   "fou_cde",       "num_liv",
        "dat_liv",  "tri_liv",     "dat_dlv",  "tri_dlv",      "lot_art",   "ino_cer",       "pee_cer",
        "reg_art",  "pie_art",     "num_ste",  "dat_ste",      "dat_per",   "num_dep",       "clt_dep",
        "nom_dep",  "nbl_dep",     "tes_vte",  "num_vte",      "dat_vte",   "tri_vte",       "clt_vte",
        "ref_vte",  "pro_pac",     "pro_vte",  "pro_li1",      "pro_tip",   "pro_nho",       "pro_typ",
        "pro_tar",  "reg_pat",     "reg_clt",  "reg_dat",      "fab_con",   "fab_cau",       "fou_imm",
        "fou_ref",  "pro_ann",     "nof_art",  "pro_mon",      "dat_cre",   "mot_pas",       "pro_lpp",
        "ind_ste",  "fam_dep",     "num_conf", "imm_sam",      "fou_sam",   "ann_sam",       "etat_chrono",
        "etat_num", "fac_datl",    "fac_datl_tri", "fac_datlp", "fac_datlp_tri", "num_cde_clt", "tva_art"};
    return fields;
}

// given_before also reads this list: it recognises a client from an earlier run by comparing the
// 38 fields left once the four set ones are taken out. A field added or removed here therefore
// changes that match as well as the copy.
const QStringList& migration_client_fields() {
    static const QStringList fields{
        "clt_cod",  "clt_nom",  "clt_resp", "clt_l1",   "clt_l2",   "clt_l3",   "clt_l4",   "clt_l5",
        "clt_fac1", "clt_fac2", "clt_fac3", "clt_fac4", "clt_fac5", "clt_liv1", "clt_liv2", "clt_liv3",
        "clt_liv4", "clt_liv5", "clt_fax1", "clt_tel1", "clt_fax2", "clt_tel2", "clt_mail", "clt_nic",
        "clt_bque", "clt_guic", "clt_ncpt", "clt_rib",  "clt_dom",  "clt_rgt",  "clt_exp",  "clt_cpt",
        "clt_fam",  "clt_rep",  "clt_rem",  "clt_rbl",  "clt_edtr", "clt_memo", "clt_ccmx", "clt_fac",
        "clt_dep",  "clt_zone"};
    return fields;
}

void copy_client_in(const db::Database& connection, const QString& sourceSchema, qint64 sourceRowid,
                    const QString& destinationSchema, const ClientSetFields& set) {
    const QStringList& fields = migration_client_fields();
    // One row read whole: a Null field gives the empty text, never the previous client's value.
    const QByteArray row = connection
                               .scalar(QStringLiteral("select json_array(%1) from %2.strclient where rowid = ?")
                                           .arg(fields.join(QStringLiteral(", ")), sourceSchema),
                                       {sourceRowid})
                               .toString()
                               .toUtf8();
    const QJsonArray values = QJsonDocument::fromJson(row).array();
    // A missing row gives empty text, which parses to an empty array: 0 values against 42 fields,
    // so the copy stops before anything is inserted.
    if (values.size() != fields.size())
        throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("Le client à copier n'a pas été trouvé."));
    QVariantList bound;
    QStringList marks;
    // Values are matched to fields by position alone, which holds because json_array was given the
    // same list in the same order.
    for (int i = 0; i < fields.size(); ++i) {
        const QString& f = fields.at(i);
        // The four set fields are tested first, so the source's own values for them are dropped
        // even when they are filled.
        if (f == QLatin1String("clt_cod")) bound << set.code;
        else if (f == QLatin1String("clt_cpt")) bound << set.account;
        else if (f == QLatin1String("clt_dep")) bound << set.depot;
        else if (f == QLatin1String("clt_zone")) bound << set.zone;
        else if (values.at(i).isNull()) bound << QString();
        else bound << values.at(i).toVariant().toString();
        marks << QStringLiteral("?");
    }
    // Schema and column names cannot be bound as parameters, so they are joined into the text; the
    // client's values go through the question marks, one per field.
    connection.execute(QStringLiteral("insert into %1.strclient (%2) values (%3)")
                           .arg(destinationSchema, fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                       bound);
}

// Should strspecif hold several rows, the one with the lowest rowid counts.
QString recorded_company(const db::Database& mondrel) {
    return mondrel.scalar(QStringLiteral("select spe_nom from strspecif order by rowid limit 1")).toString();
}

// The checks run in order and the first that fails gives the text; the profile and expected
// company are settled before the database is read.
QString run_refusal(const db::Database& mondrel, const MigrationContext& context, const QString& expectedCompany) {
    if (!shell::connexion::may_administer(context.profile)) return msg::NoRight;
    // The comparison is exact, case and spaces included; an empty expectedCompany skips this check
    // only.
    if (!expectedCompany.isEmpty() && context.companyName != expectedCompany)
        return QStringLiteral("Ce traitement est réservé à la société %1 : la société ouverte est « %2 ». Rien n'a été "
                              "modifié.")
            .arg(expectedCompany, context.companyName);
    const QString recorded = recorded_company(mondrel);
    // The empty name is tested apart because an empty recorded name would equal it and let the run
    // through.
    if (context.companyName.isEmpty() || recorded != context.companyName)
        return QStringLiteral("La base mondrel.mdb du dossier %1 est celle de la société « %2 », non de la société "
                              "ouverte « %3 ». Rien n'a été modifié.")
            .arg(data::shown_path(context.programFolder, context.dataFolder), recorded, context.companyName);
    return {};
}

QString exchange_database_path(const MigrationContext& context) {
    // Trimming makes a setting of spaces count as not set, so the default below applies.
    const QString configured =
        data::setting(context.programFolder, QString::fromLatin1(data::key::MigrationExchangeDatabase)).toString().trimmed();
    if (!configured.isEmpty()) return QDir::cleanPath(configured);
    // Phase 2 removes the emptied folder only if it is called HGX, so this name and that test must
    // change together.
    return QDir(context.dataFolder).filePath(QStringLiteral("HGX/tri.mdb"));
}

// Phase 2 passes exchange codes through here before looking them up in the main database, so that
// "270" at width 6 is sought as "000270".
QString format_digits(const QString& value, int width) {
    if (value.isEmpty()) return value;
    // isDigit also accepts digits of other scripts; the 127 limit keeps to ASCII, and one other
    // character, as in "A12", returns the whole value as it came.
    for (const QChar c : value)
        if (!c.isDigit() || c.unicode() > 127) return value;
    // Leading zeros go first so that an overlong value can shrink to the width: "0042" at width 3
    // becomes "42", then "042". The last character is kept, so "000" becomes "0" and is padded
    // back to "000".
    QString digits = value;
    while (digits.size() > 1 && digits.front() == QLatin1Char('0')) digits.remove(0, 1);
    // rightJustified does not cut by default: "1234" at width 3 stays "1234".
    return digits.rightJustified(width, QLatin1Char('0'));
}

}  // namespace kv::integration
