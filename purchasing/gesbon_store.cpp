// The return note's writes: number and header, units returned, lines given back.
#include "purchasing/gesbon_store.h"

#include "data/give_back.h"

#include "platform/ui/dates.h"
#include "platform/ui/numbers.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace kv::purchasing {

namespace {

// Line numbers are stored as three-digit text. A fourth digit would break the text order that
// max(fac_lg) and the sorts on fac_lg rely on, since "1000" sorts before "999".
constexpr int kGesbonLastLine = 999;

// Pads with zeros to three digits, so 5 becomes "005" and text order equals numeric order. Each
// line number written or looked up by number goes through here.
QString gesbon_three(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// Returns -1 for a note with no line at all, and 0 when only the placeholder "000" exists.
// gesbon_base_line needs that difference to know whether it must write the placeholder.
int gesbon_highest_line(const db::Database& d, const QString& no, const QString& aa) {
    const QVariant v = d.scalar(QStringLiteral("select max(fac_lg) from strcdel where fac_no = ? and fac_aa = ?"), {no, aa});
    return v.isNull() ? -1 : v.toString().toInt();
}

// The VAT percentage for a line: 0 unless the note's vatCode is "N", else par1_tx of the first
// strparfac row for the code. Without a usable row the year of the date decides.
double gesbon_rate(const db::Database& d, const QString& schema, const QString& vatCode, const QString& code,
                   const QString& date) {
    if (vatCode != QStringLiteral("N")) return 0;
    const QVariant r =
        d.scalar(QStringLiteral("select par1_tx from %1.strparfac where par1_cde = ? order by rowid").arg(schema), {code});
    if (r.isValid() && !r.isNull()) return r.toDouble();
    // The date has to end with its four-digit year: "31/12/2013" gives 19.6 and "01/01/2014" gives
    // 20.
    return date.right(4).toInt() >= 2014 ? 20 : 19.6;
}

// The part of the give-back of one returned unit: back to the depot and the last movement it had
// before the return (kept in strbonetat), or, without that record, to the main stock.
std::optional<data::GiveBackPart> gesbon_give_back_part(const db::Database& d, const QString& no, const QString& aa,
                                                        const QString& lg, const QString& imm) {
    // Text lines and the placeholder carry no registration number, so they have no unit to give
    // back and add no part to the request.
    if (imm.isEmpty()) return std::nullopt;
    data::GiveBackPart part;
    part.expected = 1;
    part.known = {imm};
    part.label = QStringLiteral("ligne ") + lg;
    // This reads the record that gesbon_count_back deletes, so the part must be built before that
    // function runs for the same line.
    db::Recordset prior = d.openRecordset(
        QStringLiteral("select * from strbonetat where eta_no = ? and eta_aa = ? and eta_lg = ? and imm_art = ? order by rowid"),
        {no, aa, lg, imm});
    if (!prior.eof()) {
        // The filter repeats the marks that commit_return_units puts on a returned unit ('O' and
        // 'XXX'). A unit that has moved on since no longer matches, and the expected count of 1 is
        // not met.
        part.units = {QStringLiteral("imm_art = ? and pro_ann = ? and tes_vte = 'O' and num_dep = 'XXX'"),
                      {imm, prior.value(QStringLiteral("pro_ann"))}};
        part.departure = prior.text(QStringLiteral("num_dep")).trimmed();
        // The state is not among the columns kept in strbonetat. It can be the constant "N"
        // because commit_return_units takes only units that stand at "N".
        part.set = {{QStringLiteral("tes_vte"), QStringLiteral("N")}};
        // These eight columns are the last movement as commit_return_units copied it. A column
        // added to that copy has to be added here too, or it keeps the value the return wrote.
        for (const char* f : {"num_vte", "dat_vte", "tri_vte", "clt_vte", "ref_vte", "reg_pat", "reg_clt", "reg_dat"})
            part.set << qMakePair(QString::fromLatin1(f), prior.value(QString::fromLatin1(f)));
    } else {
        // Without the kept record there is no pro_ann to narrow the search and no movement to
        // restore, so the movement columns are emptied and ref_vte takes a fixed text.
        part.units = {QStringLiteral("imm_art = ? and tes_vte = 'O' and num_dep = 'XXX'"), {imm}};
        part.departure = QStringLiteral("001");
        const QString empty;
        part.set = {{"tes_vte", "N"},     {"ref_vte", "annul BR"}, {"num_vte", empty}, {"dat_vte", empty},
                    {"clt_vte", empty},   {"reg_pat", empty},      {"reg_clt", empty}, {"reg_dat", empty},
                    {"tri_vte", empty}};
    }
    // A kept record can hold a blank depot. The unit then goes to "001", the same depot as when
    // there is no record.
    if (part.departure.isEmpty()) part.departure = QStringLiteral("001");
    return part;
}

// The article's stock count of a line given back, and the line's record of its unit.
void gesbon_count_back(const db::Database& d, const QString& m, const QString& no, const QString& aa, const QString& lg,
                       const QString& imm, const QString& ref) {
    if (!imm.isEmpty())
        d.execute(QStringLiteral("delete from strbonetat where eta_no = ? and eta_aa = ? and eta_lg = ? and imm_art = ?"),
                  {no, aa, lg, imm});
    // Mirrors the stock decrease in commit_return_units: one unit per line, and only for the kinds
    // K and O that were decreased there. Text lines marked "TX" never touched the stock. A null
    // art_stk counts as 0, so it becomes 1.
    if (!ref.isEmpty() && ref != QStringLiteral("TX"))
        d.execute(QStringLiteral("update %1.strarticle set art_stk = coalesce(art_stk, 0) + 1 where art_ref = ? "
                                 "and art_aig in ('K', 'O')").arg(m),
                  {ref});
}

// Tells the give-back which schema name each file has on this connection: the return notes are
// "main" and the master file goes by the name passed in m. That name must still be attached when
// the request is used.
data::GiveBackRequest gesbon_request(const db::Database& bonfou, const QString& mondrelPath, const QString& m) {
    data::GiveBackRequest request;
    request.mondrelPath = mondrelPath;
    request.dataFolder = QFileInfo(mondrelPath).absolutePath();
    request.attached.insert(bonfou.path(), QStringLiteral("main"));
    request.attached.insert(mondrelPath, m);
    return request;
}

// Builds the insert from a map of column to value. The three lists are filled in the same pass, so
// names, marks and values stay in step. Keys go into the SQL text as they are and only values are
// bound, so keys must be literal column names.
void gesbon_insert_line(const db::Database& d, const QVariantMap& f) {
    QStringList cols, marks;
    QVariantList values;
    for (auto it = f.begin(); it != f.end(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    d.execute(QStringLiteral("insert into strcdel (%1) values (%2)").arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              values);
}

// The number is padded before the comparison, so 5 finds the line stored as "005".
bool gesbon_taken(const db::Database& d, const QString& no, const QString& aa, int lg) {
    return d.scalar(QStringLiteral("select count(*) from strcdel where fac_no = ? and fac_aa = ? and fac_lg = ?"),
                    {no, aa, gesbon_three(lg)})
               .toInt() > 0;
}

// The highest line of a note, its placeholder written first when it has none.
int gesbon_base_line(const db::Database& d, const QString& no, const QString& aa) {
    // Both callers run this inside their write transaction and after the header check, so a
    // placeholder is not added under a header found gone or transferred.
    const int base = gesbon_highest_line(d, no, aa);
    if (base >= 0) return base;
    d.execute(QStringLiteral("insert into strcdel (fac_aa, fac_no, fac_lg) values (?, ?, '000')"), {aa, no});
    return 0;
}

// Gives "kv_bon_m." for an attached file and nothing for an empty schema, so the same SQL text
// works whether the master file is attached or opened directly.
QString gesbon_prefix(const QString& schema) { return schema.isEmpty() ? QString() : schema + QLatin1Char('.'); }

}  // namespace

ReturnArticle read_return_article(const db::Database& d, const QString& schema, const QString& reference) {
    ReturnArticle a;
    const QString p = gesbon_prefix(schema);
    db::Recordset art = d.openRecordset(
        QStringLiteral("select art_aig, art_tva, art_li2, art_gpie, art_cat, art_tip, art_lpp from %1strarticle "
                       "where art_ref = ? order by rowid limit 1").arg(p),
        {reference});
    // A missing article comes back with exists false and its texts empty. return_vat_code relies
    // on that flag to choose its default.
    if (art.eof()) return a;
    a.exists = true;
    a.kind = art.text(QStringLiteral("art_aig"));
    a.vat = art.text(QStringLiteral("art_tva"));
    a.label2 = art.text(QStringLiteral("art_li2"));
    a.noPiece = art.text(QStringLiteral("art_gpie"));
    const QString cat = art.text(QStringLiteral("art_cat"));
    // The category decides where the code comes from: "T" reads art_tip, "L" reads art_lpp, and
    // the rest look in strartlpp.
    if (cat == QStringLiteral("T")) {
        a.code = art.text(QStringLiteral("art_tip"));
    } else if (cat == QStringLiteral("L")) {
        a.code = art.text(QStringLiteral("art_lpp"));
    } else {
        db::Recordset lpp = d.openRecordset(
            QStringLiteral("select lpp_1, lpp_2, lpp_3 from %1strartlpp where lpp_ref = ? order by rowid limit 1").arg(p),
            {reference});
        // The three codes are joined without a separator, and an empty one adds nothing. "MULTI"
        // stands only for an article that has no strartlpp row.
        if (lpp.eof()) a.code = QStringLiteral("MULTI");
        else
            for (int i = 0; i < 3; ++i) a.code += lpp.value(i).toString();
    }
    return a;
}

// The note's own VAT mark wins over the article: with "O" the result is "0" even when the article
// has another code or does not exist.
QString return_vat_code(const ReturnArticle& article, const QString& noteVat) {
    if (noteVat == QStringLiteral("O")) return QStringLiteral("0");
    return article.exists ? article.vat : QStringLiteral("2");
}

ReturnUnitIds return_unit_ids(const QString& type, const QString& lot, const QString& donor, const QString& tissue,
                              const QString& grouping, const QString& piece, bool noPiece) {
    ReturnUnitIds ids;
    if (type == QStringLiteral("G")) {
        ids = {true, QStringLiteral("N° Donneur"), QStringLiteral("N° Tissu"), QStringLiteral("Prélvt"), donor, tissue, grouping};
    } else if (type == QStringLiteral("N")) {
        // The lot is split after its tenth character: "ABCDEFGHIJKL" gives id1 "ABCDEFGHIJ" and
        // id2 "KL". With ten characters or fewer id2 is empty and hasId2 turns false.
        ids = {true, QStringLiteral("N° Lot"), QString(), QString(), lot.left(10), lot.mid(10), QString()};
        ids.hasId2 = lot.size() > 10;
    } else if (type == QStringLiteral("F")) {
        // With noPiece the piece number is blanked but hasId2 stays true, so the second identifier
        // still exists, as empty text.
        ids = {true, QStringLiteral("Regroupement"), QStringLiteral("N° pièce"), QString(), grouping,
               noPiece ? QString() : piece, QString()};
    }
    return ids;
}

QStringList return_memo_lines(const QString& label, const QString& memo) {
    QStringList out;
    // The pattern tries "\r\n" first, so a two-character line break splits once. Blank lines add
    // nothing, because the cutting loop does not run for an empty text.
    for (const QString& line : memo.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")))) {
        const QString t = line.trimmed();
        // A line of 70 characters gives pieces of 30, 30 and 10.
        for (int i = 0; i < t.size(); i += 30) out << t.mid(i, 30);
    }
    // A memo of blanks only also falls back to the label, cut at 40 characters. When both are
    // blank the list is empty, and commit_return_texts writes nothing for an empty list.
    if (out.isEmpty() && !label.trimmed().isEmpty()) out << label.trimmed().left(40);
    return out;
}

// A note without lines totals 0 rather than null. The placeholder is left out of the sum because
// it is not a real line.
double return_lines_total(const db::Database& bonfou, const QString& note, const QString& year) {
    return bonfou
        .scalar(QStringLiteral("select coalesce(sum(fac_ht), 0) from strcdel where fac_no = ? and fac_aa = ? and fac_lg <> '000'"),
                {note, year})
        .toDouble();
}

// The typed text is read as a number first, so "5" and "005" ask about the same line.
bool return_line_taken(const db::Database& bonfou, const QString& note, const QString& year, const QString& line) {
    return gesbon_taken(bonfou, note, year, line.toInt());
}

ReturnHeaderRow pin_return_header(const db::Database& bonfou, const QString& note, const QString& year, qint64 row) {
    ReturnHeaderRow pinned;
    // With row 0 the first condition is true and the first header row by rowid is taken. Any other
    // value asks for exactly that row.
    db::Recordset rs = bonfou.openRecordset(
        QStringLiteral("select rowid, fac_clt, fac_datf from strcdee where fac_no = ? and fac_aa = ? and fac_lg = 'ENT' "
                       "and (? = 0 or rowid = ?) order by rowid limit 1"),
        {note, year, row, row});
    if (rs.eof()) {
        // The value -1 is not 0, so return_header_state does not fall back to any header row. It
        // looks for that row, finds none and answers Gone.
        pinned.row = -1;  // gone already: no line goes under it
        return pinned;
    }
    pinned.row = rs.value(0).toLongLong();
    pinned.supplier = rs.text(QStringLiteral("fac_clt"));
    pinned.date = rs.text(QStringLiteral("fac_datf"));
    return pinned;
}

ReturnHeaderState return_header_state(const db::Database& bonfou, const QString& note, const QString& year,
                                      const ReturnHeaderRow& under) {
    // A pinned header has to match on row, supplier and date together, because a deleted note's
    // number and row can be used again. Null and empty count as equal on both sides. With row 0
    // these conditions are skipped.
    const QVariant mark = bonfou.scalar(
        QStringLiteral("select coalesce(fac_cpt, '') from strcdee where fac_no = ? and fac_aa = ? and fac_lg = 'ENT' "
                       "and (? = 0 or (rowid = ? and coalesce(fac_clt, '') = coalesce(?, '') and "
                       "coalesce(fac_datf, '') = coalesce(?, ''))) order by rowid limit 1"),
        {note, year, under.row, under.row, under.supplier, under.date});
    // A null fac_cpt is read as empty text, so an existing header without a mark still gives a
    // valid value and counts as Open. Only the absence of a row gives Gone.
    if (!mark.isValid()) return ReturnHeaderState::Gone;
    return mark.toString() == QLatin1String("T") ? ReturnHeaderState::Transferred : ReturnHeaderState::Open;
}

// Each state other than Transferred is worded as a deletion, so this is meant to be called only
// once the state is known not to be Open. The refused text is appended as the second sentence.
QString return_gone_text(const QString& note, ReturnHeaderState state, const QString& refused) {
    if (state == ReturnHeaderState::Transferred)
        return QStringLiteral("Le bon de retour N° %1 a été transféré entre-temps. %2").arg(note, refused);
    return QStringLiteral("Le bon de retour N° %1 n'existe plus : il a été supprimé entre-temps. %2").arg(note, refused);
}

bool add_return_placeholder(const db::Database& bonfou, const QString& note, const QString& year,
                            const ReturnHeaderRow& under) {
    // The header check, the count and the insert share one transaction, so another desk cannot
    // delete the note or add the same placeholder in between. True is also returned when the
    // placeholder was already there.
    return db::in_transaction(bonfou, [&] {
        if (return_header_state(bonfou, note, year, under) != ReturnHeaderState::Open) return false;
        if (bonfou.scalar(QStringLiteral("select count(*) from strcdel where fac_no = ? and fac_aa = ? and fac_lg = '000'"),
                          {note, year})
                .toInt() == 0)
            bonfou.execute(QStringLiteral("insert into strcdel (fac_aa, fac_no, fac_lg) values (?, ?, '000')"), {year, note});
        return true;
    });
}

double write_return_footer(const db::Database& bonfou, const QString& note, const QString& year, const ReturnFooter& f) {
    return db::in_transaction(bonfou, [&] {
        // The sum is read in the same transaction that stores it, so fac_ht matches the lines
        // present at that moment. The caller gets the same rounded figure back.
        const double total = ui::round_money(return_lines_total(bonfou, note, year));
        const int changed = bonfou.execute(
            QStringLiteral("update strcdee set fac_rglt = ?, fac_ech = ?, fac_esc = ?, fac_rem = ?, fac_acpt = ?, "
                           "fac_port = ?, fac_exo = ?, fac_fco = ?, fac_ht = ? where fac_no = ? and fac_aa = ? "
                           "and fac_lg = 'ENT'"),
            {f.paymentMode, f.dueDate, f.escompte, f.discount, f.deposit, f.carriage, f.exempt, f.carriagePaid, total,
             note, year});
        // No row changed means the header is gone. Throwing leaves the transaction instead of
        // reporting a total that was stored nowhere.
        if (changed == 0) throw db::DbError(db::err::RecordDeleted, QStringLiteral("Le bon n° %1 n'existe plus").arg(note));
        return total;
    });
}

QString next_return_number(const db::Database& bonfou) {
    // fac_no is text, so it is compared as an integer: as text "9" would rank above "000010". An
    // empty table gives null, hence 0 and then "000001".
    const QVariant v = bonfou.scalar(QStringLiteral("select max(cast(fac_no as integer)) from strcdee"));
    const qlonglong n = v.isNull() ? 0 : v.toLongLong();
    // Six is a minimum width: 42 becomes "000042", while a seven-digit number is kept whole.
    return QStringLiteral("%1").arg(n + 1, 6, 10, QLatin1Char('0'));
}

QString create_return_note(const db::Database& bonfou, const ReturnHeader& h, qint64* row) {
    return db::in_transaction(bonfou, [&] {
        const QString no = next_return_number(bonfou);
        // The note's year comes from the last four characters of the date, so "05/03/2024" files
        // it under "2024". 'ENT' in fac_lg marks the header row that the other queries look for,
        // and fac_cpt starts at 'N', which reads as Open.
        bonfou.execute(QStringLiteral("insert into strcdee (fac_aa, fac_no, fac_datf, fac_lg, fac_clt, fac_nom, fac_l1, fac_l2, "
                                      "fac_l3, fac_l4, fac_l5, fac_refc, fac_rep, fac_exp, fac_mon, fac_eur, tri_datf, fac_blv, "
                                      "fac_cpt, fac_ht, fac_exo, fac_port) values (?, ?, ?, 'ENT', ?, ?, ?, ?, ?, ?, ?, ?, 'BON', "
                                      "?, ?, ?, ?, '000000', 'N', 0, 0, 0)"),
                       {h.date.right(4), no, h.date, h.supplier, h.name, h.l1, h.l2, h.l3, h.l4, h.l5, h.reference,
                        h.vatCode, h.currency, h.rate, ui::date_sort_key(h.date)});
        // This has to follow the header insert directly, since another insert on the connection
        // would change the answer.
        if (row) *row = bonfou.scalar(QStringLiteral("select last_insert_rowid()")).toLongLong();
        return no;
    });
}

// fac_no, fac_aa and fac_lg identify the header row, and the second list holds the header values
// that go with it. fac_cpt is in that list because the transfer mark can change at another desk.
data::LoadedCard return_header_card(const db::Recordset& row) {
    data::LoadedCard card(data::CardName::masculine(QStringLiteral("Le bon de retour ") + row.text("fac_no")));
    return card.add(row, QStringLiteral("strcdee"), {QStringLiteral("fac_no"), QStringLiteral("fac_aa"), QStringLiteral("fac_lg")},
                    {QStringLiteral("fac_clt"), QStringLiteral("fac_nom"), QStringLiteral("fac_refc"), QStringLiteral("fac_mon"),
                     QStringLiteral("fac_exp"), QStringLiteral("fac_datf"), QStringLiteral("fac_cpt")});
}

void update_return_reference(const db::Database& bonfou, const QString& note, const QString& year,
                             const QString& reference, const data::LoadedCard& loaded) {
    db::in_transaction(bonfou, [&] {
        // The check comes before the update and in the same transaction, so the header cannot
        // change between the comparison and the write. When it throws, the update is not reached.
        loaded.check(bonfou);
        bonfou.execute(QStringLiteral("update strcdee set fac_refc = ?, fac_cpt = 'N' where fac_no = ? and fac_aa = ?"),
                       {reference, note, year});
    });
}

ReturnCommit commit_return_text(const db::Database& bonfou, const ReturnRequest& r, const QString& text) {
    // The list holds one entry even when the text is empty, so a blank text still writes one line.
    return commit_return_texts(bonfou, r, {text});
}

ReturnCommit commit_return_texts(const db::Database& bonfou, const ReturnRequest& r, const QStringList& texts) {
    ReturnCommit out;
    // With nothing to write the result has ok false and no message, and the note is not touched.
    if (texts.isEmpty()) return out;
    db::in_transaction(bonfou, [&] {
        const ReturnHeaderState state = return_header_state(bonfou, r.note, r.year, r.under);
        if (state != ReturnHeaderState::Open) {
            out.gone = true;
            out.message = return_gone_text(r.note, state, QStringLiteral("La ligne n'est pas enregistrée."));
            return;
        }
        const int base = gesbon_base_line(bonfou, r.note, r.year);
        const bool inserting = !r.insertAt.isEmpty();
        // Appended text starts at 1 on a note that has only its placeholder, otherwise three past
        // the highest line: after 012 comes 015. The gap leaves two numbers free for later
        // insertions.
        const int first = inserting ? r.insertAt.toInt() : (base == 0 ? 1 : base + 3);
        // The whole range is known before the first text is written, so the texts go in together
        // or not at all. With a highest line of 996 one text fits at 999, while two would need
        // 1000 and are refused.
        const int last = first + static_cast<int>(texts.size()) - 1;
        if (last > kGesbonLastLine) {
            out.message = QStringLiteral("Document plein - ligne non crée");
            out.stopped = true;
            return;
        }
        // Only an insertion can meet numbers in use, since appended lines start above the highest
        // one. The whole range is checked before the first insert.
        for (int lg = first; inserting && lg <= last; ++lg)
            if (gesbon_taken(bonfou, r.note, r.year, lg)) {
                out.message = QStringLiteral("Insertion ligne impossible");
                out.stopped = true;
                return;
            }
        // The "TX" mark matters later: gesbon_count_back leaves the stock alone for lines that
        // carry it.
        const QString ref = r.reference.isEmpty() ? QStringLiteral("TX") : r.reference;
        int lg = first;
        for (const QString& text : texts) {
            // Quantity and amounts are zero, so a text line does not change the sum in
            // return_lines_total. An empty fac_imm marks it as a line without a unit.
            gesbon_insert_line(bonfou, {{"fac_aa", r.year}, {"fac_no", r.note}, {"fac_lg", gesbon_three(lg)}, {"fac_imm", ""},
                                        {"fac_ref", ref}, {"fac_li1", text.left(40)}, {"fac_li2", ""}, {"fac_qte", 0},
                                        {"fac_pa", 0}, {"fac_px", 0}, {"fac_remx", 0}, {"fac_pv", 0}, {"fac_ht", 0},
                                        {"fac_tva", "0"}, {"fac_clt", r.supplier}, {"fac_ttc", 0}, {"fac_nbl", "000000"},
                                        {"fac_cpt", ""}, {"fac_fimm", ""}});
            out.lines << gesbon_three(lg++);
        }
        out.ok = true;
    });
    return out;
}

ReturnCommit commit_return_units(const db::Database& bonfou, const QString& mondrelPath, const ReturnRequest& r) {
    ReturnCommit out;
    // Asking for no unit counts as done: ok is true, with no line and no message.
    if (r.quantity < 1) {
        out.ok = true;
        return out;
    }
    // Attached before the transaction starts and kept until after it ends, so the note's lines and
    // the units' states are written together across both files.
    db::Attached m(bonfou, mondrelPath, QStringLiteral("kv_bon_m"));
    const QString M = m.name();
    db::in_transaction(bonfou, [&] {
        // Deleted at another desk meanwhile: no unit is marked returned under no note.
        const ReturnHeaderState state = return_header_state(bonfou, r.note, r.year, r.under);
        if (state != ReturnHeaderState::Open) {
            out.gone = true;
            out.message = return_gone_text(r.note, state, QStringLiteral("La ligne n'est pas enregistrée."));
            return;
        }
        // The row's own id is selected as kv_row so that later statements address exactly this
        // unit. A null num_ste is compared as empty text.
        QString sql = QStringLiteral("select p.rowid as kv_row, p.* from %1.strproduit p where p.ref_art = ? and p.tes_vte = 'N' "
                                     "and p.num_dep = ? and p.lot_art = ? and p.fou_cde = ? and coalesce(p.num_ste, '') = ?")
                          .arg(M);
        QVariantList params = {r.reference, r.depot, r.lot, r.supplier, r.sterilNumber};
        if (!r.deliveryNote.isEmpty()) {
            sql += QStringLiteral(" and p.num_liv = ?");
            params << r.deliveryNote;
        }
        // Sorting by delivery note keeps its units together, so each note gets one heading. When
        // fewer units exist than were asked for, those found are returned and out.returned tells
        // how many.
        sql += QStringLiteral(" order by p.num_liv, p.imm_art limit ?");
        params << r.quantity;
        db::Recordset units = bonfou.openRecordset(sql, params);
        if (units.eof()) {
            out.message = QStringLiteral("Aucun produit à retourner pour la référence %1, lot %2, dépôt %3, fournisseur %4")
                              .arg(r.reference, r.lot, r.depot, r.supplier);
            return;
        }
        const ReturnArticle article = read_return_article(bonfou, M, r.reference);
        // Only the kinds O and K have their units marked and their stock counted. For another kind
        // the lines are written, but strproduit, strbonetat and art_stk stay as they are.
        // gesbon_count_back tests the same two kinds.
        const bool marks = article.kind == QStringLiteral("O") || article.kind == QStringLiteral("K");
        const QString tva = return_vat_code(article, r.vatCode);
        const QString tip = article.code;
        const QString li2 = article.label2;
        const bool noPiece = article.exists && article.noPiece == QStringLiteral("N");
        // The rate is looked up with the code already chosen for the line, once for the whole
        // commit, since the units share one article and one date.
        const double rate = gesbon_rate(bonfou, M, r.vatCode, tva, r.date);

        int lg = gesbon_base_line(bonfou, r.note, r.year);
        // A single unit leaves a gap, so after 012 it goes to 015. A larger request follows on at
        // 013. The step depends on the quantity asked for, not on the units found, and applies to
        // the first line only.
        const int step = r.quantity == 1 ? 3 : 1;
        // An insertion writes from the number typed on, every number checked free: no two
        // lines of a note ever share a number.
        const bool inserting = !r.insertAt.isEmpty();
        int cursor = inserting ? r.insertAt.toInt() : 0;
        // Units without a delivery note sort first, so they get no heading and carry "000000" in
        // fac_nbl rather than the number of another note.
        QString lastNote = QStringLiteral("000000");
        bool first = true;
        for (; !units.eof(); units.moveNext()) {
            const QString noteNo = units.text(QStringLiteral("num_liv"));
            const bool heading = !noteNo.isEmpty() && noteNo != lastNote;
            // On a note with only its placeholder, two units of one delivery note give the heading
            // at 001 and the units at 002 and 003. When inserting, the number follows the cursor
            // instead of the highest line.
            const int next = inserting ? cursor : (lg == 0 ? 1 : lg + (first ? step : 1));
            // A heading needs a second number for its unit, so both must fit before either is
            // written. At 999 a unit alone still fits, but a heading with its unit does not.
            if (next + (heading ? 1 : 0) > kGesbonLastLine) {
                out.message = QStringLiteral("Document plein - ligne non crée");
                out.stopped = true;
                break;
            }
            // Both numbers are tested first, so a heading is not left behind without its unit.
            // Breaking out, unlike throwing, lets the transaction keep the units already written.
            if (inserting && (gesbon_taken(bonfou, r.note, r.year, next) ||
                              (heading && gesbon_taken(bonfou, r.note, r.year, next + 1)))) {
                out.message = QStringLiteral("Insertion ligne impossible");
                out.stopped = true;
                break;
            }
            lg = next;
            first = false;
            if (heading) {
                lastNote = noteNo;
                // The heading has zero amounts and no registration number, so it adds nothing to
                // the total and has no unit to give back when it is deleted.
                gesbon_insert_line(bonfou,
                                   {{"fac_aa", r.year}, {"fac_no", r.note}, {"fac_lg", gesbon_three(lg)}, {"fac_imm", ""},
                                    {"fac_ref", "TX"},
                                    {"fac_li1", (QStringLiteral("Bon Livraison: ") + noteNo + QStringLiteral(" du ") +
                                                 units.text(QStringLiteral("dat_liv"))).left(40)},
                                    {"fac_li2", ""}, {"fac_qte", 0}, {"fac_pa", 0}, {"fac_px", 0}, {"fac_remx", 0},
                                    {"fac_pv", 0}, {"fac_ht", 0}, {"fac_tva", "0"}, {"fac_clt", r.supplier},
                                    {"fac_ttc", 0}, {"fac_nbl", lastNote.left(10)}, {"fac_cpt", ""}, {"fac_fimm", ""}});
                out.lines << gesbon_three(lg);
                ++lg;
            }
            // The unit is taken only if it is still in stock now.
            const qint64 row = units.value(QStringLiteral("kv_row")).toLongLong();
            const QString imm = units.text(QStringLiteral("imm_art"));
            if (marks) {
                // The copy must come before the update below, which overwrites these columns.
                // eta_lg is the number of the unit's own line, after any heading has moved lg on,
                // because the give-back finds the record by that number.
                bonfou.execute(QStringLiteral("insert into strbonetat (eta_no, eta_aa, eta_lg, imm_art, pro_ann, num_dep, num_vte, "
                                              "dat_vte, tri_vte, clt_vte, ref_vte, reg_pat, reg_clt, reg_dat) select ?, ?, ?, "
                                              "imm_art, pro_ann, num_dep, num_vte, dat_vte, tri_vte, clt_vte, ref_vte, reg_pat, "
                                              "reg_clt, reg_dat from %1.strproduit where rowid = ?").arg(M),
                               {r.note, r.year, gesbon_three(lg), row});
                // A unit taken out of a client's depot names its owner, so that a give-back
                // finds it whatever depot the client holds by then.
                QString owner;
                {
                    // Depot and client are read before the update, which sets num_dep to 'XXX' and
                    // replaces clt_dep with the owner found here.
                    db::Recordset from = bonfou.openRecordset(
                        QStringLiteral("select coalesce(num_dep, ''), coalesce(clt_dep, '') from %1.strproduit where rowid = ?").arg(M),
                        {row});
                    if (!from.eof()) owner = data::depot_owner(bonfou, M, from.value(0).toString(), from.value(1).toString());
                }
                // The condition on tes_vte makes the update itself the test that the unit is still
                // in stock. 'O' and 'XXX' are the values gesbon_give_back_part searches for, so a
                // change here has to be made there too.
                const int changed = bonfou.execute(
                    QStringLiteral("update %1.strproduit set tes_vte = 'O', num_dep = 'XXX', num_vte = ?, dat_vte = ?, tri_vte = ?, "
                                   "clt_vte = ?, ref_vte = 'retour frn', reg_pat = '', reg_clt = '', reg_dat = '', clt_dep = ? "
                                   "where rowid = ? and tes_vte = 'N'").arg(M),
                    {r.note, r.date, ui::date_sort_key(r.date), r.supplier, owner, row});
                // One unit no longer available ends the whole commit: the exception leaves the
                // transaction, so the lines, records and units handled before it are not kept
                // either.
                if (changed != 1) throw db::DbError(db::err::RecordDeleted, QStringLiteral("L'immatriculation %1 n'est plus en stock").arg(imm));
            }
            const QString type = units.text(QStringLiteral("pro_typ"));
            const ReturnUnitIds ids = return_unit_ids(
                type, units.text(QStringLiteral("lot_art")), units.text(QStringLiteral("ino_cer")),
                units.text(QStringLiteral("pee_cer")), units.text(QStringLiteral("reg_art")),
                units.text(QStringLiteral("pie_art")), noPiece);
            const QString id1 = ids.id1, id2 = ids.hasId2 ? ids.id2 : QString(), pvt = ids.pvt;
            const double pa = units.number(QStringLiteral("pro_pac"));
            // The line keeps the purchase price unrounded in fac_pa and fac_px. The amounts start
            // from the rounded price, and with a quantity of 1 the line amount equals the unit
            // price.
            const double pv = ui::round_money(pa);
            const double ht = ui::round_money(pv);
            // With VAT at 20, an amount of 50 gives 60. On a note without VAT both amounts are the
            // same.
            const double ttc = r.vatCode == QStringLiteral("N") ? ui::round_money(ht + ht * rate / 100) : ht;
            // fac_lg and fac_imm together name this line when it is deleted, and match eta_lg and
            // imm_art of the record kept for the unit.
            gesbon_insert_line(bonfou, {{"fac_aa", r.year}, {"fac_no", r.note}, {"fac_lg", gesbon_three(lg)},
                                        {"fac_imm", imm}, {"fac_ref", r.reference},
                                        {"fac_li1", units.text(QStringLiteral("pro_li1")).left(40)}, {"fac_li2", li2},
                                        {"fac_id1", id1}, {"fac_id2", id2}, {"fac_pvt", pvt}, {"fac_typ", type},
                                        {"fac_ste", units.text(QStringLiteral("num_ste")).left(20)},
                                        {"fac_dst", units.text(QStringLiteral("dat_ste"))},
                                        {"fac_dpr", units.text(QStringLiteral("dat_per"))}, {"fac_qte", 1},
                                        {"fac_pa", pa}, {"fac_px", pa}, {"fac_remx", 0}, {"fac_pv", pv},
                                        {"fac_ht", ht}, {"fac_tva", tva}, {"fac_clt", r.supplier},
                                        {"fac_nho", units.text(QStringLiteral("pro_nho")).left(15)},
                                        {"fac_tip", tip.left(21)}, {"fac_dep", "001"}, {"fac_tar", "H"},
                                        {"fac_ttc", ttc}, {"fac_nbl", lastNote.left(10)}, {"fac_cpt", ""},
                                        {"fac_fref", r.supplierRef}});
            out.lines << gesbon_three(lg);
            ++out.returned;
            cursor = lg + 1;
        }
        // The stock is lowered once by the number of units really taken, which also holds when the
        // loop stopped early. Deleting a line later adds back one per unit.
        if (marks && out.returned > 0)
            bonfou.execute(QStringLiteral("update %1.strarticle set art_stk = coalesce(art_stk, 0) - ? where art_ref = ?").arg(M),
                           {out.returned, r.reference});
        // A commit that stopped after some units has both ok and stopped set. One that stopped
        // before its first unit has only stopped.
        out.ok = out.returned > 0;
    });
    return out;
}

std::optional<QString> delete_return_note(const db::Database& bonfou, const QString& mondrelPath, const QString& no,
                                          const QString& aa) {
    db::Attached m(bonfou, mondrelPath, QStringLiteral("kv_bon_m"));
    // Called twice: first for an early refusal, then again inside the give-back's transaction,
    // where the answer can no longer change before the delete. A note without a header row reads
    // as not transferred, so its lines can still be deleted.
    const auto transferred = [&] {
        return bonfou
                   .scalar(QStringLiteral("select fac_cpt from strcdee where fac_no = ? and fac_aa = ? order by fac_lg, rowid"),
                           {no, aa})
                   .toString() == QStringLiteral("T");
    };
    const QString refusedTransferred = QStringLiteral("cde fourn transférée !!! impossible");
    if (transferred()) return refusedTransferred;
    struct Line {
        QString lg, imm, ref;
    };
    // The lines are kept in memory because the parts must be ready before the give-back starts,
    // and the stock and strbonetat work inside it needs each line's number, unit and reference.
    std::vector<Line> lines;
    data::GiveBackRequest request = gesbon_request(bonfou, mondrelPath, m.name());
    for (db::Recordset rs = bonfou.openRecordset(
             QStringLiteral("select fac_lg, fac_imm, fac_ref from strcdel where fac_no = ? and fac_aa = ? order by fac_lg, rowid"),
             {no, aa});
         !rs.eof(); rs.moveNext()) {
        lines.push_back({rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString()});
        if (auto part = gesbon_give_back_part(bonfou, no, aa, lines.back().lg, lines.back().imm))
            request.parts.push_back(*part);
    }
    // An empty type thrown from the callback to abandon the give-back's transaction. It is caught
    // just below and turned into the same refusal as the early test.
    struct Transferred {};
    try {
        const data::GiveBackResult back = data::give_back(bonfou, request, [&] {
            // Transferred at another desk meanwhile: its lines are the transfer's.
            if (transferred()) throw Transferred{};
            bonfou.execute(QStringLiteral("delete from strcdee where fac_no = ? and fac_aa = ?"), {no, aa});
            // Removes each unit's kept record and raises the stock count, line by line. The parts
            // were built from those records earlier, so they may go now.
            for (const Line& l : lines) gesbon_count_back(bonfou, m.name(), no, aa, l.lg, l.imm, l.ref);
            bonfou.execute(QStringLiteral("delete from strcdel where fac_no = ? and fac_aa = ?"), {no, aa});
        });
        // A refusal from the give-back is passed on as its text. An empty optional means that the
        // note was deleted.
        if (!back.ok()) return back.refusal;
    } catch (const Transferred&) {
        return refusedTransferred;
    }
    return std::nullopt;
}

std::optional<QString> delete_return_line(const db::Database& bonfou, const QString& mondrelPath, const QString& no,
                                          const QString& aa, const QString& lg, const QString& imm) {
    db::Attached m(bonfou, mondrelPath, QStringLiteral("kv_bon_m"));
    // The unit is part of the search because a line is named by number and registration together.
    // The coalesce lets an empty registration find a text line whose fac_imm is null.
    const QString find = QStringLiteral("select rowid, fac_ref from strcdel where fac_no = ? and fac_aa = ? and fac_lg = ? "
                                        "and coalesce(fac_imm, '') = ? order by rowid");
    db::Recordset row = bonfou.openRecordset(find, {no, aa, lg, imm});
    // A line that is already gone counts as deleted, so the caller gets no refusal.
    if (row.eof()) return std::nullopt;
    // The row id is kept so that the delete removes this one row, even if another has the same
    // number and registration. The reference is read now because gesbon_count_back needs it after
    // the row is gone.
    const qint64 id = row.value(0).toLongLong();
    const QString ref = row.value(1).toString();
    // The result set is closed first, so this read is not left open while the give-back writes to
    // the same table.
    row.close();
    data::GiveBackRequest request = gesbon_request(bonfou, mondrelPath, m.name());
    if (auto part = gesbon_give_back_part(bonfou, no, aa, lg, imm)) request.parts.push_back(*part);
    // Thrown when the delete finds no row, so that neither the unit nor the stock is given back a
    // second time. The handler is empty because the line is gone, which is what the caller asked
    // for.
    struct Gone {};
    try {
        const data::GiveBackResult back = data::give_back(bonfou, request, [&] {
            // Deleted at another desk meanwhile, which gave its unit back: nothing is left to do.
            if (bonfou.execute(QStringLiteral("delete from strcdel where rowid = ?"), {id}) != 1) throw Gone{};
            gesbon_count_back(bonfou, m.name(), no, aa, lg, imm, ref);
        });
        if (!back.ok()) return back.refusal;
    } catch (const Gone&) {
    }
    return std::nullopt;
}

}  // namespace kv::purchasing
