/*
 * Checks the period typed, reads the matching invoices and lays them out as client statements, on
 * screen or on paper. select_invoices returns the rows sorted by client, and both layouts rely on
 * that: a statement is a run of neighbouring invoices with the same client code. Clients absent
 * from the set built by statement_clients are passed over at layout time, not in the query. The
 * screen side keeps its place in a cursor between calls, while the printer goes through the whole
 * run in one call. Both share amount_due and line_text, so an invoice has the same wording and
 * amount in either place.
 */
#include "documents/statements_rules.h"

#include "platform/print/picture_files.h"
#include "platform/print/printer.h"
#include "platform/ui/dates.h"
#include "platform/ui/numbers.h"

#include <QRectF>

namespace kv::documents::statements {

namespace {

bool stmt_is(const QString& value, const char* text) { return value == QLatin1String(text); }

std::optional<double> stmt_number(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) return std::nullopt;
    return v.toDouble();
}

void stmt_text(print::Printer& p, double x, double y, const QString& s) {
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.printInline(s);
}

// The number ending at `right` in the printer's font, followed by the rest of the text.
void stmt_amount(print::Printer& p, double right, double y, double value, const QString& after) {
    const QString n = format_amount(value);
    // The start is moved left by the width of the number alone, so a number 1200 wide ending at
    // 7000 starts at 5800 and the text after it begins at 7000. Amounts of different lengths thus
    // stay aligned on the right.
    stmt_text(p, right - p.textWidth(n), y, n + after);
}

}  // namespace

// ---- Period entry --------------------------------------------------------------------------

PeriodCheck check_period(const QString& debText, const QString& finText) {
    // Problems are gathered rather than stopping at the first. The sort keys are filled in even
    // when there are messages, so a caller must look at the messages before using them.
    PeriodCheck c;
    const QString empty = ui::empty_date();
    if (debText == empty || finText == empty) c.messages << QStringLiteral("date obligatoire");
    // Any real date from the first year a period takes: the whole history can be stated.
    const auto bound = [](const QString& t) {
        const QDate d = ui::parse_french_date(t);
        return d.isValid() && d.year() >= ui::kFirstPeriodYear;
    };
    if (debText != empty && !bound(debText)) c.messages << QStringLiteral("date début non valide");
    if (finText != empty && !bound(finText)) c.messages << QStringLiteral("date fin non valide");
    c.deb = ui::date_sort_key(debText);
    c.fin = ui::date_sort_key(finText);
    // Compared by character code, as the keys are stored ("_" after the digits).
    if (QString::compare(c.fin, c.deb, Qt::CaseSensitive) < 0) c.messages << QStringLiteral("date fin < date début");
    return c;
}

// Pads a plain number to six digits: "42" becomes "000042". Longer numbers are not cut, but they
// lose their leading zeros. Text, negative numbers and numbers too large for 64 bits come back
// exactly as typed, surrounding blanks included.
QString client_box_text(const QString& typed) {
    const QString t = typed.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || t.isEmpty() || n < 0) return typed;
    return QString::number(n).rightJustified(6, u'0');
}

QString format_amount(double value) { return ui::format_number(value, 2); }

// ---- Invoices ------------------------------------------------------------------------------

double amount_due(const Invoice& inv) { return inv.ttc.value_or(0.0) - inv.acpt.value_or(0.0); }

// The sign of the amount due picks the wording: 100 with 120 already paid gives -20 and reads
// "Avoir", while 100 with 100 paid gives 0 and reads "Facture".
QString line_text(const Invoice& inv) {
    return (amount_due(inv) < 0 ? QStringLiteral("Avoir N° : ") : QStringLiteral("Facture N° : ")) + inv.no +
           QStringLiteral(" du ") + inv.datf;
}

std::vector<Invoice> select_invoices(const db::Database& d, const QString& deb, const QString& fin,
                                     const QString& client, const QString& dateField, const QString& order,
                                     const QString& table, bool headersOnly) {
    // Field and table names come from the callers' fixed texts; every value is bound.
    QString sql = QStringLiteral("select fac_clt, fac_no, fac_datf, fac_mon, fac_rglt, fac_ech, fac_nom_edt, fac_nom, "
                                 "fac_l1, fac_l2, fac_l3, fac_l4, fac_l5, fac_ttc, fac_acpt from %1 where %2 >= ? and %2 <= ?")
                      .arg(table, dateField);
    // The values must follow the order of the question marks: the two bounds, both inclusive, then
    // the client if one is asked for.
    QVariantList params{deb, fin};
    if (headersOnly) sql += QStringLiteral(" and fac_lg = 'ENT'");
    if (client != kAllClients) {
        sql += QStringLiteral(" and fac_clt = ?");
        params << client;
    }
    // The client has to stay the first sort key, or one client's invoices would be split over
    // several statements. The rowid settles ties, so that the screen and the printout list them in
    // the same order.
    sql += QStringLiteral(" order by fac_clt, %1, rowid").arg(order);
    std::vector<Invoice> out;
    db::Recordset rs = d.openRecordset(sql, params);
    for (; !rs.eof(); rs.moveNext()) {
        Invoice inv;
        // Read by position: a change to the column list above must be carried over to these
        // indexes, where 8 to 12 are the five address lines.
        inv.clt = rs.value(0).toString();
        inv.no = rs.value(1).toString();
        inv.datf = rs.value(2).toString();
        inv.mon = rs.value(3).toString();
        inv.rglt = rs.value(4).toString();
        inv.ech = rs.value(5).toString();
        inv.nomEdt = rs.value(6).toString();
        inv.nom = rs.value(7).toString();
        for (int i = 0; i < 5; ++i) inv.l[i] = rs.value(8 + i).toString();
        inv.ttc = stmt_number(rs.value(13));
        inv.acpt = stmt_number(rs.value(14));
        out.push_back(std::move(inv));
    }
    return out;
}

// Only clients whose clt_edtr is exactly 'O' get a statement; the two layouts test their codes
// against this set.
QSet<QString> statement_clients(const db::Database& mondrel) {
    QSet<QString> out;
    db::Recordset rs = mondrel.openRecordset(QStringLiteral("select clt_cod from strclient where clt_edtr = 'O'"));
    for (; !rs.eof(); rs.moveNext()) out.insert(rs.value(0).toString());
    return out;
}

QHash<QString, QString> payment_labels(const db::Database& mondrel) {
    QHash<QString, QString> out;
    // Ordered by rowid so that, when a code appears twice, the same row wins on each call.
    db::Recordset rs = mondrel.openRecordset(QStringLiteral("select cde_rglt, lib_rglt from strparrgt order by rowid"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = rs.value(0).toString();
        if (!out.contains(code)) out.insert(code, rs.value(1).toString());  // the first row of a code
    }
    return out;
}

// ---- Screen pages ------------------------------------------------------------------------------

QString ScreenPage::at(double x, double y) const {
    // Exact comparison works for the coordinates laid out here, which are whole numbers. An amount
    // and its currency share one position; the amount is pushed first, so it is the one returned.
    for (const DrawItem& i : items)
        if (i.x == x && i.y == y) return i.text;
    return {};
}

QStringList ScreenPage::texts() const {
    QStringList out;
    for (const DrawItem& i : items) out << i.text;
    return out;
}

// Draws one page and leaves the cursor where the next begins. With newStatement set, it first
// looks for the next client allowed a statement; otherwise it carries on with x_cli and the
// running total. An empty page means that no such client is left.
ScreenPage statement_screen_page(const std::vector<Invoice>& sel, const QSet<QString>& clients, ScreenCursor& c) {
    ScreenPage page;
    if (c.newStatement) {
        bool found = false;
        while (c.pos < sel.size()) {
            const QString code = sel[c.pos].clt;
            if (clients.contains(code)) {
                c.x_cli = code;
                // Cleared only when a statement begins, so a total spread over several pages
                // covers them all.
                c.totgene = 0;
                found = true;
                break;
            }
            while (c.pos < sel.size() && sel[c.pos].clt == code) ++c.pos;  // the client's invoices passed over
        }
        if (!found) return page;
    }
    page.items.push_back({5300, 200, QStringLiteral("Client : ") + c.x_cli, false});
    double y = 1000;
    QString xsai;
    // The height is tested before the step is added, so a page takes 17 lines, from 1300 to 6100.
    // An 18th invoice goes to a new page at 1300, with the total at 1900.
    while (y < 6000 && c.pos < sel.size() && sel[c.pos].clt == c.x_cli) {
        const Invoice& inv = sel[c.pos];
        y += 300;
        page.items.push_back({100, y, line_text(inv), false});
        // Such an invoice shows a notice in place of its amount and is left out of the total, but
        // it still supplies the currency below.
        if (not_edited(inv)) {
            page.items.push_back({6500, y, kNotEdited, false});
        } else {
            const double due = amount_due(inv);
            page.items.push_back({7000, y, format_amount(due), true});
            page.items.push_back({7000, y, QStringLiteral(" ") + inv.mon, false});
            c.totgene += due;
        }
        xsai = inv.mon;
        ++c.pos;
    }
    c.newStatement = false;
    // Looks ahead to the next invoice: a client with exactly 17 gets the total on the same page,
    // not on an empty one. A continued page therefore has at least one line, and xsai is set when
    // the total is drawn.
    if (c.pos >= sel.size() || sel[c.pos].clt != c.x_cli) {
        c.newStatement = true;
        const double ty = y + 600;
        page.items.push_back({100, ty, QStringLiteral("TOTAL DU RELEVE "), false});
        page.items.push_back({7000, ty, format_amount(c.totgene), true});
        page.items.push_back({7000, ty, QStringLiteral(" ") + xsai, false});
    }
    return page;
}

// ---- Company rules -------------------------------------------------------------------------------

bool prints_without_dialog(const QString& companyCode) {
    return stmt_is(companyCode, "KQ") || stmt_is(companyCode, "CH");
}

// Returns references to function statics, which StatementPrinter keeps for its whole run; a local
// object would be gone by then. An empty footer function means that no footer is painted.
const StatementCompany& statement_company(const editions::Company& company) {
    using editions::PictureContext;
    auto at = [](double x, double y, double divisor) {
        // Captures by value because the function is called long after this one has returned. The
        // divisor shrinks the picture's own size: 3400 by 1700 with 3.4 gives 1000 by 500.
        return [x, y, divisor](const PictureContext&, const QSizeF& own) { return QRectF(QPointF(x, y), own / divisor); };
    };
    static const StatementCompany kqch{false, at(0, 0, 1), {}, {6000, 3300}};
    static const StatementCompany kj{true, at(200, 200, 2), at(2000, 15100, 2), {6000, 3300}};
    static const StatementCompany tambrix{true, at(50, 600, 1), at(0, 14500, 1), {6000, 3300}};
    static const StatementCompany veldrin{true, at(0, 0, 1.1), at(20, 14300, 1.1), {6000, 3300}};
    static const StatementCompany qx{true, at(0, 0, 3.4), at(20, 14300, 3.3), {6000, 3300}};
    static const StatementCompany zk{true, at(0, 0, 1), at(300, 15100, 3), {6500, 2900}};
    static const StatementCompany jx{true, at(0, 0, 1), at(0, 14200, 1), {6000, 3300}};
    static const StatementCompany other{true, at(0, 0, 1), {}, {6000, 3300}};
    const QString& code = company.code;
    if (prints_without_dialog(code)) return kqch;
    if (stmt_is(code, "KJ")) return kj;
    // For this code the company name decides between three layouts; the comparison is
    // case-sensitive, and other names take the general one.
    if (stmt_is(code, "QX")) {
        if (stmt_is(company.name, "TAMBRIX")) return tambrix;
        if (stmt_is(company.name, "VELDRIN")) return veldrin;
        return qx;
    }
    if (stmt_is(code, "ZK")) return zk;
    if (stmt_is(code, "JX")) return jx;
    return other;
}

Letterheads load_letterheads(const QString& programFolder, const QString& companyCode) {
    Letterheads l;
    // Without a code both pictures stay unset, and the printing tests each for null before
    // painting it.
    if (companyCode.isEmpty()) return l;
    l.ent = print::find_program_picture(programFolder, QStringLiteral("ent_") + companyCode, true);
    l.pied = print::find_program_picture(programFolder, QStringLiteral("pied_") + companyCode, true);
    return l;
}

// ---- The printed run -------------------------------------------------------------------------

namespace {

constexpr double kFirstLineY = 7200;
constexpr double kLineStep = 300;
// Tested against the last height used, before the step is added: after 21 lines y is 13500 and one
// more still fits, at 13800. A full page thus holds 22 lines, the first at 7500.
constexpr double kLastLineY = 13700;  // a line beyond it ends the page

// Prints one run and keeps only references to the printer and the run, so both must outlive it.
// started_ lasts for the whole run, while numpage_ and first_ are reset for each statement.
class StatementPrinter {
public:
    StatementPrinter(print::Printer& p, const StatementRun& run)
        : p_(p), run_(run), rule_(statement_company(run.company)) {}

    int run() {
        int printed = 0;
        for (int ledger = 0; ledger < 2; ++ledger) {
            const std::vector<Invoice>* sel = ledger == 0 ? run_.main : run_.second;
            if (!sel) continue;
            size_t i = 0;
            while (i < sel->size()) {
                const QString code = (*sel)[i].clt;
                size_t end = i;
                while (end < sel->size() && (*sel)[end].clt == code) ++end;
                // The group is skipped as a whole when its client is not in the set. A client
                // present in both selections gets two statements, and both are counted.
                if (run_.clients.contains(code)) {
                    statement(*sel, i, end, ledger == 1);
                    ++printed;
                }
                i = end;
            }
        }
        return printed;
    }

private:
    void begin_page() {
        // The first page needs no newPage call; making one would leave a blank sheet in front.
        if (started_) p_.newPage();
        started_ = true;
        ++numpage_;
    }

    void letterhead(const QRectF& r) {
        if (!run_.pictures.ent.isNull() && !r.isEmpty())
            p_.paintPicture(run_.pictures.ent, r.x(), r.y(), r.width(), r.height());
    }

    void block_and_title(const QPointF& at, const QString& name, const QString (&l)[5], bool pageNumber) {
        p_.setFontName(QStringLiteral("Arial Narrow"));
        p_.setFontSize(12);
        p_.setFontBold(true);
        stmt_text(p_, at.x(), at.y(), name);
        double y = at.y();
        for (const QString& line : l) {
            // Empty address lines also take their step, so the title keeps a fixed place: with the
            // block at 3300 it falls at 6800, its underline at 7100 and the first invoice at 7500.
            y += 300;
            stmt_text(p_, at.x(), y, line);
        }
        const double title = y + 2000;
        stmt_text(p_, 2000, title,
                  QStringLiteral("RELEVE DE FACTURES ") + QStringLiteral(" Du ") + run_.debText + QStringLiteral(" au ") +
                      run_.finText);
        if (pageNumber) stmt_text(p_, 8000, title, QStringLiteral("Page : ") + QString::number(numpage_));
        stmt_text(p_, 0, title + 300, QString(100, u'_'));
        // Leaves the font plain and at size 10 for the invoice lines, so text that must be bold
        // after a header has to set it again.
        p_.setFontBold(false);
        p_.setFontSize(10);
    }

    // entete_releve: the main selection's page header.
    void header_main(const Invoice& first) {
        // Comes before the title is drawn, since it raises the page number printed there.
        begin_page();
        const editions::PictureContext ctx{run_.company, 0, {}, {}};
        if (rule_.letterhead && !run_.pictures.ent.isNull())
            letterhead(rule_.letterhead(ctx, print::Printer::pictureSize(run_.pictures.ent)));
        block_and_title(rule_.clientBlock, first.nomEdt, first.l, true);
    }

    // entete_releve2: the second selection's page header, the block of the invoice at which
    // the page begins, no page number.
    void header_second(const Invoice& at) {
        begin_page();
        const QSizeF own = run_.pictures.ent.isNull() ? QSizeF() : print::Printer::pictureSize(run_.pictures.ent);
        letterhead(stmt_is(run_.company.name, "TAMBRIX") ? QRectF(QPointF(50, 600), own) : QRectF(QPointF(0, 0), own));
        block_and_title({6000, 3300}, at.nom, at.l, false);
    }

    void header(const std::vector<Invoice>& sel, size_t at, bool second) {
        // Continued pages of the main selection repeat the address of the statement's first
        // invoice, so first_ must be set before the first header is drawn.
        if (second) header_second(sel[at]);
        else header_main(sel[first_]);
    }

    // Prints the invoices from begin up to but not including end. The range must not be empty, as
    // the header reads the invoice at begin.
    void statement(const std::vector<Invoice>& sel, size_t begin, size_t end, bool second) {
        first_ = begin;
        numpage_ = 0;
        double total = 0;
        QString xsai, xmod, xech;  // of this statement only
        header(sel, begin, second);
        double y = kFirstLineY;
        for (size_t i = begin; i < end; ++i) {
            const Invoice& inv = sel[i];
            // Checked only when another invoice is waiting, so a page break here is followed by at
            // least one line.
            if (y > kLastLineY) {
                header(sel, i, second);
                y = kFirstLineY;
            }
            y += kLineStep;
            stmt_text(p_, 1000, y, line_text(inv));
            if (not_edited(inv)) {
                stmt_text(p_, 6500, y, kNotEdited);
            } else {
                const double due = amount_due(inv);
                stmt_amount(p_, 7000, y, due, QStringLiteral(" ") + inv.mon);
                total += due;
            }
            xsai = inv.mon;
            // Blank values do not overwrite earlier ones: the payment line shows the last mode and
            // the last due date filled in, which may come from different invoices.
            if (!inv.rglt.isEmpty()) xmod = inv.rglt;
            if (!inv.ech.isEmpty() && inv.ech != ui::empty_date()) xech = inv.ech;
        }
        // The total 800 below the last line, held at the foot of the lines (14000 on the
        // second selection's pages); only a page filled up by the last line leaves it alone on
        // a new page, under the client block and the title.
        const double limit = second ? 14000 : kLastLineY;
        p_.setFontBold(true);
        // On a main page, lines ending at 10200 put the total at 11000, while lines ending at
        // 13500 would put it at 14300 and it is held at 13700.
        double ty = std::min(y + 800, limit);
        double tx = 1000;
        // True when the last invoice filled the page, at 13800; the total then goes to 8000 on a
        // new page.
        if (y > kLastLineY) {
            header(sel, end - 1, second);
            p_.setFontBold(true);
            ty = kFirstLineY + 800;
            tx = 0;
        }
        stmt_text(p_, tx, ty, QStringLiteral("TOTAL DU RELEVE "));
        stmt_amount(p_, 7000, ty, total, QStringLiteral(" ") + xsai);
        const bool paymentLine = second || stmt_is(run_.company.name, "TAMBRIX");
        // A statement with neither value gets no line. A code without a label prints an empty one,
        // as QHash::value returns a default string.
        if (paymentLine && (!xmod.isEmpty() || !xech.isEmpty())) {
            p_.setFontSize(8);
            stmt_text(p_, 1000, ty + 400,
                      QStringLiteral("Mode de Règlement : ") + run_.paymentLabels.value(xmod) +
                          QStringLiteral(" - Echéance : ") + xech);
            p_.setFontSize(10);
        }
        p_.setFontBold(false);
        // Painted after the total, so a statement of several pages has its footer picture on the
        // last page only.
        if (!second && rule_.footer && !run_.pictures.pied.isNull()) {
            const editions::PictureContext ctx{run_.company, 0, {}, print::Printer::pictureSize(run_.pictures.pied)};
            const QRectF r = rule_.footer(ctx, ctx.footerOwn);
            p_.paintPicture(run_.pictures.pied, r.x(), r.y(), r.width(), r.height());
        }
    }

    print::Printer& p_;
    const StatementRun& run_;
    const StatementCompany& rule_;
    bool started_ = false;
    int numpage_ = 0;
    size_t first_ = 0;
};

}  // namespace

int print_statements(print::Printer& p, const StatementRun& run) { return StatementPrinter(p, run).run(); }

}  // namespace kv::documents::statements
