/*
 * Turns the selection criteria into one where clause on strproduit with its bound values, then
 * runs that clause to count, list or copy units. The ProductSelection from build_product_selection
 * is what the other steps pass along; within_zone_depots may narrow it for the archive before
 * copy_selected_units fills tripro. count_units_into_cumul reads tripro, so it has to run after
 * the copy. The depot correction takes a separate path: selected_units remembers each unit as
 * read, and move_units_to_depot_900 writes only where that reading still holds. The small
 * functions at the end tidy what is typed in the boxes before it becomes criteria.
 */
#include "products/proedt_query.h"

#include "data/schema.h"
#include "platform/ui/progress.h"

#include <QRegularExpression>
#include <QStringList>

namespace kv::products {

namespace {

// The empty mask of the date boxes. It must stay equal to the default in ProductCriteria, or an
// untouched date box would become a criterion.
const QString kNoDate = QStringLiteral("__/__/____");

// Collects the conditions, their values and the display text side by side. The marks in the SQL
// are positional, so a condition and its values have to be added together and in the same order.
struct Builder {
    QStringList where;
    QVariantList params;
    QString summary = QStringLiteral("Sélection : ");

    // The condition must hold exactly as many "?" as there are values; one too many or too few
    // would shift the values of the clauses that follow.
    void clause(const QString& condition, const QVariantList& values = {}) {
        where << condition;
        params += values;
    }
    // Display text only. Each note ends with "et " so that the next one can follow; the last "et"
    // is cut off once the selection is complete.
    void note(const QString& text) { summary += text; }
    // A box criterion: the value as typed, quoted only in the summary.
    void box(const QString& value, const QString& condition, const QString& label) {
        // An empty box sets no condition and leaves no trace in the summary.
        if (value.isEmpty()) return;
        clause(condition, {value});
        // The label brings the opening quote and this line the closing one: label "dépôt = '" with
        // value "012" gives "dépôt = '012' et ".
        note(label + value + QStringLiteral("' et "));
    }
};

// The fields of the work copy that every copy writes, and those a company adds.
QStringList common_fields() {
    // These names serve both as columns of tripro and as columns of strproduit in the copy, so a
    // field added here must exist under the same name in both tables.
    return {"imm_art", "ref_art", "num_cde", "dat_cde", "tri_cde", "fou_cde", "num_liv", "dat_liv",
            "tri_liv", "dat_dlv", "tri_dlv", "lot_art", "ino_cer", "pee_cer", "reg_art", "pie_art",
            "num_ste", "dat_ste", "dat_per", "num_dep", "clt_dep", "nom_dep", "nbl_dep", "tes_vte",
            "num_vte", "dat_vte", "tri_vte", "clt_vte", "ref_vte", "pro_pac", "pro_vte", "pro_li1",
            "pro_tip", "pro_lpp", "pro_nho", "pro_typ", "pro_tar", "reg_pat", "reg_clt", "reg_dat",
            "fab_con", "fab_cau", "fou_imm", "fou_ref", "pro_ann", "nof_art", "etat_chrono", "etat_num",
            "fac_datl", "fac_datl_tri", "fac_datlp", "fac_datlp_tri"};
}

}  // namespace

// Blank text sets no limit either. The result also decides whether neverReminded counts in
// build_product_selection.
bool expiry_limits(const QString& expiry) {
    const QString t = expiry.trimmed();
    return !t.isEmpty() && t != QStringLiteral("__/____") && t != QStringLiteral("00/2999");
}

// "012 # Nord" gives "012" and "000 # Aucun" gives an empty string. An empty entry stays empty, so
// the caller adds no condition for it.
QString lot_depot_code(const QString& entry) {
    const QString code = entry.left(3);
    return code == QStringLiteral("000") ? QString() : code;
}

// The criteria are joined by "and", so each one can only narrow the result. Without a criterion
// the selection takes in the whole table.
ProductSelection build_product_selection(const ProductCriteria& c) {
    Builder b;
    // An exact reference takes the place of the range: refFrom and refTo are not looked at while
    // ref is filled. Either bound of the range may stand alone.
    if (!c.ref.isEmpty()) {
        b.box(c.ref, QStringLiteral("ref_art = ?"), QStringLiteral("référence = '"));
    } else {
        b.box(c.refFrom, QStringLiteral("ref_art >= ?"), QStringLiteral("référence >= '"));
        b.box(c.refTo, QStringLiteral("ref_art <= ?"), QStringLiteral("référence <= '"));
    }
    b.box(c.deliveryNote, QStringLiteral("num_liv = ?"), QStringLiteral("n° BL = '"));
    // A masked date box counts as empty in two forms, its bare mask and no text at all; both must
    // be ruled out before the value is bound.
    if (c.deliveryDate != kNoDate && !c.deliveryDate.isEmpty())
        b.box(c.deliveryDate, QStringLiteral("dat_liv = ?"), QStringLiteral("date liv = '"));
    if (c.plannedDate != kNoDate && !c.plannedDate.isEmpty())
        b.box(c.plannedDate, QStringLiteral("dat_dlv = ?"), QStringLiteral("date liv prévue = '"));
    b.box(c.supplier, QStringLiteral("fou_cde = ?"), QStringLiteral("fournisseur = '"));
    b.box(c.depot, QStringLiteral("num_dep = ?"), QStringLiteral("dépôt = '"));
    // Indexed by the state number. Entry 3 is null because "Tous types" sets no condition; state 1
    // gives tes_vte = 'N'. The range test before the lookup keeps other numbers out of the array.
    static const char* const states[] = {"O", "N", "L", nullptr, "A"};
    if (c.state >= 0 && c.state <= 4 && states[c.state]) {
        b.clause(QStringLiteral("tes_vte = ?"), {QString::fromLatin1(states[c.state])});
        // The state "Attente (A)" is not named in the summary.
        if (c.state < 3) b.note(QStringLiteral("vendu = '%1' et ").arg(QString::fromLatin1(states[c.state])));
    }
    // Each of the three document numbers fixes the sale state as well, since all are looked up in
    // num_vte. As tes_vte holds one value per unit, filling two of these boxes selects nothing,
    // and so does a state criterion that disagrees.
    b.box(c.transferNote, QStringLiteral("tes_vte = 'N' and clt_vte <> '' and num_vte = ?"),
          QStringLiteral("Bon transfert = '"));
    b.box(c.deliveryDoc, QStringLiteral("tes_vte = 'L' and num_vte = ?"), QStringLiteral("Bon livraison = '"));
    b.box(c.invoice, QStringLiteral("tes_vte = 'O' and num_vte = ?"), QStringLiteral("Facture = '"));
    if (c.type == 1) {
        b.clause(QStringLiteral("pro_typ = 'F'"));
        b.note(QStringLiteral("Fabriqué et "));
    } else if (c.type == 2) {
        b.clause(QStringLiteral("pro_typ = 'N'"));
        b.note(QStringLiteral("Négoce et "));
    }
    // The lot depot counts whatever the product type shows; it is not named in the summary.
    const QString lotDepot = lot_depot_code(c.lotDepot);
    // This can stand beside the condition of the depot box on the same column; two different codes
    // then match no unit.
    if (!lotDepot.isEmpty()) b.clause(QStringLiteral("num_dep = ?"), {lotDepot});
    b.box(c.lot, QStringLiteral("lot_art = ?"), QStringLiteral("N° Lot = '"));
    b.box(c.sterilNumber, QStringLiteral("num_ste = ?"), QStringLiteral("N° sté : = '"));
    const bool expiry = expiry_limits(c.expiry);
    if (expiry) {
        // Typed as month/year; stored as year/month.
        const QString stored = c.expiry.right(4) + QLatin1Char('/') + c.expiry.left(2);
        // "05/2027" is bound as "2027/05", so that comparing text follows time: "2026/12" passes
        // and "2027/06" does not. An empty dat_per would sort below any limit, hence the second
        // test.
        b.clause(QStringLiteral("dat_per <= ? and dat_per <> ''"), {stored});
        b.note(QStringLiteral("Date Pér. <= '") + c.expiry + QStringLiteral("' et "));
    }
    // "Un code" compares even an empty box: only units without a code match then.
    if (c.codes == 0) {
        b.clause(QStringLiteral("pro_tip = ?"), {c.tips});
        b.note(QStringLiteral(" tips = '") + c.tips + QStringLiteral("' et "));
    } else if (c.codes == 2) {
        b.clause(QStringLiteral("pro_lpp = ?"), {c.lpp});
        b.note(QStringLiteral(" lpp = '") + c.lpp + QStringLiteral("' et "));
    }
    b.box(c.entryDate, QStringLiteral("dat_cre = ?"), QStringLiteral("Saisie le '"));
    // neverReminded has no effect on its own; it counts only next to an expiry that sets a limit.
    if (expiry && c.neverReminded) b.clause(QStringLiteral("dat_rel = '00000000'"));
    // Four marks take four values in this order: for "DUP" the lower bound "DUP", the upper bound,
    // the length 3, and "DUP" again for the comparison of the first three characters.
    if (!c.patient.isEmpty()) {
        // A part of a text field compares without regard to case, as the whole field does.
        // The range before it (which every such name lies in: nothing sorts after the last
        // code point) lets the index of the names find them.
        b.clause(QStringLiteral("reg_pat >= ? and reg_pat < ? and substr(reg_pat, 1, ?) = ? collate nocase"),
                 {c.patient, c.patient + QString::fromUcs4(U"\U0010FFFF", 1), c.patient.size(), c.patient});
        b.note(QStringLiteral("Patient '") + c.patient + QStringLiteral("' et "));
    }
    // The year is compared as text with the first four characters of tri_vte, so it has to be
    // written with four digits to match.
    if (!c.year.isEmpty()) {
        b.clause(QStringLiteral("substr(tri_vte, 1, 4) = ?"), {c.year});
        b.note(QStringLiteral("Année '") + c.year + QStringLiteral("' et "));
    }

    ProductSelection s;
    // Callers put this text straight after "where", so it may not be empty; "1 = 1" keeps their
    // statements valid.
    s.where = b.where.isEmpty() ? QStringLiteral("1 = 1") : b.where.join(QStringLiteral(" and "));
    s.params = b.params;
    // Equal keys keep the order in which the units were stored.
    s.orderBy = c.byReference ? QStringLiteral("ref_art, pro_ann, imm_art, rowid")
                              : QStringLiteral("clt_vte, lot_art, ref_art, rowid");
    // Trimming first brings the closing "et" to the end: "Sélection : dépôt = '012' et " loses its
    // last space, then the two letters. Without a named criterion the text stays "Sélection :".
    QString summary = b.summary.trimmed();
    if (summary.endsWith(QStringLiteral("et"))) summary.chop(2);
    s.summary = summary;
    return s;
}

int count_selected(const db::Database& products, const ProductSelection& s) {
    return products.scalar(QStringLiteral("select count(*) from strproduit where ") + s.where, s.params).toInt();
}

// Reads the distinct depots of the zone's clients, then adds one mark and one value per depot. The
// selection passed in is left unchanged.
ProductSelection within_zone_depots(const ProductSelection& s, const db::Database& mondrel, const QString& zone) {
    QStringList marks;
    QVariantList depots;
    db::Recordset rs = mondrel.openRecordset(
        QStringLiteral("select distinct trim(clt_dep) as d from strclient where clt_zone = ? and "
                       "trim(coalesce(clt_dep, '')) not in ('', '000', '001', '002') order by d"),
        {zone});
    for (; !rs.eof(); rs.moveNext()) {
        marks << QStringLiteral("?");
        depots << rs.text(QStringLiteral("d"));
    }
    ProductSelection narrowed = s;
    // The original condition comes first, in brackets, so its values stay ahead of the depots
    // appended to params. A zone without depots gets "0 = 1" and selects nothing, rather than
    // falling back to the whole selection.
    narrowed.where = QStringLiteral("(%1) and %2")
                         .arg(s.where, marks.isEmpty() ? QStringLiteral("0 = 1")
                                                       : QStringLiteral("num_dep in (%1)").arg(marks.join(QStringLiteral(", "))));
    narrowed.params += depots;
    return narrowed;
}

// The key, depot and state are kept as raw values, nulls included, because move_units_to_depot_900
// compares them again with the row as it stands then.
std::vector<SelectedUnit> selected_units(const db::Database& products, const ProductSelection& s) {
    std::vector<SelectedUnit> units;
    db::Recordset rs = products.openRecordset(
        QStringLiteral("select rowid as r, pro_ann, imm_art, num_dep, tes_vte from strproduit where %1 order by %2")
            .arg(s.where, s.orderBy),
        s.params);
    for (; !rs.eof(); rs.moveNext())
        units.push_back({rs.value(QStringLiteral("r")).toLongLong(), rs.value(QStringLiteral("pro_ann")),
                         rs.value(QStringLiteral("imm_art")), rs.value(QStringLiteral("num_dep")),
                         rs.value(QStringLiteral("tes_vte"))});
    return units;
}

namespace {

// The selection of a product file (attached to the connection under `schema`) is found by an
// index and holds no more than `most` units: one statement then reads it in a moment. Counted
// no further than that.
bool found_by_index(const db::Database& work, const QString& schema, const ProductSelection& s, qint64 most) {
    // The query plan is read before any unit is. A step that starts with "SCAN " walks a whole
    // table or index instead of searching it, and one such step is enough to refuse the single
    // statement.
    bool scanned = false;
    work.forEachRow(QStringLiteral("explain query plan select 1 from %1.strproduit u where %2").arg(schema, s.where), s.params,
                    [&](const QStringList& columns, const QVariantList& values) {
                        const qsizetype detail = columns.indexOf(QStringLiteral("detail"));
                        if (detail >= 0 && values.value(detail).toString().startsWith(QStringLiteral("SCAN ")))
                            scanned = true;
                    });
    if (scanned) return false;
    // The inner limit stops the count at one above the maximum: with most = 1000 it reads at most
    // 1001 rows, and 1001 means too many. The limit's mark is the last in the text, so its value
    // goes last.
    const qint64 found =
        work.scalar(QStringLiteral("select count(*) from (select 1 from %1.strproduit u where %2 limit ?)").arg(schema, s.where),
                    s.params + QVariantList{most + 1})
            .toLongLong();
    return found <= most;
}

}  // namespace

// Works in two stages: units from both files are gathered in a temporary table while the files are
// attached, then tripro is refilled from it after they are detached. On failure the temporary
// table is dropped and the error passed on.
int copy_selected_units(const db::Database& work, const QString& productsPath, const QString& archivePath,
                        const QString& masterPath, const ProductSelection& s, const QString& companyCode,
                        const ProductSelection* archiveSelection, qint64 sliceRows) {
    const db::RunLabel runLabel(QStringLiteral("la sélection des produits"));
    QStringList fields = common_fields();
    const bool jx = companyCode == QStringLiteral("JX");
    if (jx || companyCode == QStringLiteral("JV") || companyCode == QStringLiteral("QX"))
        fields << QStringLiteral("ind_ste") << QStringLiteral("num_conf") << QStringLiteral("fam_dep");
    if (jx) fields << QStringLiteral("pro_ean") << QStringLiteral("pro_ang");
    // From here fields names the target columns and selected the expressions that fill them. They
    // are paired by position, so whatever is added to one must be added to the other at the same
    // place.
    QStringList selected = fields;
    // When the product file is itself the master, strlpp is read through the schema "p" and no
    // third file is attached.
    const bool ownMaster = masterPath != productsPath;
    if (jx) {
        fields << QStringLiteral("e_llpp");
        const QString lpp = ownMaster ? QStringLiteral("m.strlpp") : QStringLiteral("p.strlpp");
        // The subquery yields at most one label: the lowest rowid wins where a code occurs twice,
        // and a code that is empty or unknown gives an empty text instead of null.
        selected << QStringLiteral("coalesce((select l.lpp_lib from %1 l where l.lpp_code = u.pro_lpp and "
                                   "u.pro_lpp <> '' order by l.rowid limit 1), '')")
                        .arg(lpp);
    }
    // Plain names get the alias of strproduit; the label expression already carries its own
    // aliases and is recognised by its first word.
    for (QString& f : selected)
        if (!f.startsWith(QStringLiteral("coalesce"))) f.prepend(QStringLiteral("u."));

    // The product files are read in slices of rowids, each statement its own short read (no
    // transaction holds them), into a copy apart; the work copy takes it in one short
    // transaction over the work database alone: a save at another desk never waits on the
    // selection for more than a slice.
    work.execute(QStringLiteral("drop table if exists temp.kv_tripro_new"));
    // Reads the statement that created tripro. If the table does not exist the text does not match
    // the pattern below, and the copy stops before any file is attached.
    const QString ddl = work.scalar(QStringLiteral("select sql from main.sqlite_master where type = 'table' and "
                                                   "name = 'tripro' collate nocase"))
                            .toString();
    // Matches up to and including the opening bracket, with the name quoted or bare. The rest is
    // reused: "CREATE TABLE tripro (imm_art text)" leaves "imm_art text)", which is put behind the
    // new name.
    static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\"[^\"]+\"|\\S+)\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch named = head.match(ddl);
    if (!named.hasMatch())
        throw db::DbError(db::err::TableNotFound, QStringLiteral("La table tripro de la base de travail est introuvable."));
    // The same columns, types and collations as the work copy, then where each row comes from.
    work.execute(QStringLiteral("create temp table kv_tripro_new (") + ddl.mid(named.capturedLength()));
    // kv_part tells the product file (0) from the archive (1), and kv_row keeps the rowid of the
    // unit in its file. Both are needed to restore the order later, as slices arrive in rowid
    // order and not in the order of the selection.
    work.execute(QStringLiteral("alter table temp.kv_tripro_new add column kv_part integer"));
    work.execute(QStringLiteral("alter table temp.kv_tripro_new add column kv_row integer"));
    const auto dropShadow = [&] { work.execute(QStringLiteral("drop table if exists temp.kv_tripro_new")); };

    int written = 0;
    try {
        work.attach(productsPath, QStringLiteral("p"));
        work.attach(archivePath, QStringLiteral("h"));
        if (jx && ownMaster) work.attach(masterPath, QStringLiteral("m"));
        struct Part {
            QString schema;
            const ProductSelection* read;
            bool whole = false;  // read in one statement: a few units an index finds
            RowidSpan rows;
        };
        // Without a selection of its own the archive is read with that of the product file. The
        // order of this list sets kv_part, and so puts the product units first in tripro.
        std::vector<Part> parts{{QStringLiteral("p"), &s}, {QStringLiteral("h"), archiveSelection ? archiveSelection : &s}};
        // At least one rowid per slice, whatever the caller passes.
        const qint64 slice = qMax<qint64>(1, sliceRows);
        qint64 slices = 0;
        // Settles how each file is read and adds up the progress steps beforehand: a file read in
        // one statement counts as one step, another as many as its rowid span has slices.
        for (Part& part : parts) {
            if (found_by_index(work, part.schema, *part.read, slice)) {
                part.whole = true;
                ++slices;
                continue;
            }
            part.rows = rowid_span(work, part.schema + QStringLiteral(".strproduit"));
            slices += part.rows.slices(slice);
        }
        ui::Progress progress(QStringLiteral("Copie des produits sélectionnés"), static_cast<int>(slices));
        QStringList shadowFields = fields;
        shadowFields << QStringLiteral("kv_part") << QStringLiteral("kv_row");
        for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
            const Part& part = parts.at(i);
            // The whole where clause is the selection's own text; every value in it is bound.
            const QString insert = QStringLiteral("insert into temp.kv_tripro_new (%1) select %2, %3, u.rowid from "
                                                  "%4.strproduit u")
                                       .arg(shadowFields.join(QStringLiteral(", ")), selected.join(QStringLiteral(", ")))
                                       .arg(i)
                                       .arg(part.schema);
            if (part.whole) {
                const ui::Progress::Step counted(progress);
                written += work.execute(insert + QStringLiteral(" where ") + part.read->where, part.read->params);
                continue;
            }
            // The table read in each slice's range only: an index of a criterion would be walked
            // again for every slice.
            written += copy_units_in_slices(work, insert, part.rows, part.read->where, part.read->params,
                                            SliceRead::RowidRange, slice, [&] { progress.step(); });
        }
    } catch (...) {
        // The files are detached on failure too; a schema name left in use on this connection
        // would stand in the way of the next attach under that name.
        for (const QString& n : work.attachedNames()) work.detach(n);
        dropShadow();
        throw;
    }
    // Detached first: the work copy's transaction then takes no lock on the product files.
    for (const QString& n : work.attachedNames()) work.detach(n);
    // Only here does tripro change. The rows go in sorted by part, then by the selection's order
    // with rowid replaced by kv_row, since the temporary table's own rowids only tell when a row
    // was copied.
    try {
        db::in_transaction(work, [&] {
            work.execute(QStringLiteral("delete from tripro"));
            work.execute(QStringLiteral("insert into tripro (%1) select %1 from temp.kv_tripro_new order by kv_part, %2")
                             .arg(fields.join(QStringLiteral(", ")),
                                  QString(s.orderBy).replace(QStringLiteral("rowid"), QStringLiteral("kv_row"))));
        });
    } catch (...) {
        dropShadow();
        throw;
    }
    dropShadow();
    return written;
}

// Must list the same keys as work_copy_order, under the column names of cumul. The depot is left
// out of the reference layout, where dep_tri is null.
QString cumul_order(bool perDepot) {
    return perDepot ? QStringLiteral("dep_tri, ref_tri, lot_tri, ste_tri, tes_tri, rowid")
                    : QStringLiteral("ref_tri, lot_tri, ste_tri, tes_tri, rowid");
}

QString work_copy_order(bool perDepot) {
    return perDepot ? QStringLiteral("num_dep, ref_art, lot_art, num_ste, tes_vte, rowid")
                    : QStringLiteral("ref_art, lot_art, num_ste, tes_vte, rowid");
}

int count_units_into_cumul(const db::Database& work, bool perDepot) {
    // One group per key; the reference compared without its surrounding spaces; the label
    // is that of the group's first unit in the work copy's order.
    const QString key = perDepot ? QStringLiteral("num_dep, trim(ref_art), lot_art, num_ste, tes_vte")
                                 : QStringLiteral("trim(ref_art), lot_art, num_ste, tes_vte");
    // The inner query numbers the units of each group by rowid and counts the group; k = 1 then
    // keeps one row per group. Three units of one reference, lot, sterilisation number and state
    // become a single row with quantity 3. The rowid is renamed rid inside, so the sort text has
    // to be adapted in the same way.
    const QString sql =
        QStringLiteral("insert into cumul (dep_tri, ref_tri, lot_tri, ste_tri, tes_tri, qte_tri, lib_tri) "
                       "select %1, ref_art, lot_art, num_ste, tes_vte, n, pro_li1 from ("
                       "select rowid as rid, num_dep, ref_art, lot_art, num_ste, tes_vte, pro_li1, "
                       "count(*) over (partition by %2) as n, "
                       "row_number() over (partition by %2 order by rowid) as k from tripro) where k = 1 "
                       "order by %3")
            .arg(perDepot ? QStringLiteral("num_dep") : QStringLiteral("null"), key,
                 QString(work_copy_order(perDepot)).replace(QStringLiteral("rowid"), QStringLiteral("rid")));
    int groups = 0;
    db::in_transaction(work, [&] {
        work.execute(QStringLiteral("delete from cumul"));
        groups = work.execute(sql);
    });
    return groups;
}

QString passed_over_text(const DepotCorrection& c) {
    QStringList lines;
    for (const QString& unit : c.passedOver)
        lines << QStringLiteral("L'immatriculation %1 a été modifiée sur un autre poste depuis la sélection : elle garde "
                                "son dépôt.")
                     .arg(unit);
    return lines.join(QLatin1Char('\n'));
}

DepotCorrection move_units_to_depot_900(const db::Database& products, const std::vector<SelectedUnit>& units) {
    DepotCorrection out;
    db::in_transaction(products, [&] {
        // Each unit only while it stands where and as the selection read it: one sold, moved
        // or removed at another desk since keeps what that desk wrote, and is named.
        for (const SelectedUnit& u : units) {
            // "is" rather than "=" makes a null match a null; with "=" a unit with an empty field
            // would never be found again. The key is tested along with the rowid because a deleted
            // unit's rowid can be given to a new one.
            const int moved = products.execute(QStringLiteral("update strproduit set num_dep = '900' where rowid = ? and "
                                                              "pro_ann is ? and imm_art is ? and num_dep is ? and tes_vte is ?"),
                                               {u.rowid, u.year, u.number, u.depot, u.state});
            if (moved == 0) out.passedOver << u.year.toString() + u.number.toString();
            out.moved += moved;
        }
    });
    return out;
}

bool depot_correction_applies(const ProductCriteria& c) {
    if (c.transferNote != QStringLiteral("000052")) return false;
    // The default state 3 counts as not set. Criteria that come after the transfer note in the
    // selection are not looked at here.
    const bool before = !c.ref.isEmpty() || !c.refFrom.isEmpty() || !c.refTo.isEmpty() || !c.deliveryNote.isEmpty() ||
                        (c.deliveryDate != kNoDate && !c.deliveryDate.isEmpty()) ||
                        (c.plannedDate != kNoDate && !c.plannedDate.isEmpty()) || !c.supplier.isEmpty() ||
                        !c.depot.isEmpty() || (c.state != 3);
    return !before;
}

QString pad_six(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    const QString t = text.trimmed();
    // Text that is not all digits comes back exactly as typed, spaces included. A number is
    // trimmed and padded: "52" gives "000052", while "1234567" keeps its seven digits.
    if (!digits.match(t).hasMatch()) return text;
    return t.size() >= 6 ? t : QString(6 - t.size(), QLatin1Char('0')) + t;
}

QString year_value(const QString& text) {
    if (text.trimmed().isEmpty()) return QString();
    static const QRegularExpression lead(QStringLiteral("^\\s*(\\d+)"));
    const auto m = lead.match(text);
    // Going through a number drops leading zeros and whatever follows the digits: "2026 bis" gives
    // "2026". Text that does not start with a digit gives "0".
    return m.hasMatch() ? QString::number(m.captured(1).toLongLong()) : QStringLiteral("0");
}

QString check_expiry(const QString& text, QString* fixed) {
    QString t = text;
    // The two values that set no limit are accepted first, as "00" and "__" would fail the month
    // test below.
    if (t == QStringLiteral("00/2999") || t == QStringLiteral("__/____")) {
        *fixed = t;
        return {};
    }
    // A single-digit month is completed: "5/2027" becomes "05/2027". Without this the first two
    // characters would be "5/", which is not a number.
    if (t.size() > 1 && t.at(1) == QLatin1Char('/')) t.prepend(QLatin1Char('0'));
    bool ok = false;
    const int month = t.left(2).toInt(&ok);
    *fixed = t;
    // The completed text has already been handed back through fixed, even when the month is
    // refused, as with "13/2027".
    if (!ok || month < 1 || month > 12) return QStringLiteral("date péremption incorrecte");
    return {};
}

QString zone_of_entry(const QString& entry) {
    const int p = entry.indexOf(QLatin1Char('#'));  // 0-based
    // The "#" needs at least one character of code and a space before it. In "12 # Nord" it stands
    // at 3, and the first two characters are the code.
    if (p < 2) return entry.trimmed();
    return entry.left(p - 1);
}

}  // namespace kv::products
