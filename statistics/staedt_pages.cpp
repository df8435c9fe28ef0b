/*
 * Turns the rows of statd into statistics screens, one page of positioned text items per call. A
 * page is filled either by walking a StatCursor row by row or from sums that the database makes in
 * short reads, held in OneLevelGroups or TwoLevelGroups; ClientPages walks a cursor too, but opens
 * it one client at a time. The draw_next_page overloads share the same frame, line and total
 * helpers, and return false when nothing is left to draw. The caller passes the same source and
 * the same ScreenTotals from page to page, because the sums of an unfinished group and the grand
 * total build up there. The page that reaches the end of the source also shows the grand total.
 */
#include "statistics/staedt_pages.h"

#include "statistics/staedt_build.h"

#include "statistics/staedt_kinds.h"
#include "statistics/staedt_select.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace kv::statistics {

// Returns the first item with exactly this text, or null. The pointer goes into items, so it holds
// only until the page is changed or drawn again.
const DrawItem* ScreenPage::find(const QString& text) const {
    for (const DrawItem& i : items)
        if (i.text == text) return &i;
    return nullptr;
}

QStringList ScreenPage::texts() const {
    QStringList out;
    for (const DrawItem& i : items) out << i.text;
    return out;
}

namespace {

// Adds items to a page it doesn't own. The current bold setting goes into each item as it is
// added, so changing it has no effect on the items already there. Amounts set the last field of
// the item and plain texts leave it unset.
struct StaedtPen {
    ScreenPage& page;
    bool bold = false;
    void text(double x, double y, const QString& t) { page.items.push_back({x, y, t, bold, false}); }
    void amounts(double y, double net, double qte, double netEdge = 7000, double qteEdge = 8000) {
        page.items.push_back({netEdge, y, amount(net), bold, true});
        page.items.push_back({qteEdge, y, amount(qte), bold, true});
    }
};

// The one-level kinds: the key of a line and its text at X 0 (kind "2" adds the label).
struct StaedtOneLevel {
    Key key;
    // Skips the rows without a key before the first line. Only rows at the front are skipped, so
    // this relies on the selection being sorted with them first.
    bool passOver;
};

// A kind that isn't listed is treated as grouped by client.
StaedtOneLevel staedt_one_level(const QString& kind) {
    static const QHash<QString, StaedtOneLevel> kinds = {
        {"1", {Key::clt, false}},  {"2", {Key::ref, false}},  {"3", {Key::fam, false}},
        {"4", {Key::cdf, false}},  {"9", {Key::rep, false}},  {"13", {Key::chr, true}},
        {"15", {Key::dept, true}}, {"97", {Key::fou, false}}, {"98", {Key::imp, false}},
        {"99", {Key::month, false}},
    };
    return kinds.value(kind, {Key::clt, false});
}

// The text at X 0 of a one-level line, and the label at X 2000 of kind "2".
struct StaedtLineText {
    // A null label2 means that no label is drawn, while an empty one still gives an item.
    QString line, label2;
};

StaedtLineText staedt_one_level_text(const QString& kind, const QString& code, const QString& name, Labels& labels) {
    if (kind == QLatin1String("1")) return {code + QStringLiteral("  ") + name, {}};
    // A null name is replaced by a non-null string, so that staedt_one_level_line adds the label
    // item for this kind even when the row has no name.
    if (kind == QLatin1String("2")) return {code, name.isNull() ? QStringLiteral("") : name};
    if (kind == QLatin1String("3")) return {QStringLiteral("Famille : ") + code + labels.list_label(QStringLiteral("A"), code), {}};
    if (kind == QLatin1String("4"))
        return {QStringLiteral("Famille Client : ") + code + labels.list_label(QStringLiteral("C"), code), {}};
    if (kind == QLatin1String("9"))
        return {QStringLiteral("Représentant : ") + code + labels.list_label(QStringLiteral("R"), code), {}};
    if (kind == QLatin1String("13")) return {code + QStringLiteral("  ") + labels.surgeon(code), {}};
    if (kind == QLatin1String("15")) return {code + QStringLiteral("  "), {}};
    if (kind == QLatin1String("97")) return {code + QStringLiteral("  ") + labels.supplier(code), {}};
    // The code begins with the year and then the month: 202403 becomes 03/2024.
    if (kind == QLatin1String("99")) return {code.mid(4, 2) + QLatin1Char('/') + code.left(4), {}};
    return {code, {}};  // "98": the account alone
}

// Moves y down before drawing, so with y at 1000 the first line lands on 1300. On return y is the
// position of the line just drawn, from which the totals are placed.
void staedt_one_level_line(const StaedtLineText& text, double net, double qte, StaedtPen& pen, int& y) {
    y += 300;
    pen.text(0, y, text.line);
    if (!text.label2.isNull()) pen.text(2000, y, text.label2);
    pen.amounts(y, net, qte);
}

// Draws one line per run of rows with the same key, so the rows must come sorted by that key. A
// page takes 17 lines: the sixteenth is at 5800, still under the limit, and the seventeenth at
// 6100 closes the page.
void staedt_one_level_body(StatCursor& c, ScreenTotals& t, const QString& kind, Labels& labels, StaedtPen& pen,
                           int& y) {
    const StaedtOneLevel k = staedt_one_level(kind);
    if (k.passOver)
        while (!c.eof() && key_null(c, k.key)) c.next();
    while (!c.eof()) {
        const QString code = key_of(c, k.key);
        // The text is made before the rows are summed, because the name and the label come from
        // the first row of the group and the loop below moves the cursor past it.
        const StaedtLineText text =
            staedt_one_level_text(kind, code, kind == QLatin1String("2") ? c.text(F::li1) : c.text(F::nom), labels);
        // Leaves before any row of this group is consumed, so the next page starts with it. As the
        // test comes only when another group exists, a full page that ends the selection isn't
        // followed by an empty one.
        if (y >= 6000) break;
        t.x_tot = 0;
        t.x_qte = 0;
        // The first row belongs to the group by definition, so it is taken without a test. The end
        // is checked before the key, which can't be read past the last row.
        do {
            t.x_tot += c.number(F::net);
            t.x_qte += c.number(F::qte);
            c.next();
        } while (!c.eof() && key_of(c, k.key) == code);
        staedt_one_level_line(text, t.x_tot, t.x_qte, pen, y);
        t.totgene += t.x_tot;
        t.totgqte += t.x_qte;
    }
}

// The two-level kinds: group key and heading, line key and label, group total.
struct StaedtTwoLevel {
    Key group;
    Key line;
    QString total;
    // Kinds 14 and 16 skip the leading rows without a group key. Kind 17 is also grouped by
    // department but keeps those rows.
    bool passOver;
};

StaedtTwoLevel staedt_two_level(const QString& kind) {
    static const QHash<QString, StaedtTwoLevel> kinds = {
        {"5", {Key::clt, Key::ref, "CA TOTAL DE CE CLIENT ", false}},
        {"51", {Key::clt, Key::fam, "CA TOTAL DE CE CLIENT ", false}},
        {"6", {Key::ref, Key::clt, "CA TOTAL DE CET ARTICLE", false}},
        {"7", {Key::fam, Key::ref, "CA TOTAL DE CETTE FAMILLE ", false}},
        {"8", {Key::cdf, Key::clt, "CA TOTAL DE CETTE FAMILLE ", false}},
        {"10", {Key::rep, Key::clt, "CA TOTAL DE REPRESENTANT", false}},
        {"11", {Key::cdf, Key::ref, "CA TOTAL DE CETTE FAMILLE ", false}},
        {"12", {Key::fam, Key::clt, "CA TOTAL DE CETTE FAMILLE ", false}},
        {"14", {Key::chr, Key::ref, "CA TOTAL DE CE CHIRURGIEN ", true}},
        {"16", {Key::dept, Key::ref, "CA TOTAL DE CE DEPARTEMENT ", true}},
        {"17", {Key::dept, Key::clt, "CA TOTAL DE CE DEPARTEMENT ", false}},
        {"96", {Key::fou, Key::ref, "CA TOTAL DE CE FOURNISSEUR ", false}},
    };
    return kinds.value(kind);
}

// The heading of a group, from the name and the article label of the first row shown.
QString staedt_group_heading(const QString& kind, const QString& code, const QString& nom, const QString& li1,
                             Labels& labels) {
    if (kind == QLatin1String("5") || kind == QLatin1String("51") || kind == QLatin1String("52"))
        return QStringLiteral("Client ") + code + QLatin1Char(' ') + nom;
    if (kind == QLatin1String("6")) return code + QLatin1Char(' ') + li1;
    if (kind == QLatin1String("7") || kind == QLatin1String("12"))
        return QStringLiteral("Famille ") + code + labels.list_label(QStringLiteral("A"), code);
    if (kind == QLatin1String("8") || kind == QLatin1String("11"))
        return QStringLiteral("Famille ") + code + labels.list_label(QStringLiteral("C"), code);
    if (kind == QLatin1String("10"))
        return QStringLiteral("Représentant : ") + code + labels.list_label(QStringLiteral("R"), code);
    if (kind == QLatin1String("14")) return QStringLiteral("Chirurgien ") + code + QLatin1Char(' ') + labels.surgeon(code);
    if (kind == QLatin1String("16")) return QStringLiteral("Département ") + code + QLatin1Char(' ');
    if (kind == QLatin1String("17")) return QStringLiteral("Département ") + code;
    if (kind == QLatin1String("96")) return QStringLiteral("Fournis ") + code + QLatin1Char(' ') + labels.supplier(code);
    return code;
}

// Only articles, clients and article families have a label as lines. For other keys the result is
// null, and the callers still add it as an item.
QString staedt_line_label(Key line, const QString& code, const QString& nom, const QString& li1, Labels& labels) {
    switch (line) {
    case Key::ref: return li1;
    case Key::clt: return nom;
    case Key::fam: return labels.list_label(QStringLiteral("A"), code);
    default: return {};
    }
}

// The total of a group once its last line is drawn.
void staedt_group_total(ScreenTotals& t, bool groupEnded, const QString& text, StaedtPen& pen, int& y) {
    // Bold stays on even when no total is drawn; the callers draw no more plain lines on the page
    // after this.
    pen.bold = true;
    // When the page filled up before the group ended, nothing is drawn and the sums stay in t, so
    // the next page adds to them and shows the total of the whole group.
    if (groupEnded) {
        y += 600;
        pen.text(0, y, text);
        pen.amounts(y, t.x_tot, t.x_qte);
        // A group enters the grand total here, once, when it is complete. The sums are then
        // cleared so that the next group starts from zero.
        t.totgene += t.x_tot;
        t.totgqte += t.x_qte;
        t.x_tot = 0;
        t.x_qte = 0;
    }
}

// Draws one group per page. A group too long for one page goes on over the next ones under the
// same heading. A page takes 25 lines, from 1200 to 6000 in steps of 200.
void staedt_two_level_body(StatCursor& c, ScreenTotals& t, const QString& kind, Labels& labels, StaedtPen& pen,
                           int& y) {
    const StaedtTwoLevel k = staedt_two_level(kind);
    if (k.passOver)
        while (!c.eof() && key_null(c, k.group)) c.next();
    // Skipping the rows without a group may use up the whole selection. The page then keeps its
    // frame, and the caller adds the grand total below it.
    if (c.eof()) return;
    const QString code = key_of(c, k.group);
    // The heading needs the name and label of the first row shown, so it is drawn before the
    // cursor moves.
    pen.text(5300, 500, staedt_group_heading(kind, code, c.text(F::nom), c.text(F::li1), labels));
    y = 1000;
    while (!c.eof() && key_of(c, k.group) == code && y < 6000) {
        const QString lineCode = key_of(c, k.line);
        const QString label = staedt_line_label(k.line, lineCode, c.text(F::nom), c.text(F::li1), labels);
        y += 200;
        pen.text(0, y, lineCode);
        pen.text(2000, y, label);
        double net = 0, qte = 0;
        // Both keys are tested, since the next group may begin with the line code that ended this
        // one. With the line key alone, the first rows of the next client would be added to this
        // client's last article.
        while (!c.eof() && key_of(c, k.line) == lineCode && key_of(c, k.group) == code) {
            net += c.number(F::net);
            qte += c.number(F::qte);
            c.next();
        }
        t.x_tot += net;
        t.x_qte += qte;
        pen.amounts(y, net, qte);
    }
    // The loop stops either at the end of the group or at a full page. Comparing the key of the
    // current row tells the two apart, and a group that ends exactly on a full page gets its total
    // there.
    staedt_group_total(t, c.eof() || key_of(c, k.group) != code, k.total, pen, y);
}

// Kind "52": client, article family, invoice (its year and number).
void staedt_three_level_body(StatCursor& c, ScreenTotals& t, Labels& labels, StaedtPen& pen, int& y) {
    if (c.eof()) return;
    const QString client = key_of(c, Key::clt);
    pen.text(5300, 500, staedt_group_heading(QStringLiteral("52"), client, c.text(F::nom), c.text(F::li1), labels));
    y = 1000;
    // The height is tested only between families. A family is therefore never split over two
    // pages, which its total needs because its sums are local, and a long one runs on below 6000.
    while (!c.eof() && key_of(c, Key::clt) == client && y < 6000) {
        // The family total of the previous turn switched bold on, so it is switched off again for
        // the lines of this family.
        pen.bold = false;
        const QString fam = key_of(c, Key::fam);
        const QString label = labels.list_label(QStringLiteral("A"), fam);
        y += 200;
        pen.text(0, y, fam);
        pen.text(2000, y, label);
        double fnet = 0, fqte = 0;
        while (!c.eof() && key_of(c, Key::fam) == fam && key_of(c, Key::clt) == client) {
            const QString invoice = key_of(c, Key::invoice);
            // The number shown is read from the first row of the invoice, before the loop moves
            // on; the grouping itself uses the invoice key.
            const QString number = c.text(F::no);
            double inet = 0, iqte = 0;
            while (!c.eof() && key_of(c, Key::invoice) == invoice && key_of(c, Key::fam) == fam &&
                   key_of(c, Key::clt) == client) {
                inet += c.number(F::net);
                iqte += c.number(F::qte);
                c.next();
            }
            y += 200;
            pen.text(3000, y, number);
            pen.amounts(y, inet, iqte);
            fnet += inet;
            fqte += iqte;
        }
        // The client's sums are kept in t, not in locals, so that they carry over when the client
        // needs another page.
        t.x_tot += fnet;
        t.x_qte += fqte;
        y += 300;
        pen.bold = true;
        pen.text(0, y, QStringLiteral("TOTAUX"));
        pen.text(2000, y, label);
        // The family total stands in its own two columns, right of the invoice amounts. With two
        // invoices, a family that starts at 1200 has them at 1400 and 1600 and its total at 1900.
        pen.amounts(y, fnet, fqte, 9000, 10000);
    }
    staedt_group_total(t, c.eof() || key_of(c, Key::clt) != client, QStringLiteral("CA TOTAL DE CE CLIENT "), pen, y);
}

}  // namespace

namespace {

// Draws the top of the page in bold and leaves the pen plain for the lines. The bodies start at
// 1000, just under the heading at 900.
void staedt_page_frame(const PageFrame& frame, StaedtPen& pen) {
    pen.bold = true;
    const KindTexts& texts = kind_texts(frame.kind);
    pen.text(5300, 0, texts.screenTitle);
    pen.text(5300, 20, QString(31, QLatin1Char('_')));
    pen.text(5300, 200, QStringLiteral("Du ") + frame.mskdeb + QStringLiteral(" au ") + frame.mskfin);
    pen.text(0, 900, texts.screenHeading);
    // The quantities, right of the amounts, are headed as on the printed statistics.
    if (!texts.screenHeading.isEmpty()) pen.page.items.push_back({8000, 900, QStringLiteral("QTE"), true, true});
    pen.bold = false;
}

// Takes y by value and draws 600 below the last thing on the page. After a group total at 6600 it
// stands at 7200.
void staedt_grand_total(const ScreenTotals& t, StaedtPen& pen, int y) {
    pen.bold = true;
    y += 600;
    pen.text(0, y, QStringLiteral("CA TOTAL REALISE "));
    pen.amounts(y, t.totgene, t.totgqte);
    pen.bold = false;
}

}  // namespace

// Returns false, with the page left as it was, when the cursor is already at its end; an empty
// selection therefore has no page at all. Otherwise the page is cleared and filled, and the cursor
// stays on the first row of the next page.
bool draw_next_page(StatCursor& c, ScreenTotals& t, const PageFrame& frame, Labels& labels, ScreenPage& page) {
    if (c.eof()) return false;
    page.items.clear();
    StaedtPen pen{page, true};
    staedt_page_frame(frame, pen);
    int y = 1000;
    switch (page_shape(frame.kind)) {
    case PageShape::OneLevel: staedt_one_level_body(c, t, frame.kind, labels, pen, y); break;
    case PageShape::TwoLevel: staedt_two_level_body(c, t, frame.kind, labels, pen, y); break;
    case PageShape::ThreeLevel: staedt_three_level_body(c, t, labels, pen, y); break;
    case PageShape::None:
        // A kind without pages shows its frame and runs through the selection.
        while (!c.eof()) c.next();
        break;
    }
    // Only the page that used the last row shows the grand total, since t.totgene and t.totgqte
    // are complete only then.
    if (c.eof()) staedt_grand_total(t, pen, y);
    return true;
}

namespace {

// Groups read at once.
constexpr int kGroupsPerRead = 64;

// The fields whose totals the rebuild keeps, each with the index that holds its two sums.
const std::vector<std::pair<QString, QString>>& staedt_total_fields() {
    // The client and article fields aren't listed, so make_group_totals returns false for them and
    // their groups are read from statd even without a filter.
    static const std::vector<std::pair<QString, QString>> fields = {
        {QStringLiteral("sta_fam"), QStringLiteral("idx_statd_fam_ref")},
        {QStringLiteral("sta_cdf"), QStringLiteral("idx_statd_cdf_clt")},
        {QStringLiteral("sta_rep"), QStringLiteral("idx_statd_rep_clt")},
        {QStringLiteral("sta_chr"), QStringLiteral("idx_statd_chr_ref")},
        {QStringLiteral("sta_cp"), QStringLiteral("idx_statd_cp_ref")},
        {QStringLiteral("sta_fou"), QStringLiteral("idx_statd_fou_ref")},
        {QStringLiteral("sta_imp"), QStringLiteral("idx_statd_imp_tva")},
        {QStringLiteral("sta_datf"), QStringLiteral("idx_statd_datf")},
    };
    return fields;
}

// The groups of one read (value, name of its first row, net, quantity, first rowid), joined to
// the last one read when they share its key: the joined group keeps the name of its first row,
// whether the groups come from the rebuild's totals or from statd itself.
void staedt_take_groups(OneLevelGroups& g, db::Recordset& rs) {
    // Counts the rows returned, not the groups kept: rows joined to an earlier group must count
    // too, or a full read would look like the last one.
    int read = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++read;
        const QString value = rs.value(0).toString();
        // The next read starts after this value, so it is kept whole and not cut to the key. With
        // a prefix of 2, a read that ends on 75008 goes on with what follows 75008, not with what
        // follows 75.
        g.lastValue = value;
        const QVariant n = rs.value(1);
        OneLevelGroup group{g.prefix > 0 ? value.left(g.prefix) : value, n.isNull() ? QString() : n.toString(),
                            rs.value(2).toDouble(), rs.value(3).toDouble(), rs.value(4).toLongLong()};
        // With a prefix of 2, the values 75001 and 75008 both give the key 75 and become one
        // group. Only a group that hasn't been handed out may still grow, which atEnd ensures by
        // holding back the last one read.
        if (!g.groups.empty() && g.next < g.groups.size() && g.groups.back().key == group.key) {
            OneLevelGroup& last = g.groups.back();
            // Values come in their own order, not in row order, so a later value may hold the
            // earlier row. The lowest rowid decides the name.
            if (group.first < last.first) {
                last.first = group.first;
                last.name = group.name;
            }
            last.net += group.net;
            last.qte += group.qte;
            continue;
        }
        g.groups.push_back(std::move(group));
    }
    // A read that comes back short was the last one. If the number of groups is an exact multiple
    // of the read size, one more read returns nothing and sets this.
    if (read < kGroupsPerRead) g.complete = true;
}

// The next groups from the totals of the rebuild.
void staedt_read_totals(OneLevelGroups& g) {
    QString sql = QStringLiteral("SELECT t.sgr_value, (SELECT %1 FROM statd WHERE rowid = t.sgr_first), t.sgr_net, "
                                 "t.sgr_qte, t.sgr_first FROM statd_groups t WHERE t.sgr_field = ?")
                      .arg(g.name);
    QVariantList params{g.field};
    // The stored totals include the group of the null value, so the kinds that leave it out must
    // filter it here; on the other path the condition is already part of where.
    if (g.notNull) sql += QStringLiteral(" AND t.sgr_value IS NOT NULL");
    if (!g.groups.empty()) {
        sql += QStringLiteral(" AND t.sgr_value > ?");
        params << g.lastValue;
    }
    sql += QStringLiteral(" ORDER BY t.sgr_value LIMIT %1").arg(kGroupsPerRead);
    db::Recordset rs = g.tri.openRecordset(sql, params);
    staedt_take_groups(g, rs);
}

// The next groups of a kind, after the last value read: grouped on the field itself so that its
// index gives them in order, then joined by their key: the empty text and the empty field are
// one group, as are the values that share the first characters that make a key.
void staedt_read_groups(OneLevelGroups& g) {
    if (g.fromTotals) {
        staedt_read_totals(g);
        return;
    }
    QStringList cond;
    if (!g.where.isEmpty()) cond << QStringLiteral("(") + g.where + QStringLiteral(")");
    // The placeholders are filled by position: the parameters of the filter come first, then the
    // last value read, in the order of the conditions.
    QVariantList params = g.params;
    // A greater-than test never matches NULL in SQL. That loses nothing, because NULL sorts first
    // and was in the first read.
    if (!g.groups.empty()) {
        cond << g.field + QStringLiteral(" > ?");
        params << g.lastValue;
    }
    // The limit applies inside, before the names are looked up, so a name is fetched only for the
    // groups returned. In SQLite total gives 0 where sum would give NULL for a group without
    // amounts.
    const QString sql =
        QStringLiteral("SELECT g.k, (SELECT %1 FROM statd WHERE rowid = g.first), g.net, g.qte, g.first FROM ("
                       "SELECT %2 AS k, min(rowid) AS first, total(sta_net) AS net, total(sta_qte) AS qte "
                       "FROM statd%3 GROUP BY %2 ORDER BY %2 LIMIT %4) g")
            .arg(g.name, g.field,
                 cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond.join(QStringLiteral(" AND ")))
            .arg(kGroupsPerRead);
    db::Recordset rs = g.tri.openRecordset(sql, params);
    staedt_take_groups(g, rs);
}

}  // namespace

// Reads until a group beyond the next one is known, or until there is no more to read. After a
// first read of 64 distinct groups, the first 63 can be drawn at once, and the last waits for the
// second read. It must be called before groups[next] is used.
bool OneLevelGroups::atEnd() {
    // A group is whole once a later one is read (its key may go on in the next read) or once
    // every group is.
    while (!complete && groups.size() <= next + 1) staedt_read_groups(*this);
    return next >= groups.size();
}

OneLevelGroups one_level_groups(const db::Database& tri, const QString& kind, const QString& where,
                                const QVariantList& params) {
    // Local to this function, where it hides the enumeration of the same name.
    struct Key {
        const char* field;
        int prefix;
    };
    // The second number is how many leading characters make the key, 0 for the whole value: two
    // for the department, six for the year and month of a date.
    static const QHash<QString, Key> keys = {{"1", {"sta_clt", 0}}, {"2", {"sta_ref", 0}}, {"3", {"sta_fam", 0}},
                                             {"4", {"sta_cdf", 0}}, {"9", {"sta_rep", 0}}, {"13", {"sta_chr", 0}},
                                             {"15", {"sta_cp", 2}}, {"97", {"sta_fou", 0}}, {"98", {"sta_imp", 0}},
                                             {"99", {"sta_datf", 6}}};
    QStringList cond;
    // The brackets keep an OR inside the filter from mixing with the conditions joined to it by
    // AND.
    if (!where.isEmpty()) cond << QStringLiteral("(") + where + QStringLiteral(")");
    if (kind == QLatin1String("13")) cond << QStringLiteral("sta_chr IS NOT NULL");
    if (kind == QLatin1String("15")) cond << QStringLiteral("sta_cp IS NOT NULL");
    const Key key = keys.value(kind, Key{"sta_clt", 0});
    OneLevelGroups out;
    out.tri = tri;
    out.field = QString::fromLatin1(key.field);
    // The kind's index, made at its first read after a rebuild; over the whole table, the
    // field's totals, made once for this statd.
    ensure_kind_indexes(tri, kind);
    // The stored totals cover the whole table, so they can serve only when there is no filter. If
    // they can't be made, fromTotals stays false and statd is grouped directly.
    if (where.isEmpty()) out.fromTotals = make_group_totals(tri, out.field);
    out.notNull = kind == QLatin1String("13") || kind == QLatin1String("15");
    out.prefix = key.prefix;
    out.name = kind == QLatin1String("2") ? QStringLiteral("sta_li1") : QStringLiteral("sta_nom");
    out.where = cond.join(QStringLiteral(" AND "));
    out.params = params;
    out.complete = false;
    return out;
}

// Gives the same layout as the cursor version, 17 lines to a page, but takes each line from a
// group already summed.
bool draw_next_page(OneLevelGroups& g, ScreenTotals& t, const PageFrame& frame, Labels& labels, ScreenPage& page) {
    if (g.atEnd()) return false;
    page.items.clear();
    StaedtPen pen{page, true};
    staedt_page_frame(frame, pen);
    int y = 1000;
    while (!g.atEnd() && y < 6000) {
        // The reference is good only until the next atEnd, which may append to the vector and move
        // its elements. Advancing next here marks the group as handed out.
        const OneLevelGroup& group = g.groups[g.next++];
        t.x_tot = group.net;
        t.x_qte = group.qte;
        staedt_one_level_line(staedt_one_level_text(frame.kind, group.key, group.name, labels), t.x_tot, t.x_qte, pen, y);
        t.totgene += t.x_tot;
        t.totgqte += t.x_qte;
    }
    if (g.atEnd()) staedt_grand_total(t, pen, y);
    return true;
}

namespace {

// The field a key of the two-level kinds is read from, and how many of its first characters
// make the key (0: all of them).
struct StaedtKeyField {
    const char* field;
    int prefix;
};

StaedtKeyField staedt_key_field(Key k) {
    switch (k) {
    case Key::clt: return {"sta_clt", 0};
    case Key::ref: return {"sta_ref", 0};
    case Key::fam: return {"sta_fam", 0};
    case Key::cdf: return {"sta_cdf", 0};
    case Key::rep: return {"sta_rep", 0};
    case Key::chr: return {"sta_chr", 0};
    case Key::dept: return {"sta_cp", 2};
    case Key::fou: return {"sta_fou", 0};
    default: return {"sta_clt", 0};
    }
}

QString order_clause_52() { return order_clause(QStringLiteral("52")); }

// Keeps a null field as a null string.
QString staedt_text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Lines read at once.
constexpr int kPairsPerRead = 64;

// The values of a field after the value v, in the order of the field's index (NULL first).
QString staedt_after(const QString& field, const QVariant& v, QVariantList& params) {
    // NULL comes first in the order, so what follows it is whatever isn't NULL; a greater-than
    // test against NULL would match no row and end the read too early.
    if (v.isNull()) return field + QStringLiteral(" IS NOT NULL");
    params << v;
    return field + QStringLiteral(" > ?");
}

// The next step of the read: the next group's value, or up to a read of the lines of the
// current group after the last one read (each one range of an index on the group's field, so
// that the database neither sorts nor totals more than the lines it returns).
void staedt_read_lines(TwoLevelGroups& g) {
    QStringList cond;
    QVariantList params = g.params;
    if (!g.where.isEmpty()) cond << QStringLiteral("(") + g.where + QStringLiteral(")");
    // Each call takes one step. Outside a group it only finds the next group value and returns
    // without lines; the loop in atEnd then calls again to read them.
    if (!g.inGroup) {
        if (g.read) cond << staedt_after(g.groupField, g.lastGroup, params);
        db::Recordset rs = g.tri.openRecordset(
            QStringLiteral("SELECT %1 FROM statd%2 ORDER BY %1 LIMIT 1")
                .arg(g.groupField, cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond.join(QStringLiteral(" AND "))),
            params);
        if (rs.eof()) {
            g.complete = true;
            return;
        }
        g.read = true;
        g.inGroup = true;
        // The new group's lines must be read from their beginning, not after the last line of the
        // previous group.
        g.lineStarted = false;
        g.lastGroup = rs.value(0);
        return;
    }
    // An equality test with NULL matches nothing, so the group of the null value needs its own
    // condition.
    if (g.lastGroup.isNull()) {
        cond << g.groupField + QStringLiteral(" IS NULL");
    } else {
        cond << g.groupField + QStringLiteral(" = ?");
        params << g.lastGroup;
    }
    if (g.lineStarted) cond << staedt_after(g.lineField, g.lastLine, params);
    const QString sql =
        QStringLiteral("SELECT p.lk, p.net, p.qte, (SELECT sta_nom FROM statd WHERE rowid = p.first), "
                       "(SELECT sta_li1 FROM statd WHERE rowid = p.first) FROM ("
                       "SELECT %1 AS lk, min(rowid) AS first, total(sta_net) AS net, total(sta_qte) AS qte "
                       "FROM statd WHERE %2 GROUP BY %1 ORDER BY %1 LIMIT %3) p")
            .arg(g.lineField, cond.join(QStringLiteral(" AND ")))
            .arg(kPairsPerRead);
    db::Recordset rs = g.tri.openRecordset(sql, params);
    const QString groupValue = staedt_text(g.lastGroup);
    // Groups are read by whole value but shown by key. The codes 75001 and 75008 are read one
    // after the other, and both sets of lines go under group 75, so an article found in both is
    // joined only where its two lines are adjacent.
    const QString groupKey = g.groupPrefix > 0 ? groupValue.left(g.groupPrefix) : groupValue;
    int read = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++read;
        g.lineStarted = true;
        g.lastLine = rs.value(0);
        TwoLevelLine line{groupKey, staedt_text(g.lastLine), staedt_text(rs.value(3)), staedt_text(rs.value(4)),
                          rs.value(1).toDouble(), rs.value(2).toDouble()};
        // The pair goes on the line before it when their keys are the same: the walk reads
        // their rows one after the other. The line keeps the first row of its first pair.
        if (!g.lines.empty() && g.next < g.lines.size() && g.lines.back().group == line.group &&
            g.lines.back().line == line.line) {
            g.lines.back().net += line.net;
            g.lines.back().qte += line.qte;
            continue;
        }
        g.lines.push_back(std::move(line));
    }
    // A short read means that the group has no more lines, and the next call looks for the group
    // after it. A full read leaves inGroup set, so the next call goes on after lastLine.
    if (read < kPairsPerRead) g.inGroup = false;
}

}  // namespace

// One call may take several steps, since finding a group adds no line by itself. It must come
// before lines[next] is used, and it may move the elements of lines.
bool TwoLevelGroups::atEnd() {
    // A line is whole once a later one is read or once every pair is.
    while (!complete && lines.size() <= next + 1) staedt_read_lines(*this);
    return next >= lines.size();
}

TwoLevelGroups two_level_groups(const db::Database& tri, const QString& kind, const QString& where,
                                const QVariantList& params) {
    ensure_kind_indexes(tri, kind);
    const StaedtTwoLevel k = staedt_two_level(kind);
    const StaedtKeyField group = staedt_key_field(k.group), line = staedt_key_field(k.line);
    TwoLevelGroups out;
    out.tri = tri;
    out.groupField = QString::fromLatin1(group.field);
    out.groupPrefix = group.prefix;
    out.lineField = QString::fromLatin1(line.field);
    QStringList cond;
    if (!where.isEmpty()) cond << QStringLiteral("(") + where + QStringLiteral(")");
    // Records whether any rows were skipped. Without it, a selection made up only of such rows
    // would look empty and lose its one page.
    if (k.passOver) {
        // The rows without a group come first in the walk, which passes over them.
        out.passedOver = tri.scalar(QStringLiteral("SELECT 1 FROM statd WHERE ") +
                                        (cond.isEmpty() ? QString() : cond.front() + QStringLiteral(" AND ")) +
                                        out.groupField + QStringLiteral(" IS NULL LIMIT 1"),
                                    params)
                             .isValid();
        // Added after the probe above, which uses the first condition as the filter.
        cond << out.groupField + QStringLiteral(" IS NOT NULL");
    }
    out.where = cond.join(QStringLiteral(" AND "));
    out.params = params;
    out.complete = false;
    return out;
}

bool draw_next_page(TwoLevelGroups& g, ScreenTotals& t, const PageFrame& frame, Labels& labels, ScreenPage& page) {
    if (g.atEnd()) {
        // Rows passed over and no line: the walk's one page of the frame and the grand total.
        if (!g.passedOver || g.drawn || !g.lines.empty()) return false;
        page.items.clear();
        StaedtPen pen{page, true};
        staedt_page_frame(frame, pen);
        // Set so that the next call returns false instead of drawing this page again.
        g.drawn = true;
        staedt_grand_total(t, pen, 1000);
        return true;
    }
    g.drawn = true;
    page.items.clear();
    StaedtPen pen{page, true};
    staedt_page_frame(frame, pen);
    const StaedtTwoLevel k = staedt_two_level(frame.kind);
    const TwoLevelLine& first = g.lines[g.next];
    // The code is copied, because the atEnd calls below may grow the vector and leave references
    // into it dangling. For the same reason first is used only before the loop.
    const QString code = first.group;
    pen.text(5300, 500, staedt_group_heading(frame.kind, code, first.nom, first.li1, labels));
    int y = 1000;
    while (!g.atEnd() && g.lines[g.next].group == code && y < 6000) {
        const TwoLevelLine& line = g.lines[g.next++];
        y += 200;
        pen.text(0, y, line.line);
        pen.text(2000, y, staedt_line_label(k.line, line.line, line.nom, line.li1, labels));
        t.x_tot += line.net;
        t.x_qte += line.qte;
        pen.amounts(y, line.net, line.qte);
    }
    // As in the cursor version, a group that goes on leaves its sums in t for the next page.
    staedt_group_total(t, g.atEnd() || g.lines[g.next].group != code, k.total, pen, y);
    if (g.atEnd()) staedt_grand_total(t, pen, y);
    return true;
}

// Joins the root page, the highest rowid and the number of rows into one text that is compared to
// tell whether stored totals belong to the present table. For an empty table with root page 7 it
// is 7::0, as the highest rowid is null.
QString statd_stamp(const db::Database& tri) {
    const QVariant root = tri.scalar(
        QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = 'statd'"));
    const QVariant last = tri.scalar(QStringLiteral("SELECT max(rowid) FROM statd"));
    const QVariant rows = tri.scalar(QStringLiteral("SELECT count(*) FROM statd"));
    return QStringLiteral("%1:%2:%3").arg(root.toString(), last.toString(), rows.toString());
}

namespace {
// The row of field "#" that records for which statd the totals of a field were made.
QString staedt_totals_mark(const QString& field, const QString& stamp) { return field + QLatin1Char('=') + stamp; }
}  // namespace

// Returns true when statd_groups holds the totals of this field for the present statd, making them
// if needed. Returns false for a field outside the list or when the table is absent, and the
// caller then groups statd itself.
bool make_group_totals(const db::Database& tri, const QString& field) {
    const auto it = std::find_if(staedt_total_fields().begin(), staedt_total_fields().end(),
                                 [&](const auto& f) { return f.first == field; });
    if (it == staedt_total_fields().end() || !tri.hasTable(QStringLiteral("statd_groups"))) return false;
    const QString stamp = statd_stamp(tri);
    if (tri.scalar(QStringLiteral("SELECT 1 FROM statd_groups WHERE sgr_field = '#' AND sgr_value = ? LIMIT 1"),
                   {staedt_totals_mark(field, stamp)})
            .isValid())
        return true;
    // SQLite refuses a statement whose INDEXED BY names an absent index, so the index must exist
    // before the insert below.
    ensure_statd_indexes(tri, {it->second});
    // The field and the index are names of the fixed list above.
    db::in_transaction(tri, [&] {
        // Removes the field's old groups and its mark, whatever stamp the mark carries. For
        // sta_fam the first 8 characters are compared with the name and its equals sign, so a
        // field whose name merely starts the same is left alone.
        tri.execute(QStringLiteral("DELETE FROM main.statd_groups WHERE sgr_field = ? OR (sgr_field = '#' AND "
                                   "substr(sgr_value, 1, ?) = ?)"),
                    {field, field.size() + 1, field + QLatin1Char('=')});
        // Groups by the whole value, without cutting it to a key; the values that share a prefix
        // are joined later, when they are read.
        tri.execute(QStringLiteral("INSERT INTO main.statd_groups (sgr_field, sgr_value, sgr_first, sgr_net, sgr_qte) "
                                   "SELECT '%1', %1, min(rowid), total(sta_net), total(sta_qte) FROM main.statd "
                                   "INDEXED BY %2 GROUP BY %1")
                        .arg(field, it->second));
        // Written in the same transaction as the totals, since a later call trusts the mark alone
        // and doesn't look at the groups.
        tri.execute(QStringLiteral("INSERT INTO main.statd_groups (sgr_field, sgr_value) VALUES ('#', ?)"),
                    {staedt_totals_mark(field, stamp)});
    });
    return true;
}

QStringList kind_indexes(const QString& kind) {
    // Each kind's groups in the order of one index: the one-level kinds over their field with
    // the two sums, the two-level kinds over their group's field then their line's, kind "52"
    // over the client's lines in the order of its pages.
    static const QHash<QString, QString> indexes = {
        {"1", "idx_statd_clt_ref"},   {"2", "idx_statd_ref_clt"},  {"3", "idx_statd_fam_ref"},
        {"4", "idx_statd_cdf_clt"},   {"9", "idx_statd_rep_clt"},  {"13", "idx_statd_chr_ref"},
        {"15", "idx_statd_cp_ref"},   {"97", "idx_statd_fou_ref"}, {"98", "idx_statd_imp_tva"},
        {"99", "idx_statd_datf"},     {"5", "idx_statd_clt_ref"},  {"51", "idx_statd_clt_fam"},
        {"52", "idx_statd_clt_fam"},  {"6", "idx_statd_ref_clt"},  {"7", "idx_statd_fam_ref"},
        {"8", "idx_statd_cdf_clt"},   {"10", "idx_statd_rep_clt"}, {"11", "idx_statd_cdf_ref"},
        {"12", "idx_statd_fam_clt"},  {"14", "idx_statd_chr_ref"}, {"16", "idx_statd_cp_ref"},
        {"17", "idx_statd_cp_clt"},   {"96", "idx_statd_fou_ref"}};
    // The opening index comes first for any kind, and alone for a kind that isn't listed. The test
    // below keeps it from being listed twice.
    QStringList out{statd_opening_index()};
    const QString own = indexes.value(kind);
    if (!own.isEmpty() && own != out.front()) out << own;
    return out;
}

int ensure_kind_indexes(const db::Database& tri, const QString& kind) { return ensure_statd_indexes(tri, kind_indexes(kind)); }

// Goes back to before the first client but keeps the database, the filter and its parameters. The
// cursor is replaced together with the rows it reads from.
void ClientPages::restart() {
    if (rows.isOpen()) rows.close();
    rows = {};
    cursor = StatCursor();
    client = QVariant();
    started = false;
    complete = false;
}

// Moves on to the next client when the current one is used up, so only one client's rows are open
// at a time. It returns true only when no client is left and the cursor has no row to give.
bool ClientPages::atEnd() {
    while (!complete && (!cursor.valid() || cursor.eof())) {
        QStringList cond;
        QVariantList values = params;
        if (!where.isEmpty()) cond << QStringLiteral("(") + where + QStringLiteral(")");
        // The started flag is needed because a null client can't tell "nothing read yet" from a
        // value already passed.
        if (started) cond << staedt_after(QStringLiteral("sta_clt"), client, values);
        const QString filter = cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond.join(QStringLiteral(" AND "));
        db::Recordset next = tri.openRecordset(
            QStringLiteral("SELECT sta_clt FROM statd%1 ORDER BY sta_clt LIMIT 1").arg(filter), values);
        if (next.eof()) {
            complete = true;
            break;
        }
        const QVariant value = next.value(0);
        started = true;
        QStringList rowsCond;
        QVariantList rowsValues = params;
        if (!where.isEmpty()) rowsCond << QStringLiteral("(") + where + QStringLiteral(")");
        if (value.isNull() || value.toString().isEmpty()) {
            // The empty field and the empty text are one client, as the walk reads them.
            rowsCond << QStringLiteral("(sta_clt IS NULL OR sta_clt = '')");
            // This must be a non-null value: staedt_after then goes on with a greater-than test,
            // whereas a null would make it ask for IS NOT NULL and could find the same client
            // again.
            client = QString(QLatin1String(""));
        } else {
            rowsCond << QStringLiteral("sta_clt = ?");
            rowsValues << value;
            client = value;
        }
        if (rows.isOpen()) rows.close();
        rows = tri.openRecordset(QStringLiteral("select * from statd WHERE ") + rowsCond.join(QStringLiteral(" AND ")) +
                                     order_clause_52(),
                                 rowsValues);
        // The cursor is given the address of rows in this object, so the object must stay in place
        // while the cursor is in use.
        cursor = StatCursor(&rows);
    }
    return complete && (!cursor.valid() || cursor.eof());
}

// Prepares the indexes and the filter only. The first client is looked up at the first atEnd, so
// no cursor points into the object when it is returned.
ClientPages client_pages(const db::Database& tri, const QString& where, const QVariantList& params) {
    ensure_kind_indexes(tri, QStringLiteral("52"));
    ClientPages p;
    p.tri = tri;
    p.where = where;
    p.params = params;
    return p;
}

bool draw_next_page(ClientPages& p, ScreenTotals& t, const PageFrame& frame, Labels& labels, ScreenPage& page) {
    if (p.atEnd()) return false;
    page.items.clear();
    StaedtPen pen{page, true};
    staedt_page_frame(frame, pen);
    int y = 1000;
    // The cursor holds a single client, so its end is the end of that client and brings out the
    // client's total. If the page fills first, the next call carries on from the same cursor.
    staedt_three_level_body(p.cursor, t, labels, pen, y);
    // This call also opens the next client when the present one is finished, which is how the page
    // learns whether it is the last and needs the grand total.
    if (p.atEnd()) staedt_grand_total(t, pen, y);
    return true;
}

}  // namespace kv::statistics
