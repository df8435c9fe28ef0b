/*
 * Writes, changes and removes document lines in strfacl and, for tracked articles, moves the units
 * those lines stand for. The writers check inside their transaction that the document's header
 * still stands, and throw DocumentGone when it is gone or transferred. Unit rows sit in a separate
 * product database, attached to the document connection so that one transaction covers a line and
 * its units. A tracked entry first claims its units and only then writes lines and marks; those
 * marks are what a later change or deletion uses to find the units again. Refusals that depend on
 * stock or line numbering mostly come back as a result with a message for the user.
 */
#include "documents/line_commit.h"
#include "data/coded_lists.h"

#include "data/unit_marks.h"
#include "documents/doc_kinds.h"
#include "data/give_back.h"
#include "data/unit_moves.h"
#include "platform/db/db.h"
#include "platform/ui/numbers.h"

#include <QFileInfo>
#include <algorithm>
#include <QList>
#include <QPair>
#include <QSet>
#include <optional>

namespace kv::documents {

namespace {

using CommitFields = QList<QPair<QString, QVariant>>;

// Schema names under which the product and order databases are attached to the document
// connection. The SQL below prefixes table names with them, as in kv_lines_prod.strproduit.
const QString kCommitProduct = QStringLiteral("kv_lines_prod");
const QString kCommitOrder = QStringLiteral("kv_lines_order");
const QVariant kCommitNull;

// Values are bound, but the table and column names go into the SQL text as they are, so they must
// be constants of the code and never typed input. The three lists grow together, which keeps each
// value on its column: fields a and b give "(a, b) VALUES (?, ?)".
void commit_insert(const kv::db::Database& d, const QString& table, const CommitFields& fields) {
    QStringList names, marks;
    QVariantList values;
    for (const auto& [name, value] : fields) {
        names << name;
        marks << QStringLiteral("?");
        values << value;
    }
    d.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QStringLiteral(", ")),
                                                                   marks.join(QStringLiteral(", "))),
              values);
}

// "SET a = ?, b = ?" of the fields, values appended to `values`.
QString commit_set(const CommitFields& fields, QVariantList& values) {
    QStringList parts;
    for (const auto& [name, value] : fields) {
        parts << name + QStringLiteral(" = ?");
        // Appended in the order of the SET marks. Callers must add the values of their WHERE
        // clause after this call, because those marks come later in the statement.
        values << value;
    }
    return parts.join(QStringLiteral(", "));
}

// Changes the given fields only; the other columns keep what they hold. A line number that matches
// no row changes nothing and is not reported here.
void commit_update_line(const kv::db::Database& kindDb, const QString& docNo, int lineNo, const CommitFields& fields) {
    QVariantList values;
    const QString set = commit_set(fields, values);
    values << docNo << line_number_text(lineNo);
    kindDb.execute(QStringLiteral("UPDATE strfacl SET %1 WHERE fac_no = ? AND fac_lg = ?").arg(set), values);
}

// Updates the rows of a units table by rowid, a few hundred at a time.
void commit_update_units(const kv::db::Database& d, const QString& table, const QList<qint64>& ids,
                         const CommitFields& fields) {
    // SQLite limits the bound values of one statement and each id takes one, so long lists are
    // split: 900 ids run as 400, 400 and 100. The chunks are separate statements, and it is the
    // caller's transaction that makes them one change. An empty list runs nothing.
    constexpr int kChunk = 400;
    for (int i = 0; i < ids.size(); i += kChunk) {
        // Rebuilt for each chunk, so that the SET values come first and are followed by the ids of
        // this chunk alone.
        QVariantList values;
        const QString set = commit_set(fields, values);
        QStringList marks;
        for (int k = i; k < std::min<int>(ids.size(), i + kChunk); ++k) {
            marks << QStringLiteral("?");
            values << ids[k];
        }
        d.execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid IN (%3)").arg(table, set, marks.join(QStringLiteral(","))),
                  values);
    }
}

// Relies on the document date being text that ends with a four-digit year.
QString commit_year(const DocumentHeader& h) {
    return h.docDate.right(4);
}

double commit_number(const QString& text) {
    return box_number(text);
}

// The family of a depot (companies CH and QX write it on the units placed in it).
QVariant commit_depot_family(const kv::db::Database& mondrel, const DocumentHeader& h, const QString& depot) {
    // Other companies get an invalid QVariant, which callers test with isValid() to leave fam_dep
    // alone. For these two, a depot missing from the list gives an empty but valid text, which is
    // written over the old family.
    if (h.companyCode != QStringLiteral("CH") && h.companyCode != QStringLiteral("QX")) return {};
    const kv::db::Recordset rs = kv::data::list_entry(mondrel, QStringLiteral("D"), depot);
    return rs.eof() ? QString() : rs.text(QStringLiteral("fam_dep"));
}

// The fields that bind a unit to the document and its client.
CommitFields commit_sale_marks(const DocumentHeader& h, const QString& lg, double unitPrice, bool notesLine) {
    // The document number goes into both nbl_dep and num_vte, and the line number into fou_sam;
    // line_give_back searches on these three to find the units of a line. Callers adjust the list
    // afterwards: an invoice being modified drops nbl_dep, a return replaces it, and a sale other
    // than a delivery note sets clt_dep separately.
    CommitFields f{{QStringLiteral("nbl_dep"), h.docNo},
                   {QStringLiteral("num_vte"), h.docNo},
                   {QStringLiteral("clt_dep"), h.client},
                   {QStringLiteral("clt_vte"), h.client},
                   {QStringLiteral("nom_dep"), h.clientName.left(10)},
                   {QStringLiteral("dat_vte"), h.docDate},
                   {QStringLiteral("reg_dat"), h.docDate},
                   {QStringLiteral("tri_vte"), date_sort_key(h.docDate)},
                   {QStringLiteral("ref_vte"), h.patient.left(10)},
                   {QStringLiteral("reg_pat"), h.patient.left(30)},
                   {QStringLiteral("reg_clt"), h.clientName.left(50)},
                   {QStringLiteral("pro_vte"), unitPrice},
                   {QStringLiteral("pro_mon"), h.currency},
                   {QStringLiteral("fou_sam"), lg}};
    // LIV and BTR units carry the line number a second time in imm_sam. For other kinds that
    // column is not written, so it keeps its earlier value.
    if (notesLine) f << qMakePair(QStringLiteral("imm_sam"), QVariant(lg));
    return f;
}

// Every line commit writes under the document's header as it stands in the transaction: a
// header removed meanwhile (its stopped entry settled at another desk, its number given to a
// new document since) takes no line, so that no line is ever left without its document, nor
// handed on to the next document of that number.
void commit_header_present(const kv::db::Database& kindDb, const DocumentHeader& h,
                           const QString& ending = kLineNotWritten) {
    // Documents flagged as needing no header row pass unchecked.
    if (!h.headerRequired) return;
    const DocKind* k = doc_kind(h.kind);
    // A kind unknown to doc_kind is looked up in strface. In the query below, an empty client or a
    // header row of 0 switches the matching test off, and a header stored without a client is
    // accepted for any client.
    const QString table = k ? k->header_table : QStringLiteral("strface");
    // The header of this document: its number, and its client (a number given back and taken
    // again since names another client's document).
    // The very row the window opened or created when it names one: a header made again under
    // the same number and client since is another document.
    const QVariant mark = kindDb.scalar(QStringLiteral("SELECT coalesce(fac_cpt, '') FROM %1 WHERE fac_no = ? AND "
                                                       "fac_lg = 'ENT' AND (? = '' OR coalesce(fac_clt, '') IN ('', ?)) "
                                                       "AND (? = 0 OR rowid = ?) LIMIT 1")
                                            .arg(table),
                                        {h.docNo, h.client, h.client, h.headerRow, h.headerRow});
    // The query turns a null fac_cpt into an empty text, so an invalid value can only mean that no
    // header row matched.
    if (!mark.isValid()) throw DocumentGone(document_gone_text(h.kind, h.docNo, ending));
    // Transferred meanwhile (from another desk): its lines are those the transfer took.
    if (mark.toString() == QLatin1String("T")) throw DocumentGone(document_transferred_text(h.kind, h.docNo, ending));
}

bool commit_is_notes(const QString& kind) {
    return kind == QStringLiteral("LIV") || kind == QStringLiteral("BTR");
}

}  // namespace

// Pronoun and participle follow the gender of the noun: a feminine one reads "elle a été
// supprimée", a masculine one "il a été supprimé". The ending tells the user what was not done,
// which differs between writing and deleting a line.
QString document_gone_text(const QString& kind, const QString& docNo, const QString& ending) {
    const DocumentNoun noun = document_noun(kind);
    return QStringLiteral("%1 n'existe plus : %2 a été supprimé%3 entre-temps. %4")
        .arg(noun.named(docNo), noun.feminine ? QStringLiteral("elle") : QStringLiteral("il"),
             noun.feminine ? QStringLiteral("e") : QString(), ending);
}

// The participle comes before the pronoun here, so %2 is the feminine "e" and %3 the pronoun, the
// reverse of document_gone_text.
QString document_transferred_text(const QString& kind, const QString& docNo, const QString& ending) {
    const DocumentNoun noun = document_noun(kind);
    return QStringLiteral("%1 a été transféré%2 entre-temps : %3 n'est plus modifiable. %4")
        .arg(noun.named(docNo), noun.feminine ? QStringLiteral("e") : QString(),
             noun.feminine ? QStringLiteral("elle") : QStringLiteral("il"), ending);
}

// %3 stands twice in the sentence, so a single argument makes both "ouvert" and "supprimé" agree.
QString document_replaced_text(const QString& kind, const QString& docNo) {
    const DocumentNoun noun = document_noun(kind);
    const bool f = noun.feminine;
    return QStringLiteral("%1 n'est plus %2 que cette saisie a ouvert%3 : %4 a été supprimé%3 entre-temps et son "
                          "numéro repris. Rien n'est enregistré.")
        .arg(noun.named(docNo), f ? QStringLiteral("celle") : QStringLiteral("celui"), f ? QStringLiteral("e") : QString(),
             f ? QStringLiteral("elle") : QStringLiteral("il"));
}

// A copy of the header values that calcul_ligne works from. It does not follow later changes to
// the header, so it is built when a calculation is due.
LineContext DocumentHeader::context() const {
    LineContext c;
    c.client = client;
    c.clientDiscount = clientDiscount;
    c.exportFlag = exportFlag;
    c.documentDate = docDate;
    c.kind = kind;
    c.companyCode = companyCode;
    return c;
}

// fac_lg is compared and sorted as text, so the width must be constant: 9 becomes "009" and sorts
// before "012", whereas a bare "9" would sort after "12". A number above 999 would take four
// digits and break that order, which is why writers check kLastLineNumber.
QString line_number_text(int number) {
    return QStringLiteral("%1").arg(number, 3, 10, QChar(u'0'));
}

NewLineNumber new_line_number(const kv::db::Database& kindDb, const QString& kind, const QString& docNo) {
    NewLineNumber out;
    kv::db::Recordset last = kindDb.openRecordset(
        QStringLiteral("SELECT fac_lg, fac_nbl FROM strfacl WHERE fac_no = ? AND fac_lg <> '000' ORDER BY fac_lg DESC "
                       "LIMIT 1"),
        {docNo});
    // Stays 0 for a document without lines, whose first line is therefore number 3.
    int highest = 0;
    if (!last.eof()) {
        highest = static_cast<int>(box_number(last.text(QStringLiteral("fac_lg"))));
        // A copied line carries its note's number; an empty text counts as one too.
        const QVariant nbl = last.value(QStringLiteral("fac_nbl"));
        // Only the last line is examined. A null or "000000" means the line was entered directly;
        // anything else stops further additions, except on a BTR.
        if (!nbl.isNull() && nbl.toString() != QStringLiteral("000000") && kind != QStringLiteral("BTR")) {
            out.message = QStringLiteral("impossible d'ajouter des lignes après une intégration de BL ou de BT");
            return out;
        }
    }
    out.number = highest + 3;
    // Numbers go up by three: after 12 comes 15. With a limit of 998, a last line of 995 still
    // gives 998, while 996 would give 999 and is refused.
    if (out.number > kLastLineNumber) {
        out.message = kDocumentFull;
        return out;
    }
    out.ok = true;
    return out;
}

// Returns an empty text when the entry may go on. The line number is compared as text, so it must
// come in the padded form of line_number_text. An existing line is an obstacle only when adding,
// since a modification expects to find it.
QString confirmation_refusal(const kv::db::Database& kindDb, const QString& docNo, const QString& ref,
                             const QString& lineNo, bool adding) {
    if (ref.trimmed().isEmpty()) return QStringLiteral("la référence est obligatoire");
    if (adding && kindDb.scalar(QStringLiteral("SELECT 1 FROM strfacl WHERE fac_no = ? AND fac_lg = ? LIMIT 1"),
                                {docNo, lineNo})
                      .isValid())
        return QStringLiteral("cette ligne existe déjà");
    return {};
}

void add_text_line(const kv::db::Database& kindDb, const DocumentHeader& h, int lineNo, const LineEntry& e) {
    // Checked again here because the number comes from the caller. Unlike the tracked commit,
    // which returns a refusal, this throws, and it does so before the transaction opens.
    if (lineNo > kLastLineNumber) throw std::runtime_error(kDocumentFull.toStdString());
    const QString empty;
    kv::db::in_transaction(kindDb, [&] {
        // Run inside the transaction, together with the insert it protects; an earlier check would
        // leave time for another desk to remove or transfer the header.
        commit_header_present(kindDb, h);
        // A text line is an ordinary row with reference TX and zero amounts. Its fac_nbl of
        // "000000" marks it as not copied from a note, which lets lines be added after it and lets
        // deletion_refusal accept its removal.
        commit_insert(kindDb, QStringLiteral("strfacl"),
                  {{"fac_aa", commit_year(h)},  {"fac_no", h.docNo},     {"fac_lg", line_number_text(lineNo)},
                   {"fac_imm", empty},          {"fac_ref", "TX"},       {"fac_li1", e.li1},
                   {"fac_li2", empty},          {"fac_id1", empty},      {"fac_id2", empty},
                   {"fac_pvt", empty},          {"fac_typ", empty},      {"fac_ste", empty},
                   {"fac_dst", empty},          {"fac_dpr", empty},      {"fac_qte", 0.0},
                   {"fac_pa", 0.0},             {"fac_px", 0.0},         {"fac_remx", 0.0},
                   {"fac_pv", 0.0},             {"fac_ht", 0.0},         {"fac_tva", "0"},
                   {"fac_clt", h.client},       {"fac_nho", empty},      {"fac_tip", empty},
                   {"fac_dep", empty},          {"fac_tar", empty},      {"fac_ttc", 0.0},
                   {"fac_nbl", "000000"},       {"fac_cpt", empty},      {"fac_fimm", empty},
                   {"fac_fref", empty},         {"fac_lot", empty},      {"fac_memo", e.memo}});
    });
}

namespace {
// The fields of an untracked line that the entry carries (added or modified alike).
CommitFields commit_untracked_fields(const DocumentHeader& h, int lineNo, const LineEntry& e, const QString& kindOfArticle) {
    // fac_imm, fac_fimm and fac_memo are left out, so a modification keeps their stored values and
    // add_untracked_line has to supply them. The same goes for the delivery columns of a client
    // order: modifying an order line does not touch what was delivered or is still awaited.
    return {{"fac_aa", commit_year(h)},
            {"fac_no", h.docNo},
            {"fac_lg", line_number_text(lineNo)},
            {"fac_ref", e.ref},
            {"fac_li1", e.li1},
            {"fac_li2", e.li2},
            {"fac_typ", kindOfArticle},
            {"fac_ste", e.ste},
            {"fac_qte", commit_number(e.qtel)},
            {"fac_pa", commit_number(e.pa)},
            {"fac_px", commit_number(e.px)},
            {"fac_remx", commit_number(e.remx)},
            {"fac_pv", commit_number(e.pv)},
            {"fac_ht", commit_number(e.ht)},
            {"fac_tva", e.tva},
            {"fac_clt", h.client},
            {"fac_tip", e.tip},
            {"fac_dep", h.depot},
            {"fac_tar", e.tar},
            {"fac_ttc", commit_number(e.ttc)},
            {"fac_fref", e.refCR ? QStringLiteral("CR") : QString()},
            {"fac_lot", e.lot}};
}
}  // namespace

void add_untracked_line(const kv::db::Database& kindDb, const DocumentHeader& h, int lineNo, const LineEntry& e) {
    if (lineNo > kLastLineNumber) throw std::runtime_error(kDocumentFull.toStdString());
    // In a client order or a proforma a tracked article is an untracked line: no unit moves.
    QString kindOfArticle = e.aig;
    // The type is changed in a local copy, so the line is stored as X while the caller's entry
    // still says O.
    if ((h.kind == QStringLiteral("CDE") || h.kind == QStringLiteral("DEV")) && kindOfArticle == QStringLiteral("O"))
        kindOfArticle = QStringLiteral("X");
    CommitFields f = commit_untracked_fields(h, lineNo, e, kindOfArticle);
    // A new row needs these three columns, which the shared list omits.
    f << qMakePair(QStringLiteral("fac_imm"), QVariant(QString())) << qMakePair(QStringLiteral("fac_fimm"), QVariant(QString()))
      << qMakePair(QStringLiteral("fac_memo"), QVariant(QString()));
    if (h.kind == QStringLiteral("CDE")) {
        // Nothing is delivered yet, so the whole quantity is awaited: an order for 10 starts with
        // fac_ral 10 and fac_liv 0. commit_tracked_line later moves quantity from the first to the
        // second.
        f << qMakePair(QStringLiteral("fac_ral"), QVariant(commit_number(e.qtel)))
          << qMakePair(QStringLiteral("fac_liv"), QVariant(0.0)) << qMakePair(QStringLiteral("fac_cpt"), QVariant(QStringLiteral("N")))
          << qMakePair(QStringLiteral("fac_datl"), QVariant(h.plannedDelivery))
          << qMakePair(QStringLiteral("fac_datl_tri"), QVariant(date_sort_key(h.plannedDelivery)));
    }
    kv::db::in_transaction(kindDb, [&] {
        commit_header_present(kindDb, h);
        commit_insert(kindDb, QStringLiteral("strfacl"), f);
    });
}

// The article type selects one of three routes: text lines (T), untracked lines, and tracked lines
// (O), whose units are updated with the line. Only the tracked route changes the entry it
// receives, so that the caller sees the stored quantity and the recalculated amounts.
void modify_line(const kv::db::Database& kindDb, const kv::db::Database& mondrel, const UnitScope& scope,
                 const DocumentHeader& h, int lineNo, LineEntry& e) {
    if (e.aig == QStringLiteral("T")) {
        kv::db::in_transaction(kindDb, [&] {
            commit_header_present(kindDb, h);
            // Only these fields of a text line can change; its reference and its zero amounts stay
            // as they were inserted.
            commit_update_line(kindDb, h.docNo, lineNo,
                               {{"fac_aa", commit_year(h)}, {"fac_li1", e.li1}, {"fac_clt", h.client}, {"fac_memo", e.memo}});
        });
        return;
    }
    if (e.aig != QStringLiteral("O")) {
        kv::db::in_transaction(kindDb, [&] {
            commit_header_present(kindDb, h);
            // The entered quantity is taken as it is, because no unit rows have to agree with it.
            commit_update_line(kindDb, h.docNo, lineNo, commit_untracked_fields(h, lineNo, e, e.aig));
        });
        return;
    }
    // A tracked line keeps its quantity: its units are the line.
    const QVariant stored = kindDb.scalar(
        QStringLiteral("SELECT fac_qte FROM strfacl WHERE fac_no = ? AND fac_lg = ?"), {h.docNo, line_number_text(lineNo)});
    // Whatever quantity was typed is replaced by the stored one. That one is signed, so a return
    // line is recalculated with its negative quantity.
    e.qtel = shortest_number(stored.toDouble());
    // Must run before lineFields is built, since the amounts are copied out of the entry there.
    calcul_ligne(e, h.context(), mondrel);
    const CommitFields lineFields{{"fac_pa", commit_number(e.pa)},   {"fac_px", commit_number(e.px)},
                                  {"fac_remx", commit_number(e.remx)}, {"fac_pv", commit_number(e.pv)},
                                  {"fac_ht", commit_number(e.ht)},   {"fac_tva", e.tva},
                                  {"fac_dep", h.depot},              {"fac_tar", e.tar},
                                  {"fac_ttc", commit_number(e.ttc)}};
    const QString state = unit_state_of_kind(h.kind);
    // Kinds without a unit state move no stock, so the line row is the only thing to update and
    // the product database is not attached.
    if (state.isEmpty()) {
        kv::db::in_transaction(kindDb, [&] {
            commit_header_present(kindDb, h);
            commit_update_line(kindDb, h.docNo, lineNo, lineFields);
        });
        return;
    }
    const QString productPath = product_database_path(mondrel, scope);
    const QVariant family = commit_depot_family(mondrel, h, h.depot);
    const QString lg = line_number_text(lineNo);
    const double qty = commit_number(e.qtel);
    // Declared outside the transaction so that the attachment lasts until the transaction has
    // ended; the unit updates inside depend on it.
    kv::db::Attached product(kindDb, productPath, kCommitProduct);
    const QString units = kCommitProduct + QStringLiteral(".strproduit");
    kv::db::in_transaction(kindDb, [&] {
        commit_header_present(kindDb, h);
        commit_update_line(kindDb, h.docNo, lineNo, lineFields);
        kv::db::Recordset rs = kindDb.openRecordset(
            QStringLiteral("SELECT rowid AS kv_id FROM %1 WHERE tes_vte = ? AND ref_art = ? AND num_dep = ? AND "
                           "num_vte = ? AND substr(fou_sam, 1, 3) = ? ORDER BY rowid")
                .arg(units),
            {state, e.ref, h.depot, h.docNo, lg});
        // The ids are collected before any update, because the updates write columns that this
        // query filters on.
        QList<qint64> ids;
        for (; !rs.eof(); rs.moveNext()) ids << rs.value(0).toLongLong();
        // Units carry a price per piece: a line of 120 for 4 units puts 30 on each. A zero
        // quantity gives 0 instead of a division by zero.
        CommitFields f = commit_sale_marks(h, lg, qty != 0 ? commit_number(e.ht) / qty : 0.0, commit_is_notes(h.kind));
        f << qMakePair(QStringLiteral("num_dep"), QVariant(h.depot)) << qMakePair(QStringLiteral("tes_vte"), QVariant(state));
        // An invoice keeps the delivery note number its units may carry.
        if (h.kind == QStringLiteral("FAC")) f.removeIf([](const auto& p) { return p.first == QStringLiteral("nbl_dep"); });
        if (family.isValid()) f << qMakePair(QStringLiteral("fam_dep"), family);
        commit_update_units(kindDb, units, ids, f);
    });
}

namespace {

// The first unit of a group: it describes the whole group on its line.
struct CommitFirstUnit {
    QString supplier, sterilisationDate, sterilisationNumber, expiry, type, homologation, donor, tissue, graft, lot;
};

// One group becomes one document line. It may be written only once units holds exactly as many
// rowids as quantity asks for.
struct CommitGroup {
    CumulRow row;
    int quantity = 0;
    QList<qint64> units;  // the units it takes, in order
    CommitFirstUnit first;
};

QString commit_text(const kv::db::Recordset& rs, const char* field) {
    return rs.text(QString::fromLatin1(field));
}

}  // namespace

// The sign of the entered quantity sets the direction: positive sells the selected groups,
// negative takes units back into stock. Each group gets its own line, numbered upwards from
// in.lineNo, so one entry can use several numbers. The work goes in three stages: read the groups,
// claim the units of all groups, then write.
TrackedLineResult commit_tracked_line(const kv::db::Database& kindDb, const kv::db::Database& tri,
                                      const kv::db::Database& mondrel, const QString& productPath,
                                      const DocumentHeader& h, const TrackedLineInput& in) {
    TrackedLineResult out;
    out.entry = in.entry;
    out.nextLineNo = in.lineNo;
    const double quantity = box_number(in.entry.qtel);
    // A zero quantity writes nothing and returns the entry and the line number unchanged.
    if (quantity == 0) return out;
    const bool outgoing = quantity > 0;
    // Decides what the ste value of a group means from here on: an expiry date when true, a
    // sterilisation number when false.
    const bool byExpiry = groups_by_expiry(h.companyName);
    const QString problem = QStringLiteral("un problème est survenu, veuillez ressaisir votre ligne");

    // The groups of the line, in the company order.
    std::vector<CommitGroup> groups;
    // From here the entered quantity counts only for its sign. A sale takes what was selected in
    // each group, a return takes the full quantity of each group listed.
    for (const CumulRow& r : read_cumul(tri, outgoing ? cumul_selected_sql(byExpiry) : cumul_available_sql(byExpiry))) {
        CommitGroup g;
        g.row = r;
        g.quantity = outgoing ? r.sel : r.qte;
        // Dropping empty groups also keeps the later division by the group's quantity valid.
        if (g.quantity > 0) groups.push_back(g);
    }
    if (groups.empty()) {
        out.outcome = TrackedLineResult::Outcome::Refused;
        out.message = outgoing
                          ? QStringLiteral("l'ensemble des produits n'est plus disponibles, veuillez ressaisir votre ligne")
                          : problem;
        return out;
    }
    // Every line of the entry, and the line the caller adds after them, stays within 998.
    const int last = in.lineNo + static_cast<int>(groups.size()) - 1 + in.followingLines;
    // With lineNo 994, three groups and one following line, last is 994 + 3 - 1 + 1 = 997, which
    // fits. Five groups would give 999 and the entry is refused before the transaction opens.
    if (last > kLastLineNumber) {
        out.outcome = TrackedLineResult::Outcome::Refused;
        out.message = kDocumentFull;
        return out;
    }

    // The state and depot the units will have afterwards. A sale gives them the state of the
    // document kind and its depot; a return makes them N again in the return depot.
    const QString unitState = outgoing ? unit_state_of_kind(h.kind) : QStringLiteral("N");
    const QString unitDepot = outgoing ? h.depot : in.returnDepot.left(3);
    const QVariant family = commit_depot_family(mondrel, h, unitDepot);
    // The state a unit must have now to be taken: N for a plain sale, A when the sale serves an
    // active order, O for a return. A unit that another desk has taken meanwhile no longer has it
    // and drops out of the query.
    const QString candidateState = outgoing ? (in.order.active ? QStringLiteral("A") : QStringLiteral("N"))
                                            : QStringLiteral("O");
    const QString steField = byExpiry ? QStringLiteral("dat_per") : QStringLiteral("num_ste");
    const QString units = kCommitProduct + QStringLiteral(".strproduit");
    const LineContext ctx = h.context();

    kv::db::Attached product(kindDb, productPath, kCommitProduct);
    // The order line is updated only by a sale, and only when both its row and its database are
    // known. An active order without them still changes the candidate state and the marks on the
    // units.
    const bool orderLine = outgoing && in.order.active && in.order.orderLine >= 0 && !in.order.orderDatabase.isEmpty();
    // Optional because most of its use depends on orderLine, and declared here so that the
    // attachment outlasts the transaction.
    std::optional<kv::db::Attached> order;
    if (orderLine) order.emplace(kindDb, in.order.orderDatabase, kCommitOrder);
    // Refusals inside are ordinary return values, not exceptions, so they do not by themselves
    // undo anything. They must therefore stay ahead of the first write.
    return kv::db::in_transaction(kindDb, [&] {
        commit_header_present(kindDb, h);
        // First every group's units, under the write lock: a group that lost units to another
        // workstation refuses the whole line before anything is written.
        QSet<qint64> taken;
        for (CommitGroup& g : groups) {
            QString sql = QStringLiteral(
                              "SELECT rowid AS kv_id, ref_art, num_dep, lot_art, num_ste, dat_per, dat_ste, fou_cde, "
                              "pro_typ, pro_nho, ino_cer, pee_cer, reg_art FROM %1 WHERE ref_art = ? AND tes_vte = ? AND "
                              "num_dep = ? AND coalesce(%2, '') = ? AND coalesce(lot_art, '') = ?")
                              .arg(units, steField);
            QVariantList params{in.entry.ref.toUpper(), candidateState, g.row.depot, g.row.ste, g.row.lot};
            // A return takes back only units sold on the document the group names, not similar
            // units sold elsewhere.
            if (!outgoing) {
                sql += QStringLiteral(" AND num_vte = ?");
                params << g.row.doc.left(6);
            }
            // The order decides which units go when more match than are needed: the lowest rowids
            // for a sale, the imm_art order for a return.
            sql += outgoing ? QStringLiteral(" ORDER BY rowid") : QStringLiteral(" ORDER BY imm_art, rowid");
            kv::db::Recordset rs = kindDb.openRecordset(sql, params);
            // Stops once the group is full: with 5 matches for a quantity of 3, the first 3
            // accepted are taken.
            for (; !rs.eof() && g.units.size() < g.quantity; rs.moveNext()) {
                const qint64 id = rs.value(0).toLongLong();
                // The queries of two groups can overlap, for instance when their lots differ only
                // in case, and a unit must not be counted for both.
                if (taken.contains(id)) continue;
                // The exact values of the group (the query compares without regard to case).
                if (commit_text(rs, "num_dep") != g.row.depot || commit_text(rs, "lot_art") != g.row.lot ||
                    commit_text(rs, byExpiry ? "dat_per" : "num_ste") != g.row.ste ||
                    commit_text(rs, "ref_art").compare(in.entry.ref, Qt::CaseInsensitive) != 0)
                    continue;
                // Taken from the first accepted unit rather than the first row read, which may
                // have been skipped.
                if (g.units.isEmpty()) {
                    g.first.supplier = commit_text(rs, "fou_cde");
                    g.first.sterilisationDate = commit_text(rs, "dat_ste");
                    g.first.sterilisationNumber = commit_text(rs, "num_ste");
                    g.first.expiry = commit_text(rs, "dat_per");
                    g.first.type = commit_text(rs, "pro_typ");
                    g.first.homologation = commit_text(rs, "pro_nho");
                    g.first.donor = commit_text(rs, "ino_cer");
                    g.first.tissue = commit_text(rs, "pee_cer");
                    g.first.graft = commit_text(rs, "reg_art");
                    g.first.lot = commit_text(rs, "lot_art");
                }
                g.units << id;
                taken.insert(id);
            }
            // One short group refuses the whole entry, including groups already filled: wanting 4
            // and finding 3 writes no line at all.
            if (g.units.size() < g.quantity) {
                TrackedLineResult refused = out;
                refused.outcome = TrackedLineResult::Outcome::Refused;
                refused.message = problem;
                return refused;
            }
        }

        // Then the lines and the marks of their units.
        int lineNo = in.lineNo;
        // A working copy whose quantity and amounts are recalculated for each group, while the
        // reference, labels and tax code carry over.
        LineEntry e = in.entry;
        for (const CommitGroup& g : groups) {
            e.qtel = QString::number(g.quantity);
            calcul_ligne(e, ctx, mondrel);
            const QString lg = line_number_text(lineNo);
            // The calculation runs on the positive group quantity and the sign is applied on
            // writing. A return of 2 units stores fac_qte -2 with fac_ht and fac_ttc negated,
            // while the unit prices keep their sign.
            const double sign = outgoing ? 1.0 : -1.0;
            QVariant id1, id2, pvt;
            if (g.first.type == QStringLiteral("G")) {
                id1 = g.first.donor;
                id2 = g.first.tissue;
                pvt = g.first.graft;
            } else if (g.first.type == QStringLiteral("F") || g.first.type == QStringLiteral("N")) {
                // The lot is split over two columns at the tenth character: a lot of 14 characters
                // leaves 10 in fac_id1 and 4 in fac_id2, a shorter one leaves fac_id2 empty.
                id1 = g.first.lot.left(10);
                id2 = g.first.lot.mid(10);
            }
            // fac_ste takes the sterilisation number and fac_dpr the expiry. Whichever of the two
            // defined the group comes from the group itself, the other from its first unit. The
            // "000000" in fac_nbl marks the line as not copied from a note.
            CommitFields line{{"fac_aa", commit_year(h)},
                              {"fac_no", h.docNo},
                              {"fac_lg", lg},
                              {"fac_imm", "99999999"},
                              {"fac_ref", e.ref},
                              {"fac_li1", e.li1},
                              {"fac_li2", e.li2},
                              {"fac_id1", id1},
                              {"fac_id2", id2},
                              {"fac_pvt", pvt},
                              {"fac_typ", g.first.type},
                              {"fac_ste", byExpiry ? g.first.sterilisationNumber : g.row.ste},
                              {"fac_dpr", byExpiry ? g.row.ste : g.first.expiry},
                              {"fac_dst", g.first.sterilisationDate},
                              {"fac_qte", sign * g.quantity},
                              {"fac_pa", commit_number(e.pa)},
                              {"fac_px", commit_number(e.px)},
                              {"fac_remx", commit_number(e.remx)},
                              {"fac_pv", commit_number(e.pv)},
                              {"fac_tva", e.tva},
                              {"fac_ht", sign * commit_number(e.ht)},
                              {"fac_ttc", sign * commit_number(e.ttc)},
                              {"fac_clt", h.client},
                              {"fac_nho", g.first.homologation},
                              {"fac_tip", e.tip},
                              {"fac_dep", h.depot},
                              {"fac_tar", e.tar},
                              {"fac_nbl", "000000"},
                              // The depot the units leave, kept on the line: a give-back takes
                              // units of the company's stock back there, whoever they name.
                              {"fac_fimm", outgoing ? g.row.depot : QString()},
                              {"fac_fref", e.refCR ? QStringLiteral("CR") : QString()},
                              {"fac_lot", g.row.lot},
                              {"fac_memo", QString()}};
            if (h.companyCode == QStringLiteral("QX")) line << qMakePair(QStringLiteral("fac_fou"), QVariant(g.first.supplier));
            commit_insert(kindDb, QStringLiteral("strfacl"), line);

            // Amount and quantity are both positive here, even for a return, so the price per unit
            // is too: 90 for 3 units gives 30.
            CommitFields marks = commit_sale_marks(h, lg, commit_number(e.ht) / g.quantity, commit_is_notes(h.kind));
            // A unit given back on a credit note carries the return's mark, its number in
            // num_vte: no reader takes the credit note for a transfer note of the same number.
            if (!outgoing)
                for (auto& f : marks)
                    if (f.first == QStringLiteral("nbl_dep")) f.second = kv::data::kReturnMark;
            // The new state is what withdraws a unit from other sales, since it no longer matches
            // their candidate state.
            marks << qMakePair(QStringLiteral("num_dep"), QVariant(unitDepot))
                  << qMakePair(QStringLiteral("tes_vte"), QVariant(unitState));
            if (family.isValid()) marks << qMakePair(QStringLiteral("fam_dep"), family);
            if (outgoing) {
                if (in.order.active) {
                    // An order without a planned date gets the empty date, so that the sort key is
                    // still computed from a date text.
                    const QString planned = in.order.plannedDate.isEmpty() ? kEmptyDate : in.order.plannedDate;
                    marks << qMakePair(QStringLiteral("fac_datl"), QVariant(h.docDate))
                          << qMakePair(QStringLiteral("fac_datl_tri"), QVariant(date_sort_key(h.docDate)))
                          << qMakePair(QStringLiteral("fac_datlp"), QVariant(planned))
                          << qMakePair(QStringLiteral("fac_datlp_tri"), QVariant(date_sort_key(planned)))
                          << qMakePair(QStringLiteral("num_cde_clt"), QVariant(in.order.orderNo));
                } else {
                    // Without an order, the delivery date and order number are reset so that none
                    // from an earlier sale stays on the unit. The planned date, fac_datlp, is left
                    // as it is.
                    marks << qMakePair(QStringLiteral("fac_datl"), QVariant(kEmptyDate))
                          << qMakePair(QStringLiteral("fac_datl_tri"), QVariant(kEmptyDateKey))
                          << qMakePair(QStringLiteral("num_cde_clt"), QVariant(QString()));
                }
            }
            // An invoice or a transfer note that takes units out of a client's depot names their
            // owner on them, so that a give-back finds it whatever depot the client holds later.
            // Those it takes from the company's stock are the document's client's, as a delivery
            // note's are: no depot change ever leaves them to the depot's next client.
            const bool stampsOwner = outgoing && h.kind != QStringLiteral("LIV");
            // clt_dep is taken out of the common marks, because their update would give every unit
            // the document's client and erase the owner set just below.
            if (stampsOwner) {
                marks.erase(std::remove_if(marks.begin(), marks.end(),
                                           [](const auto& f) { return f.first == QStringLiteral("clt_dep"); }),
                            marks.end());
                const bool consigned = !kv::data::is_company_depot(g.row.depot);
                const QString depotOwner =
                    consigned ? kv::data::depot_owner(mondrel, QStringLiteral("main"), g.row.depot, QString()) : QString();
                QStringList ids;
                // Bound in the order of the CASE: the consigned flag, the owner for a blank
                // clt_dep, then the client for company stock. A consigned unit that already names
                // an owner keeps it; a blank one gets the depot's owner, or the document's client
                // when the depot has none.
                QVariantList values{consigned ? 1 : 0, depotOwner.isEmpty() ? h.client : depotOwner, h.client};
                for (qint64 id : g.units) {
                    ids << QStringLiteral("?");
                    values << id;
                }
                kindDb.execute(QStringLiteral("UPDATE %1 SET clt_dep = CASE WHEN ? = 1 THEN coalesce(nullif(trim(clt_dep), ''), ?) "
                                              "ELSE ? END WHERE rowid IN (%2)")
                                   .arg(units, ids.join(QStringLiteral(","))),
                               values);
            }
            // Works on the rowids claimed earlier, so it does not matter that the marks change the
            // columns those units were found by.
            commit_update_units(kindDb, units, g.units, marks);
            // Counts sold units only; the order line is settled with this total after the last
            // group.
            if (outgoing) out.placed += g.quantity;
            ++out.linesWritten;
            ++lineNo;
        }
        if (orderLine) {
            // The order line delivered, and what it still awaits, with the delivery itself.
            const QString orderLines = kCommitOrder + QStringLiteral(".strfacl");
            // With 10 awaited and 4 placed, fac_liv rises by 4 and fac_ral falls to 6. Placing
            // more than was awaited makes fac_ral negative, and no remainder line follows.
            kindDb.execute(QStringLiteral("UPDATE %1 SET fac_liv = coalesce(fac_liv, 0) + ?, "
                                          "fac_ral = coalesce(fac_ral, 0) - ? WHERE rowid = ?")
                               .arg(orderLines),
                           {out.placed, out.placed, in.order.orderLine});
            // Read back after the update, so it takes account of earlier deliveries as well as
            // this one.
            out.remaining =
                kindDb.scalar(QStringLiteral("SELECT coalesce(fac_ral, 0) FROM %1 WHERE rowid = ?").arg(orderLines),
                              {in.order.orderLine})
                    .toDouble();
            // Only a delivery note states what is still owed. The line takes the number after the
            // last group, within the same transaction; a number past the limit throws there, and
            // the exception leaves this transaction too.
            if (out.remaining > 0 && h.kind == QStringLiteral("LIV"))
                add_remainder_line(kindDb, h, lineNo, in.entry.ref, out.remaining);
        }
        out.outcome = TrackedLineResult::Outcome::Written;
        out.nextLineNo = lineNo;
        // The entry returned holds the quantity and amounts of the last group only, unsigned even
        // for a return. Totals for the whole entry have to come from the stored lines.
        out.entry = e;
        return out;
    });
}

// Writes a text line giving the reference and the quantity still to deliver. The figure is plain
// text, fixed at the moment of writing, and its amounts are zero so that it adds nothing to the
// document.
void add_remainder_line(const kv::db::Database& kindDb, const DocumentHeader& h, int lineNo, const QString& ref,
                        double remaining) {
    if (lineNo > kLastLineNumber) throw std::runtime_error(kDocumentFull.toStdString());
    const QString empty;
    kv::db::in_transaction(kindDb, [&] {
        commit_header_present(kindDb, h);
        commit_insert(kindDb, QStringLiteral("strfacl"),
                  {{"fac_aa", commit_year(h)},
                   {"fac_no", h.docNo},
                   {"fac_lg", line_number_text(lineNo)},
                   {"fac_imm", empty},
                   {"fac_ref", "TX"},
                   {"fac_li1", QStringLiteral("Référence : ") + ref},
                   {"fac_li2", QStringLiteral("Reste à livrer : ") + kv::ui::format_number(remaining, 2)},
                   {"fac_id1", empty},   {"fac_id2", empty},   {"fac_pvt", empty},  {"fac_typ", empty},
                   {"fac_ste", empty},   {"fac_dst", empty},   {"fac_dpr", empty},  {"fac_qte", 0.0},
                   {"fac_pa", 0.0},      {"fac_px", 0.0},      {"fac_remx", 0.0},   {"fac_pv", 0.0},
                   {"fac_ht", 0.0},      {"fac_tva", "0"},     {"fac_clt", h.client}, {"fac_nho", empty},
                   {"fac_tip", empty},   {"fac_dep", empty},   {"fac_tar", empty},  {"fac_ttc", 0.0},
                   {"fac_nbl", "000000"}, {"fac_cpt", empty},  {"fac_fimm", empty}, {"fac_fref", empty},
                   {"fac_lot", empty},   {"fac_memo", " "}});
    });
}

// An empty result means that this kind has no question about stock to ask. With an empty
// destination the usual depot is named: the main depot for LIV and FAC, the departure depot for
// BTR.
QString deletion_question(const QString& kind, const QString& transferDepartureDepot, const QString& destination) {
    if (kind == QStringLiteral("LIV") || kind == QStringLiteral("FAC"))
        return QStringLiteral("les produits vont retourner en stock au dépôt ") +
               (destination.isEmpty() ? kMainDepot : destination) + QStringLiteral(", le confirmez-vous ?");
    if (kind == QStringLiteral("BTR"))
        return QStringLiteral("les produits vont retourner en stock au dépôt : ") +
               (destination.isEmpty() ? transferDepartureDepot : destination) + QStringLiteral(", le confirmez-vous ?");
    return {};
}

namespace {

// Both conditions are needed: the kind must move units and the article must be marked O. The
// article is read as it stands now, not from the type stored on the line, and kinds without a unit
// state skip the query.
bool deletion_tracked(const kv::db::Database& mondrel, const QString& kind, const QString& ref) {
    return !unit_state_of_kind(kind).isEmpty() &&
           mondrel.scalar(QStringLiteral("SELECT 1 FROM strarticle WHERE art_ref = ? AND art_aig = 'O' LIMIT 1"), {ref})
               .isValid();
}

}  // namespace

// Only reads. Outcome Deleted means here that the deletion may go ahead, not that it was done;
// delete_line relies on that meaning. A missing line returns the default outcome.
LineDeletion deletion_refusal(const kv::db::Database& kindDb, const kv::db::Database& mondrel, const DocumentHeader& h,
                              const QString& lineNo) {
    LineDeletion out;
    kv::db::Recordset line = kindDb.openRecordset(
        QStringLiteral("SELECT fac_nbl, fac_ref, fac_qte FROM strfacl WHERE fac_no = ? AND fac_lg = ? ORDER BY rowid LIMIT 1"),
        {h.docNo, lineNo});
    if (line.eof()) return out;
    out.outcome = LineDeletion::Outcome::Deleted;
    const QString nbl = line.text(QStringLiteral("fac_nbl"));
    // An empty fac_nbl counts as not copied here, whereas new_line_number takes a non-null empty
    // text as a copied line.
    if (!nbl.isEmpty() && nbl != QStringLiteral("000000")) {
        out.outcome = LineDeletion::Outcome::CopiedLine;
        out.message = QStringLiteral("Suppression impossible, ligne d'un BL ou d'un BT facturé/transféré");
    } else if (line.number(QStringLiteral("fac_qte")) < 0 &&
               deletion_tracked(mondrel, h.kind, line.text(QStringLiteral("fac_ref")))) {
        // The units of a return came back into stock in the return depot; sending them "back"
        // to a depot they never left would leave them in stock twice over.
        out.outcome = LineDeletion::Outcome::ReturnLine;
        out.message = QStringLiteral(
            "Suppression impossible : les produits de cette ligne de retour sont rentrés en stock.\n"
            "Pour annuler ce retour, saisissez une ligne de vente de ces produits.");
    }
    return out;
}

namespace {

// The give-back of a line's units (none for an untracked line); false when there is no such line.
bool line_give_back(const kv::db::Database& kindDb, const kv::db::Database& mondrel, const UnitScope& scopeIn,
                    const DocumentHeader& h, const QString& lineNo, const QString& transferDepartureDepot,
                    data::GiveBackRequest& request) {
    kv::db::Recordset line = kindDb.openRecordset(
        QStringLiteral("SELECT fac_ref, fac_qte, coalesce(trim(fac_fimm), '') AS origin FROM strfacl WHERE fac_no = ? AND "
                       "fac_lg = ? ORDER BY rowid LIMIT 1"),
        {h.docNo, lineNo});
    if (line.eof()) return false;
    const QString ref = line.text(QStringLiteral("fac_ref"));
    const double quantity = line.number(QStringLiteral("fac_qte"));
    // The depot the line's units left, as the line commit keeps it (empty on lines stored before).
    const QString origin = line.text(QStringLiteral("origin")).left(3);
    line.close();

    const QString state = unit_state_of_kind(h.kind);
    const bool tracked = deletion_tracked(mondrel, h.kind, ref);

    // The line's units go back to whoever owns them now, wherever they stand: a delivery note
    // took them from the main stock, a transfer note from its exit depot; an invoice from the
    // company's stock or from a client's depot (naming its owner).
    request.mondrelPath = mondrel.path();
    // Without a configured folder, the folder holding the mondrel database file is used.
    request.dataFolder = scopeIn.dataFolder.isEmpty() ? QFileInfo(mondrel.path()).absolutePath() : scopeIn.dataFolder;
    // The document database is already open on this connection as "main", so the request names it
    // that way.
    request.attached.insert(kindDb.path(), QStringLiteral("main"));
    if (tracked) {
        // The condition needs the document number in both num_vte and nbl_dep, with the line
        // number in fou_sam. Units taken back by a return carry the return mark in nbl_dep
        // instead, which keeps them apart from units sold on a document of the same number.
        data::GiveBackPart part;
        // By the document's marks only: a depot or zone change of their owner may have relabelled
        // or moved them since.
        part.units = {QStringLiteral("ref_art = ? AND num_vte = ? AND nbl_dep = ? AND tes_vte = ? AND "
                                     "trim(coalesce(fou_sam, '')) = ?"),
                      {ref, h.docNo, h.docNo, state, lineNo.trimmed()}};
        // Each unit row stands for one piece, so the line's quantity is the number of rows that
        // should carry its marks.
        part.expected = static_cast<int>(quantity);
        // Transfers and delivery notes have a fixed departure depot. Other kinds depend on the
        // depot kept on the line: a company depot is used as departure, a missing one sets only
        // the fallback for units without an owner, and a client's depot sets neither, so that the
        // owner named on the unit decides.
        if (h.kind == QStringLiteral("BTR")) part.departure = transferDepartureDepot.left(3);
        else if (h.kind == QStringLiteral("LIV")) part.departure = kMainDepot;
        // Units sold from the company's stock go back there, whatever client they name.
        else if (!origin.isEmpty() && data::is_company_depot(origin)) part.departure = origin;
        // A line stored without its depot: a unit that names no owner came from the main stock.
        else if (origin.isEmpty()) part.unstamped = kMainDepot;
        const QString empty;
        // Undoes the binding written by commit_sale_marks and returns the unit to N, the state a
        // plain sale looks for. clt_dep and num_dep are not in this list, so the owner and the
        // depot are not blanked by it.
        part.set = {{"tes_vte", "N"},   {"num_vte", empty}, {"clt_vte", empty}, {"nom_dep", empty}, {"tri_vte", empty},
                    {"imm_sam", empty}, {"fou_sam", empty}, {"dat_vte", empty}, {"ref_vte", empty}, {"reg_pat", empty},
                    {"reg_clt", empty}, {"reg_dat", empty}, {"nbl_dep", empty}};
        // The main database holds an empty planned delivery date as the empty date.
        part.setWhereEmpty = {{"fac_datlp", kEmptyDate}, {"fac_datlp_tri", kEmptyDateKey}};
        part.label = QStringLiteral("ligne ") + lineNo;
        request.parts.push_back(part);
    }
    // Also true for an untracked line, whose request simply has no parts; the caller still goes on
    // to delete the row.
    return true;
}

}  // namespace

// Finds where the units would really go before wording the question, and deletes nothing. The
// answer can differ from the usual depot, for example when units belong to a client's depot.
QString deletion_question(const kv::db::Database& kindDb, const kv::db::Database& mondrel, const UnitScope& scope,
                          const DocumentHeader& h, const QString& lineNo, const QString& transferDepartureDepot) {
    QString depot;
    try {
        data::GiveBackRequest request;
        if (line_give_back(kindDb, mondrel, scope, h, lineNo, transferDepartureDepot, request) && !request.parts.empty()) {
            const QStringList depots = data::give_back_depots(request);
            // The sentence can name one depot only, so units bound for several leave this empty
            // and the usual depot is shown.
            if (depots.size() == 1) depot = depots.first();
        }
    } catch (const std::exception&) {
        // Not known now: the deletion itself says what stops it.
        depot.clear();
    }
    return deletion_question(h.kind, transferDepartureDepot, depot);
}

// The header is checked first, then the refusals, then the give-back is prepared and run with the
// row's deletion inside it. A header that is gone or transferred is thrown as DocumentGone; the
// other obstacles come back as an outcome with or without a message.
LineDeletion delete_line(const kv::db::Database& kindDb, const kv::db::Database& mondrel, const UnitScope& scopeIn,
                         const DocumentHeader& h, const QString& lineNo, const QString& transferDepartureDepot) {
    // Said before anything is looked up (the line of that number may be gone with its header);
    // checked again in the transaction, where it binds.
    commit_header_present(kindDb, h, kLineNotDeleted);
    LineDeletion out = deletion_refusal(kindDb, mondrel, h, lineNo);
    if (out.outcome != LineDeletion::Outcome::Deleted) return out;
    // The Deleted received above was only a permission. It is withdrawn until the work is done, so
    // a line that disappears between the two reads is reported as NoLine.
    out.outcome = LineDeletion::Outcome::NoLine;
    data::GiveBackRequest request;
    if (!line_give_back(kindDb, mondrel, scopeIn, h, lineNo, transferDepartureDepot, request)) return out;
    // The row's deletion is handed over as a callback so that it belongs to the same operation as
    // the units: a line must not vanish while its units stay marked as sold, nor the reverse.
    const data::GiveBackResult back = data::give_back(kindDb, request, [&] {
        // Under a header removed and its number taken again meanwhile, the line of that number
        // is another document's; under one transferred, it is the transfer's: neither is touched.
        commit_header_present(kindDb, h, kLineNotDeleted);
        kindDb.execute(QStringLiteral("DELETE FROM strfacl WHERE fac_no = ? AND fac_lg = ?"), {h.docNo, lineNo});
    });
    // The give-back supplies the reason itself, and it is passed to the user as it is.
    if (!back.ok()) {
        out.outcome = LineDeletion::Outcome::UnitsMoved;
        out.message = back.refusal;
        return out;
    }
    out.unitsReturned = back.given;
    out.unitsMoved = back.moved;
    // Set only after the give-back has succeeded, so from here Deleted means that the row is gone
    // and its units are returned.
    out.outcome = LineDeletion::Outcome::Deleted;
    return out;
}

}  // namespace kv::documents
